// The commands of noxa/dsplib/control.h.
#include "dsplib/frame/commands/command_table.h"

namespace noxa {
namespace {

// WasStopped is taken before Start, which can change the answer. The record is also read before
// the reply overwrites it. The names are replied only when the library was stopped and uses
// hardware; otherwise the reply stays empty. The result is the hardware status, not success or
// failure.
int CmdStart(DspLibrary& Library, Command& Call) {
  const bool WasStopped = !Library.IsRunning();
  Library.Start(Call.Read<StartRecord>());
  if (WasStopped && !Library.NoHardware) Call.Reply(Library.Hardware.GetNames());
  return static_cast<int>(Library.HwStatus);
}

int CmdStop(DspLibrary& Library, Command&) {
  Library.Stop();
  return 0;
}

int CmdShutdown(DspLibrary& Library, Command&) {
  Library.DspShutdown();
  return 0;
}

// The count goes out twice, in the reply and as the result.
int CmdGetHwConfCount(DspLibrary& Library, Command& Call) {
  const int32_t HwConfCount = Library.Hardware.Module.GetHwConfNum();
  Call.Reply(HwConfCount);
  return HwConfCount;
}

// An unknown configuration gives -1 and an empty reply.
int CmdGetHwConfDesc(DspLibrary& Library, Command& Call) {
  const auto Conf = Library.Hardware.DescribeConf(Call.Read<uint32_t>());
  if (!Conf) return -1;
  Call.Reply(Conf->NumChannels);
  Call.ReplyText(Conf->Text);
  return 0;
}

int CmdSelectHwConf(DspLibrary& Library, Command& Call) {
  return ZeroOrFailed(Library.Hardware.SelectConf(Call.Read<uint32_t>()));
}

// Gives the outcome both as a signed byte in the reply and as the command's result, so a host can
// read either.
int ReplyOutcome(Command& Call, Outcome Result) {
  Call.Reply(static_cast<int8_t>(Result));
  return Result;
}

int CmdOpenChannel(DspLibrary& Library, Command& Call) {
  const auto Record = Call.Read<OpenChannelRecord>();
  if (Record.ChannelIdx >= DspMaxChannels) return ReplyOutcome(Call, OutcomeRefused);
  // The Locked here is a temporary that dies with the condition, so this thread no longer holds
  // the lock when AddChannel runs. Keeping it in a variable would hold it until the return.
  if (Library.FindChannel(Record.ChannelIdx)) return ReplyOutcome(Call, OutcomeNothingToDo);
  const int64_t Rate = Record.RateFromFile ? Library.Deck.RateFromFile()
                                           : Library.Hardware.Module.GetHWSR(Record.ChannelIdx);
  return ReplyOutcome(Call, Library.Channels.AddChannel(Record.ChannelIdx, Rate));
}

int CmdCloseChannel(DspLibrary& Library, Command& Call) {
  return ReplyOutcome(Call, Library.Channels.RemoveChannel(Call.Read<uint32_t>()));
}

// The output is opened before the receiver is added. A target outside the table skips the output
// but still goes to AddRx, whose outcome is the answer. PlaysAudio needs both: no hardware, and a
// last read file of a type other than IQ.
int CmdOpenRx(DspLibrary& Library, Command& Call) {
  const auto Record = Call.Read<OpenRxRecord>();
  if (IsSlot(Record.Target)) Library.Outputs.OpenRxOutput(Record);
  const bool PlaysAudio =
      Library.NoHardware && Library.Deck.Playback.LastRead().PlayFileType != RecTypeIq;
  return ReplyOutcome(Call, Library.Channels.AddRx(Record.Target, PlaysAudio));
}

// The reverse order of CmdOpenRx: the receiver goes first, then its output. The output is closed
// whatever the removal answered.
int CmdCloseRx(DspLibrary& Library, Command& Call) {
  const auto Target = Call.Read<RxTarget>();
  const Outcome Result = Library.Channels.RemoveRx(Target);
  if (IsSlot(Target)) Library.Outputs.CloseRxOutput(Target);
  return ReplyOutcome(Call, Result);
}

// Without the channel the reply is 0.0, and the result is 0 either way.
int CmdGetInputSampleRate(DspLibrary& Library, Command& Call) {
  const auto Channel = Library.FindChannel(Call.Read<uint32_t>());
  Call.Reply(Channel ? Channel->GetSampleRate() : 0.0f);
  return 0;
}

int CmdSetIqMode(DspLibrary& Library, Command& Call) {
  Library.Pipeline.Correction.SetMode(Call.Read<IqModeRecord>());
  return 1;
}

// If no coefficients can be computed, the result is -1 and the correction in use stays as it was.
// Success is 1, as in CmdSetIqMode.
int CmdSetIqCorrection(DspLibrary& Library, Command& Call) {
  const auto Record = Call.Read<IqCorrectionRecord>();
  const auto Kcorr = ComputeKcorr(Record.HwGainCorrection, Record.HwPhaseCorrection);
  if (!Kcorr) return -1;
  Library.Pipeline.Correction.SetKcorr(*Kcorr);
  return 1;
}

// The reply is one count byte, then that many NUL-terminated names in device order.
int CmdGetAudioOutDevices(DspLibrary&, Command& Call) {
  const int Count = AudioOutDevCount();
  Call.Reply(static_cast<uint8_t>(Count));
  for (int Device = 0; Device < Count; ++Device) Call.ReplyText(AudioOutDevName(Device));
  return 0;
}

int CmdSetRxOutVolume(DspLibrary& Library, Command& Call) {
  const auto Record = Call.Read<RxOutVolumeRecord>();
  // Volume belongs to the output, so no receiver is looked up; only the range of the slot is
  // checked.
  if (IsSlot(Record.Target)) Library.Outputs.SetVolume(Record);
  return 0;
}

int CmdSetSoundCardBufferSize(DspLibrary& Library, Command& Call) {
  // The host sends milliseconds: 250 becomes 0.25 seconds.
  Library.SoundCardBufferSeconds = float(Call.Read<int32_t>()) / 1000;
  return 0;
}

// Accepts a code without reading its record or replying, and answers the result fixed by its row.
template <int Result>
int CmdReserved(DspLibrary&, Command&) {
  return Result;
}

constexpr CommandRow Rows[] = {
    {DspCmdStart, CmdStart},
    {DspCmdStop, CmdStop},
    {DspCmdShutdown, CmdShutdown},
    {DspCmdGetHwConfCount, CmdGetHwConfCount},
    {DspCmdGetHwConfDesc, CmdGetHwConfDesc},
    {DspCmdSelectHwConf, CmdSelectHwConf},
    {DspCmdOpenChannel, CmdOpenChannel},
    {DspCmdCloseChannel, CmdCloseChannel},
    {DspCmdOpenRx, CmdOpenRx},
    {DspCmdCloseRx, CmdCloseRx},
    {DspCmdGetInputSampleRate, CmdGetInputSampleRate},
    {DspCmdSetIqMode, CmdSetIqMode},
    {DspCmdSetIqCorrection, CmdSetIqCorrection},
    {DspCmdGetAudioOutDevices, CmdGetAudioOutDevices},
    {DspCmdSetRxOutVolume, CmdSetRxOutVolume},
    {DspCmdSetSoundCardBufferSize, CmdSetSoundCardBufferSize},
    {DspCmdReserved14, CmdReserved<0>},
    {DspCmdReserved15, CmdReserved<0>},
    {DspCmdReserved16, CmdReserved<0>},
    {DspCmdReserved41, CmdReserved<1>},
    {DspCmdReserved42, CmdReserved<1>},
    {DspCmdReserved51, CmdReserved<0>},
    {DspCmdReserved111, CmdReserved<0>},
};

}  // namespace

constinit const CommandRows ControlCommands = Rows;

}  // namespace noxa
