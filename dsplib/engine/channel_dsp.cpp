#include "dsplib/engine/channel_dsp.h"

namespace noxa {

Outcome ChannelDsp::AddRx(uint32_t RxIdx, bool First, bool PlaysAudio) {
  if (RxIdx >= Rx.size()) return OutcomeRefused;
  if (Rx[RxIdx]) return OutcomeNothingToDo;
  try {
    Rx[RxIdx] = std::make_unique<Receiver>(SampleRate, First, PlaysAudio);
  } catch (const std::bad_alloc&) {
    return OutcomeRefused;
  }
  return OutcomeDone;
}

Outcome ChannelDsp::RemoveRx(uint32_t RxIdx) {
  if (RxIdx >= Rx.size()) return OutcomeRefused;
  if (!Rx[RxIdx]) return OutcomeNothingToDo;
  Rx[RxIdx].reset();
  return OutcomeDone;
}

void ChannelDsp::SetSampleRate(float Rate) {
  SampleRate = Rate;
  for (const auto& Slot : Rx) {
    if (Slot) Slot->SetSampleRate(Rate);
  }
}

bool ChannelDsp::ProcessBlock(std::span<const Complex, InputBlockSamples> Block) noexcept {
  UpdateSnapshot(Block);
  const bool Completed = Rx[0] && Rx[0]->ProcessBlock(Block);
  for (const auto& Slot : std::span(Rx).subspan(1)) {
    if (Slot) Slot->ProcessBlock(Block);
  }
  return Completed;
}

void ChannelDsp::ProcessAudioBlock(std::span<const Complex, AudioBlockFrames> Frames) noexcept {
  for (const auto& Slot : Rx) {
    if (Slot) Slot->ProcessAudioBlock(Frames);
  }
}

void ChannelDsp::CopySnapshot(std::span<Complex, SpectrumBins> Destination) const {
  std::ranges::copy(Snapshot, Destination.begin());
}

void ChannelDsp::UpdateSnapshot(std::span<const Complex, InputBlockSamples> Block) noexcept {
  std::ranges::copy(Block, std::shift_left(Snapshot.begin(), Snapshot.end(), Block.size()));
}

}  // namespace noxa
