#include "dsplib/frame/audio_outputs.h"

#include <utility>

#include "platform/console.h"

namespace noxa {
namespace {

constexpr float BlockSeconds = 0.064f;
constexpr uint16_t ValidBits = 16;

int32_t Scale(int32_t Sample, float Gain) { return Saturate<int32_t>(double(Sample) * Gain); }

int RateOf(uint8_t Kind) {
  return Kind == RxOutIq192k || Kind == RxOutMpx192k ? BaseChannelRate : AudioRate;
}

}  // namespace

bool AudioOutputs::OpenMainOutput(bool On, uint8_t Device, float BufferTime) {
  SoundCardBufferTime = BufferTime;
  {
    const std::lock_guard Lock(OutputsBusy);
    Main.On = On;
    Main.Device = Device;
    Main.Pending = false;
  }
  return !On || OpenCard(Main, Device, AudioRate);
}

void AudioOutputs::CloseMainOutput() { ExchangeCard(Main, {}); }

void AudioOutputs::OpenRxOutput(const OpenRxRecord& Record) {
  RxOutputState& Out = StateOf(Record.Target);
  CloseRxOutput(Record.Target);
  {
    const std::lock_guard Lock(OutputsBusy);
    Out.On = Record.RxOutOn != 0;
    Out.Device = Record.RxOutDevice;
    Out.Kind = Record.Kind;
    Out.Pending = Out.Full = false;
  }
  if (Record.RxOutOn && Record.Kind <= RxOutMpx192k) {
    OpenCard(Out, Record.RxOutDevice, RateOf(Record.Kind));
  }
}

void AudioOutputs::CloseRxOutput(RxTarget Target) { ExchangeCard(StateOf(Target), {}); }

void AudioOutputs::CloseRxOutputs() {
  for (auto& Channel : RxOutputs) {
    for (Output& Out : Channel) ExchangeCard(Out, {});
  }
}

void AudioOutputs::SetVolume(const RxOutVolumeRecord& Record) {
  const std::lock_guard Lock(OutputsBusy);
  RxOutputState& Out = StateOf(Record.Target);
  if (Main.On && Record.DevIdx == Main.Device) Out.RxMixVolume = {Record.VolL, Record.VolR};
  if (Out.On && Record.DevIdx == Out.Device) Out.RxOutputGain = {Record.VolL, Record.VolR};
}

void AudioOutputs::MarkPending() {
  const std::lock_guard Lock(OutputsBusy);
  Main.Pending = true;
  for (auto& Channel : RxOutputs) {
    for (Output& Out : Channel) Out.Pending = true;
  }
}

bool AudioOutputs::WritePending(WhenFull Policy) {
  const std::lock_guard Lock(OutputsBusy);
  Main.Pending = Main.Pending && Main.On &&
                 Main.Card.AudioOutWrite(MixReceivers()) == AudioOutSlot::RingFull &&
                 Policy == WhenFull::Keep;

  bool Kept = Main.Pending;
  Channels.ForEachReceiver([&](RxTarget Target, Receiver& Rx) {
    RxOutputState& Out = StateOf(Target);
    // What is never retried is written once anyway, also to an output that was opened since.
    const bool Due = Out.Pending || Policy == WhenFull::Drop;
    if (!Due || !Out.On || Out.Kind > RxOutMpx192k) return;
    WriteRxOutput(Out, Rx, Policy);
    Kept |= Out.Pending;
  });
  return Kept;
}

AudioOutSlot AudioOutputs::ExchangeCard(Output& Out, AudioOutSlot Card) {
  const std::lock_guard Lock(OutputsBusy);
  return std::exchange(Out.Card, std::move(Card));
}

bool AudioOutputs::OpenCard(Output& Out, uint8_t Device, int Rate) {
  AudioOutSlot Card = ExchangeCard(Out, {});
  const bool Opened =
      Card.AudioOutOpen(Device, float(Rate), BlockSeconds, ValidBits, SoundCardBufferTime);
  ExchangeCard(Out, std::move(Card));
  return Opened;
}

std::span<const AudioFrame> AudioOutputs::MixReceivers() {
  MainMixBuffer = {};
  Channels.ForEachReceiver([&](RxTarget Target, Receiver& Rx) {
    const Volume Gain = StateOf(Target).RxMixVolume;
    const auto Audio = Rx.GetOutput(RxOutAudio48k);
    for (size_t N = 0; N < AudioBlockFrames; ++N) {
      MainMixBuffer[N][0] += Scale(Audio[N].Left, Gain.Left);
      MainMixBuffer[N][1] += Scale(Audio[N].Right, Gain.Right);
    }
  });
  std::ranges::transform(MainMixBuffer, Scratch.begin(), [](const auto& Sum) {
    return AudioFrame{Saturate<int32_t>(double(Sum[0])), Saturate<int32_t>(double(Sum[1]))};
  });
  return std::span(Scratch).first(AudioBlockFrames);
}

void AudioOutputs::WriteRxOutput(RxOutputState& Out, Receiver& Rx, WhenFull Policy) {
  const auto Frames = Rx.GetOutput(RxOutKind(Out.Kind));
  std::ranges::transform(Frames, Scratch.begin(), [Gain = Out.RxOutputGain](AudioFrame Frame) {
    return AudioFrame{Scale(Frame.Left, Gain.Left), Scale(Frame.Right, Gain.Right)};
  });
  const bool Full =
      Out.Card.AudioOutWrite(std::span(Scratch).first(Frames.size())) == AudioOutSlot::RingFull;
  // Once a block: the player tries again every millisecond.
  if (Full && !Out.Full) platform::Print("Soundcard output buffer overrun\n");
  Out.Pending = Out.Full = Full && Policy == WhenFull::Keep;
}

}  // namespace noxa
