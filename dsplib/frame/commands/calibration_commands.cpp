// The commands of noxa/dsplib/hardware.h for the receiver's identity and calibration.
#include "dsplib/frame/commands/command_table.h"

namespace noxa {
namespace {

// Bytes after the NUL are neither read nor sent: the rest of the block stays zero. A text as long
// as the block fills it without a terminator. Success is 1 here, not the 0 of ZeroOrFailed.
int CmdSetHwSerialNumber(DspLibrary& Library, Command& Call) {
  SerialBlock Serial{};
  for (char& Character : Serial) {
    Character = Call.Read<char>();
    if (Character == '\0') break;
  }
  return Library.Hardware.Module.Send(ExtIoWriteSerialBlock, Serial) ? 1 : -1;
}

// The text is a digit, a separator and a digit; the separator is ignored. "2.5" is sent as the
// bytes 2 and 5.
int CmdSetHwVersion(DspLibrary& Library, Command& Call) {
  const auto Text = Call.Read<std::array<char, 3>>();
  const BytePair Version = {uint8_t(Text[0] - '0'), uint8_t(Text[2] - '0')};
  return ZeroOrFailed(Library.Hardware.Module.Send(ExtIoWriteHwVersion, Version));
}

// Reading the offset is what makes a module take it over from its EEPROM.

int CmdSetHwFreqCorrectionOn(DspLibrary& Library, Command& Call) {
  // The fetch is made for its effect on the module, so its value is dropped, and it has to come
  // before the correction is switched on. Neither step's failure reaches the host: the result is 0
  // in both cases.
  Library.Hardware.Module.Fetch(ExtIoReadFreqOffset);
  Library.Hardware.Module.Send(ExtIoSetFreqCorrectionOn, Call.ReadFlag());
  return 0;
}

// The offset is written first and then read back, so that the module takes over the new value and
// not the one before it. The result tells only whether the write succeeded; a failed read-back
// does not change it.
int CmdSetHwFreqOffset(DspLibrary& Library, Command& Call) {
  const bool Written = Library.Hardware.Module.Send(ExtIoWriteFreqOffset, Call.Read<int32_t>());
  Library.Hardware.Module.Fetch(ExtIoReadFreqOffset);
  return ZeroOrFailed(Written);
}

// Serves both the Write and the Set rows, which differ only in the request code. As the code is a
// template argument, each instance is a plain function that fits CommandRow::Handler.
template <ExtIoCommand Request>
int CmdSendHwOffsetValue(DspLibrary& Library, Command& Call) {
  return ZeroOrFailed(Library.Hardware.Module.Send(ExtIoWrite<float>{Request}, Call.Read<float>()));
}

template <ExtIoCommand Request>
int CmdGetHwOffsetValue(DspLibrary& Library, Command& Call) {
  // The reply has the length of one float in either case. After a failure it holds 0.0, which
  // could also be a real value, so a host has to look at the result, 0 or -1, to tell them apart.
  const auto Db = Library.Hardware.Module.Fetch(ExtIoRead<float>{Request});
  Call.Reply(Db.value_or(0.0f));
  return ZeroOrFailed(Db.has_value());
}

// Three families over the indexes 0 to 8: write, set and read. The index of the host's code and
// that of the request must agree in each row, since nothing else ties them together.
constexpr CommandRow Rows[] = {
    {DspCmdSetHwSerialNumber, CmdSetHwSerialNumber},
    {DspCmdSetHwVersion, CmdSetHwVersion},
    {DspCmdSetHwFreqCorrectionOn, CmdSetHwFreqCorrectionOn},
    {DspCmdSetHwFreqOffset, CmdSetHwFreqOffset},
    {DspCmdWriteHwOffsetValue0, CmdSendHwOffsetValue<ExtIoCmdWriteOffsetValue0>},
    {DspCmdWriteHwOffsetValue1, CmdSendHwOffsetValue<ExtIoCmdWriteOffsetValue1>},
    {DspCmdWriteHwOffsetValue2, CmdSendHwOffsetValue<ExtIoCmdWriteOffsetValue2>},
    {DspCmdWriteHwOffsetValue3, CmdSendHwOffsetValue<ExtIoCmdWriteOffsetValue3>},
    {DspCmdWriteHwOffsetValue4, CmdSendHwOffsetValue<ExtIoCmdWriteOffsetValue4>},
    {DspCmdWriteHwOffsetValue5, CmdSendHwOffsetValue<ExtIoCmdWriteOffsetValue5>},
    {DspCmdWriteHwOffsetValue6, CmdSendHwOffsetValue<ExtIoCmdWriteOffsetValue6>},
    {DspCmdWriteHwOffsetValue7, CmdSendHwOffsetValue<ExtIoCmdWriteOffsetValue7>},
    {DspCmdWriteHwOffsetValue8, CmdSendHwOffsetValue<ExtIoCmdWriteOffsetValue8>},
    {DspCmdSetHwOffsetValue0, CmdSendHwOffsetValue<ExtIoCmdSetOffsetValue0>},
    {DspCmdSetHwOffsetValue1, CmdSendHwOffsetValue<ExtIoCmdSetOffsetValue1>},
    {DspCmdSetHwOffsetValue2, CmdSendHwOffsetValue<ExtIoCmdSetOffsetValue2>},
    {DspCmdSetHwOffsetValue3, CmdSendHwOffsetValue<ExtIoCmdSetOffsetValue3>},
    {DspCmdSetHwOffsetValue4, CmdSendHwOffsetValue<ExtIoCmdSetOffsetValue4>},
    {DspCmdSetHwOffsetValue5, CmdSendHwOffsetValue<ExtIoCmdSetOffsetValue5>},
    {DspCmdSetHwOffsetValue6, CmdSendHwOffsetValue<ExtIoCmdSetOffsetValue6>},
    {DspCmdSetHwOffsetValue7, CmdSendHwOffsetValue<ExtIoCmdSetOffsetValue7>},
    {DspCmdSetHwOffsetValue8, CmdSendHwOffsetValue<ExtIoCmdSetOffsetValue8>},
    {DspCmdGetHwOffsetValue0, CmdGetHwOffsetValue<ExtIoCmdReadOffsetValue0>},
    {DspCmdGetHwOffsetValue1, CmdGetHwOffsetValue<ExtIoCmdReadOffsetValue1>},
    {DspCmdGetHwOffsetValue2, CmdGetHwOffsetValue<ExtIoCmdReadOffsetValue2>},
    {DspCmdGetHwOffsetValue3, CmdGetHwOffsetValue<ExtIoCmdReadOffsetValue3>},
    {DspCmdGetHwOffsetValue4, CmdGetHwOffsetValue<ExtIoCmdReadOffsetValue4>},
    {DspCmdGetHwOffsetValue5, CmdGetHwOffsetValue<ExtIoCmdReadOffsetValue5>},
    {DspCmdGetHwOffsetValue6, CmdGetHwOffsetValue<ExtIoCmdReadOffsetValue6>},
    {DspCmdGetHwOffsetValue7, CmdGetHwOffsetValue<ExtIoCmdReadOffsetValue7>},
    {DspCmdGetHwOffsetValue8, CmdGetHwOffsetValue<ExtIoCmdReadOffsetValue8>},
};

}  // namespace

constinit const CommandRows CalibrationCommands = Rows;

}  // namespace noxa
