#include "dsplib/frame/channel_table.h"

namespace noxa {

Outcome ChannelTable::AddChannel(uint32_t ChannelIdx, int64_t Rate) {
  if (ChannelIdx >= DspMaxChannels) return OutcomeRefused;
  const std::lock_guard Lock(ChannelBusy);
  if (Channels[ChannelIdx]) return OutcomeNothingToDo;
  if (!IsChannelRate(Rate)) return OutcomeRefused;
  try {
    Channels[ChannelIdx] = std::make_unique<ChannelDsp>(float(Rate));
  } catch (const std::bad_alloc&) {
    return OutcomeRefused;
  }
  return OutcomeDone;
}

Outcome ChannelTable::RemoveChannel(uint32_t ChannelIdx) {
  if (ChannelIdx >= DspMaxChannels) return OutcomeRefused;
  const std::lock_guard Lock(ChannelBusy);
  if (!Channels[ChannelIdx]) return OutcomeNothingToDo;
  Channels[ChannelIdx].reset();
  return OutcomeDone;
}

Outcome ChannelTable::AddRx(RxTarget Target, bool PlaysAudio) {
  if (Target.ChannelIdx >= DspMaxChannels) return OutcomeBadChannelIdx;
  const bool First = Target.ChannelIdx == FirstRx.ChannelIdx && Target.RxIdx == FirstRx.RxIdx;
  const auto Channel = FindChannel(Target.ChannelIdx);
  return Channel ? Channel->AddRx(Target.RxIdx, First, PlaysAudio) : OutcomeNoChannel;
}

Outcome ChannelTable::RemoveRx(RxTarget Target) {
  if (Target.ChannelIdx >= DspMaxChannels) return OutcomeBadChannelIdx;
  const auto Channel = FindChannel(Target.ChannelIdx);
  return Channel ? Channel->RemoveRx(Target.RxIdx) : OutcomeNoChannel;
}

void ChannelTable::RemoveAllChannels() {
  const std::lock_guard Lock(ChannelBusy);
  Channels = {};
}

void ChannelTable::RemoveAllRx() {
  ForEachReceiver(
      [&](RxTarget Target, Receiver&) { Channels[Target.ChannelIdx]->RemoveRx(Target.RxIdx); });
}

Locked<ChannelDsp> ChannelTable::FindChannel(uint32_t ChannelIdx) {
  return {std::unique_lock(ChannelBusy), ChannelAt(ChannelIdx)};
}

Locked<Receiver> ChannelTable::FindReceiver(RxTarget Target) {
  return {std::unique_lock(ChannelBusy), ReceiverAt(Target)};
}

bool ChannelTable::ProcessChannels(const ChannelSignals& Signals, size_t Offset) {
  const std::lock_guard Lock(ChannelBusy);
  bool Completed = false;
  for (uint32_t Index = 0; Index < DspMaxChannels; ++Index) {
    if (!Channels[Index]) continue;
    const auto Block = Signals[Index].empty() ? Silence : Signals[Index].subspan(Offset);
    const bool Rx0Completed = Channels[Index]->ProcessBlock(Block.first<InputBlockSamples>());
    if (Index == FirstRx.ChannelIdx) Completed = Rx0Completed;
  }
  return Completed;
}

bool ChannelTable::ProcessAudioChannels(std::span<const Complex, AudioBlockFrames> Frames) {
  const std::lock_guard Lock(ChannelBusy);
  for (const auto& Channel : Channels) {
    if (Channel) Channel->ProcessAudioBlock(Frames);
  }
  return ReceiverAt(FirstRx) != nullptr;
}

bool ChannelTable::CopyFirstAudio(std::span<AudioFrame, AudioBlockFrames> Destination) {
  const auto Rx = FindReceiver(FirstRx);
  if (Rx) std::ranges::copy(Rx->GetOutput(RxOutAudio48k), Destination.begin());
  return bool(Rx);
}

std::optional<RxInfo> ChannelTable::FirstRxInfo() {
  const auto Rx = FindReceiver(FirstRx);
  if (!Rx) return std::nullopt;
  return RxInfo{Rx->GetTuningFrequency(), uint32_t(Rx->GetBandWidth()),
                uint16_t(Rx->GetDemodMode())};
}

std::optional<int> ChannelTable::FirstChannelRate() {
  const auto Channel = FindChannel(FirstRx.ChannelIdx);
  if (!Channel) return std::nullopt;
  return int(Channel->GetSampleRate());
}

void ChannelTable::FollowRate(int Rate) {
  const auto Channel = FindChannel(FirstRx.ChannelIdx);
  if (Channel && Channel->GetSampleRate() != float(Rate)) Channel->SetSampleRate(float(Rate));
}

ChannelDsp* ChannelTable::ChannelAt(uint32_t ChannelIdx) {
  return ChannelIdx < DspMaxChannels ? Channels[ChannelIdx].get() : nullptr;
}

Receiver* ChannelTable::ReceiverAt(RxTarget Target) {
  ChannelDsp* Channel = ChannelAt(Target.ChannelIdx);
  return Channel ? Channel->FindRx(Target.RxIdx) : nullptr;
}

}  // namespace noxa
