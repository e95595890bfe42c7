// The commands of wide FM, RDS and DRM.
#include "dsplib/frame/commands/command_table.h"
#include "dsplib/frame/commands/on_receiver.h"
#include "platform/text.h"

namespace noxa {
namespace {

/// A copy of what Get reads from the record's receiver; empty without that receiver.
template <class Getter>
auto CopyFromReceiver(DspLibrary& Library, Command& Call, Getter Get) {
  // Rx keeps the lock until the result is built. The caller therefore converts texts and fills the
  // reply with processing free to go on. The lambdas passed as Get return by value, which matters:
  // a reference into the receiver would outlive the lock.
  const auto Rx = Library.FindReceiver(Call.Read<RxTarget>());
  return Rx ? Get(*Rx) : decltype(Get(*Rx)){};
}

// The comma fold replies the texts in argument order, each with its own byte count, so the order
// at the call is the layout the host reads.
template <class... Texts>
void ReplyAnsiTexts(Command& Call, const Texts&... Text) {
  (Call.ReplyCountedText(platform::AnsiToWide(Text)), ...);
}

void CmdSetWBFmDeemphasis(Receiver& Rx, RxByteRecord Record) {
  Rx.Wbfm.SetDeemphasis(Record.Value);
}

void CmdSetWBFmMono(Receiver& Rx, RxByteRecord Record) { Rx.Wbfm.SetMono(Record.Value != 0); }

void CmdSetWBFmRds(Receiver& Rx, RxByteRecord Record) { Rx.Wbfm.SetRds(Record.Value != 0); }

// A receiver that does not exist answers 0, the same as one without a pilot.
int CmdGetWBFmStereo(DspLibrary& Library, Command& Call) {
  const auto Rx = Library.FindReceiver(Call.Read<RxTarget>());
  Call.Reply<uint8_t>(Rx && Rx->Wbfm.GetStereoPilot());
  return 0;
}

// The target is read before the first reply overwrites it. Without the receiver, a default-built
// station is replied and the result is still 0.
int CmdGetWBFMStationRds(DspLibrary& Library, Command& Call) {
  const WBFMStationRds Station =
      CopyFromReceiver(Library, Call, [](Receiver& Rx) { return Rx.Wbfm.Rds().GetStationRds(); });
  Call.Reply(Station.PI);
  ReplyAnsiTexts(Call, FieldText(Station.PS), FieldText(Station.RT));
  return 0;
}

int CmdGetScopePoints(DspLibrary& Library, Command& Call) {
  if (const auto Rx = Library.FindReceiver(Call.Read<RxTarget>())) {
    // Copied under the lock, which ends with this block. Without the receiver the buffer keeps its
    // earlier points, and those are replied.
    Library.ScopeBuffer = Rx->Wbfm.Rds().GetScopePoints();
  }
  Call.Reply<uint32_t>(ScopePointCount);
  Call.Reply(Library.ScopeBuffer);
  return 0;
}

void CmdSetDrmService(Receiver& Rx, RxByteRecord Record) { Rx.SelectDrmService(Record.Value); }

int CmdGetDrmInfo(DspLibrary& Library, Command& Call) {
  const DrmInfo Info =
      CopyFromReceiver(Library, Call, [](Receiver& Rx) { return Rx.GetDrmInfo(); });
  for (const bool Flag : Info.Flags) Call.Reply<uint8_t>(Flag);
  ReplyAnsiTexts(Call, Info.Label, Info.Mode, Info.Band, Info.Snr, Info.Interl, Info.Sdc,
                 Info.MscMode, Info.Protection, Info.Text);
  // Two passes over the services: the flag bytes of all of them come first, then their texts.
  for (const DrmServiceInfo& Service : Info.Services) {
    Call.Reply<uint8_t>(Service.Audio);
    Call.Reply<uint8_t>(Service.Multimedia);
  }
  for (const DrmServiceInfo& Service : Info.Services) ReplyAnsiTexts(Call, Service.ServiceDescData);
  return 0;
}

constexpr CommandRow Rows[] = {
    {DspCmdSetWBFmDeemphasis, OnReceiver<CmdSetWBFmDeemphasis>},
    {DspCmdSetWBFmMono, OnReceiver<CmdSetWBFmMono>},
    {DspCmdSetWBFmRds, OnReceiver<CmdSetWBFmRds>},
    {DspCmdGetWBFmStereo, CmdGetWBFmStereo},
    {DspCmdGetWBFMStationRds, CmdGetWBFMStationRds},
    {DspCmdGetScopePoints, CmdGetScopePoints},
    {DspCmdSetDrmService, OnReceiver<CmdSetDrmService>},
    {DspCmdGetDrmInfo, CmdGetDrmInfo},
};

}  // namespace

// The rows are initialized at compile time, so the span is valid before any dynamic initialization
// runs. The extern declaration in the header gives this const external linkage.
constinit const CommandRows BroadcastCommands = Rows;

}  // namespace noxa
