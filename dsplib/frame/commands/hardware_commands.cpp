// The commands of noxa/dsplib/hardware.h that tune the receiver and set its front end.
#include "dsplib/frame/commands/command_table.h"

namespace noxa {
namespace {

// The range check protects the array index. The frequency is stored even without hardware, where
// the command then ends.
int CmdSetHwLo(DspLibrary& Library, Command& Call) {
  const auto Record = Call.Read<HwLoRecord>();
  if (Record.ChannelIdx >= DspMaxChannels) return 0;
  Library.Hardware.HwLoFrequency[Record.ChannelIdx] = Record.LoFrequency;
  if (Library.NoHardware) return 0;

  Library.Hardware.Module.SetHWLO(Record.ChannelIdx, Record.LoFrequency);
  // Receivers are refreshed only after the frequency is stored and sent to the module. The visitor
  // runs under the table's lock, so it must not look up a channel or receiver itself.
  Library.Channels.ForEachReceiver([&](RxTarget Target, Receiver& Rx) {
    if (Target.ChannelIdx == Record.ChannelIdx) Rx.RefreshTuning();
  });
  return 0;
}

// Hosts are not told when a front-end switch fails: its command always answers 1.
template <ExtIoWrite<uint8_t> Request>
int CmdSetHwSwitch(DspLibrary& Library, Command& Call) {
  if (!Library.NoHardware) Library.Hardware.Module.Send(Request, Call.ReadFlag());
  return 1;
}

// The value is a set of bits, one for each attenuator: 1 switches on the first, 2 the second, 3
// both. When Highest is 4, the value 4 passes the check but has neither bit set, so both are
// switched off. A higher value sends nothing and still answers 1.
template <uint32_t Highest>
int CmdSetHwAttenuator(DspLibrary& Library, Command& Call) {
  const auto Value = Call.Read<uint32_t>();
  if (Library.NoHardware || Value > Highest) return 1;
  Library.Hardware.Module.Send(ExtIoSetAttenuator1, (Value & 1) != 0);
  Library.Hardware.Module.Send(ExtIoSetAttenuator2, (Value & 2) != 0);
  return 1;
}

int CmdSetHwFrontEndSelector(DspLibrary& Library, Command& Call) {
  const auto Input = Call.Read<uint8_t>();
  if (!Library.NoHardware) Library.Hardware.Module.Send(ExtIoSetFrontEndSelector, Input);
  return 1;
}

// The record carries only the filter; the row decides ViaRegister. Without hardware the command
// counts as done and answers 0.
template <bool ViaRegister>
int CmdSetHwHfFilter(DspLibrary& Library, Command& Call) {
  const HfFilterRecord Filter = {Call.Read<uint8_t>(), ViaRegister};
  return ZeroOrFailed(Library.NoHardware || Library.Hardware.Module.Send(ExtIoSetHfFilter, Filter));
}

int CmdSetHwIqSwap(DspLibrary& Library, Command& Call) {
  const auto Swap = Call.Read<uint8_t>();
  return ZeroOrFailed(Library.NoHardware || Library.Hardware.Module.Send(ExtIoSetIqSwap, Swap));
}

// Count starts at 0 and is passed by address, so a nonzero value afterwards comes from the call.
// Success needs that as well as a true return.
bool ExtIoSetFpgaCtrl4(ExtIoModule& Module) {
  uint32_t NoData = 0;
  int32_t Count = 0;
  return Module.Cmd_ExtIO(ExtIoCmdSetFpgaCtrl4, &NoData, &Count) && Count != 0;
}

int CmdSetHwFpgaCtrl4(DspLibrary& Library, Command&) {
  return ZeroOrFailed(Library.NoHardware || ExtIoSetFpgaCtrl4(Library.Hardware.Module));
}

// Register and value travel as two bytes, in that order. Only the return value decides success
// here; Count is not looked at.
bool ExtIoWriteRegister(ExtIoModule& Module, uint8_t Register, uint8_t Value) {
  BytePair Data = {Register, Value};
  int32_t Count = 0;
  return Module.Cmd_ExtIO(ExtIoCmdWriteRegister, &Data, &Count);
}

// Register 66 must take its 8 first. If that write fails, the second one is not tried and the
// other register keeps its value.
bool Select66AndWrite(ExtIoModule& Module, uint8_t Register, uint8_t Value) {
  return ExtIoWriteRegister(Module, 66, 8) && ExtIoWriteRegister(Module, Register, Value);
}

// Undoes the 8 that Select66AndWrite leaves in register 66; the switch commands below do not reset
// it themselves.
int CmdClearHwReg66(DspLibrary& Library, Command&) {
  return ZeroOrFailed(Library.NoHardware || ExtIoWriteRegister(Library.Hardware.Module, 66, 0));
}

// On writes 8 to register 66 and then 0 to register 37. Off writes only 8 to register 37 and
// leaves 66 alone.
int CmdSetHwReg37Switch(DspLibrary& Library, Command& Call) {
  ExtIoModule& Module = Library.Hardware.Module;
  return ZeroOrFailed(Call.ReadFlag() ? Select66AndWrite(Module, 37, 0)
                                      : ExtIoWriteRegister(Module, 37, 8));
}

// Levels run from 0 to 6 in half steps, placed in the upper four bits. The cast to int comes
// before the factor 16, so the lower bits stay zero: 2.5 gives 5 * 16 = 80, 2.7 gives 80 too, and
// 6 gives 192. A level out of range, or NaN, fails the comparisons and answers -1 with nothing
// written.
int CmdSetHwReg37Level(DspLibrary& Library, Command& Call) {
  const auto Level = Call.Read<float>();
  return ZeroOrFailed(Level >= 0 && Level <= 6 &&
                      Select66AndWrite(Library.Hardware.Module, 37, uint8_t(int(2 * Level) * 16)));
}

// Without hardware this answers 0 before reading the flag. On goes through register 66, as for
// register 37, but here the on value is 32 and the off value 0.
int CmdSetHwReg61Switch(DspLibrary& Library, Command& Call) {
  if (Library.NoHardware) return 0;
  ExtIoModule& Module = Library.Hardware.Module;
  return ZeroOrFailed(Call.ReadFlag() ? Select66AndWrite(Module, 61, 32)
                                      : ExtIoWriteRegister(Module, 61, 0));
}

// Success is 1 here, while CmdSetHwValue68 answers 0 for it.
int CmdSetHwValue2(DspLibrary& Library, Command& Call) {
  return Library.Hardware.Module.Send(ExtIoSetValue2, Call.ReadFlag()) ? 1 : -1;
}

int CmdSetHwValue68(DspLibrary& Library, Command& Call) {
  return ZeroOrFailed(Library.Hardware.Module.Send(ExtIoSetValue68, Call.Read<uint8_t>()));
}

// A failed send is not reported: the result is 0 regardless.
int CmdSetHwData16(DspLibrary& Library, Command& Call) {
  Library.Hardware.Module.Send(ExtIoSetData16, Call.Read<Data16>());
  return 0;
}

// One handler can serve several codes. The two attenuator rows differ only in the highest value
// they accept, and the switch rows only in the request they send.
constexpr CommandRow Rows[] = {
    {DspCmdSetHwLo, CmdSetHwLo},
    {DspCmdSetHwAutoBand, CmdSetHwSwitch<ExtIoSetAutoBand>},
    {DspCmdSetHwAttenuator1, CmdSetHwSwitch<ExtIoSetAttenuator1>},
    {DspCmdSetHwPreamp, CmdSetHwSwitch<ExtIoSetPreamp>},
    {DspCmdSetHwFpgaCtrlBit1, CmdSetHwSwitch<ExtIoSetFpgaCtrlBit1>},
    {DspCmdSetHwFpgaCtrlBit3, CmdSetHwSwitch<ExtIoSetFpgaCtrlBit3>},
    {DspCmdSetHwAttenuator, CmdSetHwAttenuator<3>},
    {DspCmdSetHwAttenuatorEx, CmdSetHwAttenuator<4>},
    {DspCmdSetHwFrontEndSelector, CmdSetHwFrontEndSelector},
    {DspCmdSetHwHfFilter, CmdSetHwHfFilter<false>},
    {DspCmdSetHwHfFilterReg, CmdSetHwHfFilter<true>},
    {DspCmdSetHwIqSwap, CmdSetHwIqSwap},
    {DspCmdSetHwFpgaCtrl4, CmdSetHwFpgaCtrl4},
    {DspCmdClearHwReg66, CmdClearHwReg66},
    {DspCmdSetHwReg37Switch, CmdSetHwReg37Switch},
    {DspCmdSetHwReg37Level, CmdSetHwReg37Level},
    {DspCmdSetHwReg61Switch, CmdSetHwReg61Switch},
    {DspCmdSetHwValue2, CmdSetHwValue2},
    {DspCmdSetHwValue68, CmdSetHwValue68},
    {DspCmdSetHwData16, CmdSetHwData16},
};

}  // namespace

constinit const CommandRows HardwareCommands = Rows;

}  // namespace noxa
