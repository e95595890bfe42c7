// The commands of noxa/dsplib/hardware.h that only ask.
#include <cstring>

#include "build_settings.h"
#include "dsplib/audio/ztr_reader.h"
#include "dsplib/frame/commands/command_table.h"

namespace noxa {
namespace {

int CmdGetHwStatus(DspLibrary& Library, Command& Call) {
  Call.Reply(Library.HwStatus);
  return 0;
}

int CmdGetHwName(DspLibrary& Library, Command& Call) {
  // The two texts and their NULs are padded with NULs up to this size. A name of 10 characters and
  // a version of 5 take 11 + 6 = 17 bytes, so 47 follow. Longer texts are not cut; they just get
  // no padding.
  constexpr size_t ReplyBytes = 64;
  const StartReply& Names = Library.Hardware.GetNames();
  // strnlen stops at the end of the array, so a name that fills it without a NUL is still read
  // within bounds. ReplyText adds the terminator.
  Call.ReplyText({Names.HwName, strnlen(Names.HwName, sizeof Names.HwName)});
  Call.ReplyText({Names.HwVersionText, strnlen(Names.HwVersionText, sizeof Names.HwVersionText)});
  while (Call.GetReplySize() < ReplyBytes) Call.Reply('\0');
  return 0;
}

// The empty braces zero the rest of the reply, so no stray stack bytes reach the host from it.
int CmdGetHwCallbackStatus(DspLibrary& Library, Command& Call) {
  Call.Reply(HwCallbackStatusReply{Library.Pipeline.GetLastCallbackStatus(), {}});
  return 1;
}

/// Replies the module's answer, or zeros.
template <ExtIoRead Request, int Succeeded, int Failed>
int CmdGetHwValue(DspLibrary& Library, Command& Call) {
  const auto Value = Library.Hardware.Module.Fetch(Request);
  // The zeros have the type of the missing answer, so the reply is equally long after success and
  // failure. Where a row gives both results the same number, the host cannot tell the two apart.
  Call.Reply(Value ? *Value : typename decltype(Value)::value_type{});
  return Value ? Succeeded : Failed;
}

/// After a failure the reply has its length, but is not written.
template <class T>
int ReplyOrSkip(Command& Call, const std::optional<T>& Value) {
  if (Value) {
    Call.Reply(*Value);
  } else {
    Call.SkipReply(sizeof(T));
  }
  return ZeroOrFailed(Value.has_value());
}

template <ExtIoRead Request>
int CmdGetHwValueOrNothing(DspLibrary& Library, Command& Call) {
  return ReplyOrSkip(Call, Library.Hardware.Module.Fetch(Request));
}

// The reverse of CmdSetHwVersion: the bytes 2 and 5 become "2.5", three characters without a NUL.
// If the fetch fails, Text stays empty and ReplyOrSkip counts three bytes without writing them.
template <ExtIoRead<BytePair> Request>
int CmdGetHwDigits(DspLibrary& Library, Command& Call) {
  std::optional<std::array<char, 3>> Text;
  if (const auto Digits = Library.Hardware.Module.Fetch(Request)) {
    Text = {char('0' + (*Digits)[0]), '.', char('0' + (*Digits)[1])};
  }
  return ReplyOrSkip(Call, Text);
}

int CmdGetHwTransceiverType(DspLibrary& Library, Command& Call) {
  const auto Bytes = Library.Hardware.Module.Fetch(ExtIoGetTransceiverType);
  // Only the low four bits of the first byte are replied: 0xA3 gives 3.
  return ReplyOrSkip(Call, Bytes ? std::optional<uint8_t>((*Bytes)[0] & 0x0F) : std::nullopt);
}

// ADCfs is replied whether or not the fetch succeeded, and starts at 0 so that it is never
// uninitialized. The result tells the two cases apart.
int CmdGetHwAdcFs(DspLibrary& Library, Command& Call) {
  uint32_t ADCfs = 0;
  const bool Read = Library.Hardware.Module.FetchInto(ExtIoGetAdcSampleRate, ADCfs);
  Call.Reply(ADCfs);
  return ZeroOrFailed(Read);
}

// A failed fetch looks like a value of 0, since the result is 0 in both cases.
int CmdGetHwValue5(DspLibrary& Library, Command& Call) {
  Call.Reply(static_cast<uint8_t>(Library.Hardware.Module.Fetch(ExtIoGetValue5).value_or(0)));
  return 0;
}

int CmdGetHwValue67(DspLibrary& Library, Command& Call) {
  // Any nonzero value is replied as 1; zero and a failed fetch are both replied as 0.
  Call.Reply<uint8_t>(Library.Hardware.Module.Fetch(ExtIoGetValue67).value_or(0) != 0);
  return 0;
}

int CmdGetHwData16(DspLibrary& Library, Command& Call) {
  const auto Data = Library.Hardware.Module.Fetch(ExtIoGetData16);
  // Unlike ReplyOrSkip, a failure here leaves the reply empty instead of counting its bytes.
  if (Data) Call.Reply(*Data);
  return ZeroOrFailed(Data.has_value());
}

bool ReadZtrEeprom(ExtIoModule& Module, std::span<uint8_t> Field, size_t Offset) {
  // The request and its answer share this block: the range goes in at the front, and the bytes
  // read are taken from behind it. Field must not be longer than ExtIoMaxRawBytes, the room in
  // Bytes.
  struct {
    EepromRange Range;
    uint8_t Bytes[ExtIoMaxRawBytes];
  } Request = {{uint16_t(ZtrEepromBase + Offset), uint16_t(Field.size())}, {}};
  const auto Length = int32_t(sizeof(EepromRange) + Field.size());
  int32_t Count = Length;
  // Count goes in as the full length, range included, and has to come back unchanged. A shorter
  // answer counts as a failure, and Field is then left untouched.
  if (!Module.Cmd_ExtIO(ExtIoCmdReadEepromRaw, &Request, &Count) || Count != Length) return false;
  std::copy_n(Request.Bytes, Field.size(), Field.begin());
  return true;
}

int CmdGetZtrInfo(DspLibrary& Library, Command& Call) {
  ExtIoModule& Module = Library.Hardware.Module;
  const auto FwVer = Module.Fetch(ExtIoReadHwId);
  if (!FwVer) return -1;
  // The configuration reader gets the identity just fetched and a function that reads the EEPROM.
  // std::ref is needed because bind_front stores copies of its arguments, and the reads must go to
  // this very module.
  const auto Info = ReadZtrConfig(*FwVer, std::bind_front(ReadZtrEeprom, std::ref(Module)));
  if (!Info) return -1;
  // Nothing is replied until both steps have succeeded, so each -1 above comes with an empty
  // reply.
  Call.ReplyBytes(std::as_bytes(std::span(Info->ZTRV1_IdString)));
  Call.Reply(Info->DwConvFreq);
  Call.Reply<uint8_t>(Info->Swap);
  return 0;
}

// The two numbers after a CmdGetHwValue request are the results for success and failure. The
// serial number answers 1 or -1, while the taps answer 0 either way.
constexpr CommandRow Rows[] = {
    {DspCmdGetHwStatus, CmdGetHwStatus},
    {DspCmdGetHwName, CmdGetHwName},
    {DspCmdGetHwCallbackStatus, CmdGetHwCallbackStatus},
    {DspCmdGetHwValue1, CmdGetHwValue<ExtIoGetValue1, 1, 1>},
    {DspCmdGetHwSerialNumber, CmdGetHwValue<ExtIoReadSerialBlock, 1, -1>},
    {DspCmdGetHwInfoText, CmdGetHwValue<ExtIoGetModuleInfo, 1, 1>},
    {DspCmdGetHwTaps, CmdGetHwValue<ExtIoGetTaps, 0, 0>},
    {DspCmdGetHwModuleStatus, CmdGetHwValue<ExtIoGetStatusWord, 0, -1>},
    {DspCmdGetHwFreq, CmdGetHwValueOrNothing<ExtIoGetFrequency>},
    {DspCmdGetHwFreqOffset, CmdGetHwValueOrNothing<ExtIoReadFreqOffset>},
    {DspCmdGetHwIdText, CmdGetHwDigits<ExtIoReadHwId>},
    {DspCmdGetHwVersion, CmdGetHwDigits<ExtIoReadHwVersion>},
    {DspCmdGetHwTransceiverType, CmdGetHwTransceiverType},
    {DspCmdGetHwAdcFs, CmdGetHwAdcFs},
    {DspCmdGetHwValue5, CmdGetHwValue5},
    {DspCmdGetHwValue67, CmdGetHwValue67},
    {DspCmdGetHwData16, CmdGetHwData16},
    {DspCmdGetZtrInfo, CmdGetZtrInfo},
};

}  // namespace

constinit const CommandRows HardwareInfoCommands = Rows;

}  // namespace noxa
