// The commands that read spectra and S-meters. Each copies its signal while it holds the channel or
// receiver, and analyses it afterwards, so that no block waits for a transform.
#include <optional>

#include "dsplib/frame/commands/command_table.h"

namespace noxa {
namespace {

constexpr double DisplayTop = 50;  // dB; scaled points count down from here
constexpr double WideStepsPerDb = 100;
constexpr float EmptySlotLevel = -200;  // dB

struct ChannelReading {
  std::optional<float> Rate;  // Hz; none without the channel
  SlotMeters Slots{};
};

// The functions that take a signal leave the last one in place when their source is missing.

ChannelReading TakeChannel(DspLibrary& Library, uint32_t ChannelIdx) {
  SpectrumAnalyser& Analyser = Library.Spectrum();
  ChannelReading Reading;
  const auto Channel = Library.FindChannel(ChannelIdx);
  if (Channel) {
    Channel->CopySnapshot(Analyser.SpectrumInput.Samples);
    Analyser.SpectrumInput.Short = false;
    Reading.Rate = Channel->GetSampleRate();
  }
  for (uint32_t Slot = 0; Slot < DspMaxReceivers; ++Slot) {
    const Receiver* Rx = Channel ? Channel->FindRx(Slot) : nullptr;
    Reading.Slots.SMeter[Slot] =
        Rx ? Rx->GetSMeterDb() + Analyser.GetSMeterOffset() : EmptySlotLevel;
    Reading.Slots.ClipFlag[Slot] = Rx && Rx->GetClipFlag();
    Reading.Slots.SquelchFlag[Slot] = Rx && Rx->GetSquelchFlag();
  }
  return Reading;
}

/// Returns the signal's rate, which is known even without the receiver.
std::optional<float> TakeAudio(DspLibrary& Library, RxTarget Target) {
  SpectrumSignal& Input = Library.Spectrum().SpectrumInput;
  if (const auto Rx = Library.FindReceiver(Target)) Input.Short = Rx->GetSpectrumA(Input.Samples);
  return AudioRate;
}

/// Returns the signal's rate.
std::optional<float> TakeBaseband(DspLibrary& Library, RxTarget Target) {
  SpectrumSignal& Input = Library.Spectrum().SpectrumInput;
  const auto Rx = Library.FindReceiver(Target);
  if (!Rx) return std::nullopt;
  Input.Short = Rx->GetSpectrumB(Input.Samples);
  return Rx->GetProcessingRate();
}

void ReplyWhole(SpectrumAnalyser& Analyser, Command& Call) {
  Analyser.ComputeSpectrum();
  for (size_t Bin = 0; Bin < SpectrumBins; ++Bin) Call.Reply<double>(Analyser.LevelDb(Bin));
}

/// Without a rate the span means nothing, and the reply has no points.
void ReplyScaled(DspLibrary& Library, const SpectrumSpan& Span, std::optional<float> Rate,
                 Command& Call) {
  std::span<const float> Levels;
  if (Rate) {
    Library.Spectrum().ComputeSpectrum();
    Levels = Library.Spectrum().ScaledLevelsDb(Span, *Rate);
  }
  Call.Reply(uint16_t(Levels.size()));
  for (const float Level : Levels) {
    if (Library.SpectrumSampleBytes == sizeof(uint16_t)) {
      Call.Reply(Saturate<uint16_t>((DisplayTop - Level) * WideStepsPerDb));
    } else {
      Call.Reply(Saturate<uint8_t>(DisplayTop - Level));
    }
  }
}

int CmdSetSpectrumWindow(DspLibrary& Library, Command& Call) {
  Library.Spectrum().SelectSpectrumWindow(Call.Read<uint32_t>(), Library.Hardware.GetModel());
  return 0;
}

int CmdGetChannelSpectrum(DspLibrary& Library, Command& Call) {
  const SlotMeters Slots = TakeChannel(Library, Call.Read<uint32_t>()).Slots;
  ReplyWhole(Library.Spectrum(), Call);
  for (size_t Slot = 0; Slot < DspMaxReceivers; ++Slot) Call.Reply<double>(Slots.SMeter[Slot]);
  Call.Reply(Slots.ClipFlag);
  Call.Reply(Slots.SquelchFlag);
  return 0;
}

int CmdGetChannelSpectrumScaled(DspLibrary& Library, Command& Call) {
  const auto Record = Call.Read<ChannelSpanRecord>();
  const ChannelReading Reading = TakeChannel(Library, Record.ChannelIdx);
  ReplyScaled(Library, Record.Span, Reading.Rate, Call);
  Call.Reply(Reading.Slots);
  return 0;
}

template <auto Take>
int CmdGetRxSpectrum(DspLibrary& Library, Command& Call) {
  Take(Library, Call.Read<RxTarget>());
  ReplyWhole(Library.Spectrum(), Call);
  return 0;
}

template <auto Take>
int CmdGetRxSpectrumScaled(DspLibrary& Library, Command& Call) {
  const auto Record = Call.Read<RxSpanRecord>();
  ReplyScaled(Library, Record.Span, Take(Library, Record.Target), Call);
  return 0;
}

constexpr CommandRow Rows[] = {
    {DspCmdSetSpectrumWindow, CmdSetSpectrumWindow},
    {DspCmdGetChannelSpectrum, CmdGetChannelSpectrum},
    {DspCmdGetRxAudioSpectrum, CmdGetRxSpectrum<TakeAudio>},
    {DspCmdGetRxBasebandSpectrum, CmdGetRxSpectrum<TakeBaseband>},
    {DspCmdGetChannelSpectrumScaled, CmdGetChannelSpectrumScaled},
    {DspCmdGetRxAudioSpectrumScaled, CmdGetRxSpectrumScaled<TakeAudio>},
    {DspCmdGetRxBasebandSpectrumScaled, CmdGetRxSpectrumScaled<TakeBaseband>},
};

}  // namespace

constinit const CommandRows SpectrumCommands = Rows;

}  // namespace noxa
