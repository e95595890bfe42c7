/*
 * Runs each input block through the front end once and hands the result to the receivers in use.
 * The last two processed blocks are kept, so that a snapshot can be put together from them at any
 * time between blocks. Audio-rate frames go to the receivers directly, past the front end.
 */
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
  ProcessFrontEnd(Block);
  const bool Completed = Rx[0] && Rx[0]->ProcessBlock(Newer);
  for (const auto& Slot : std::span(Rx).subspan(1)) {
    if (Slot) Slot->ProcessBlock(Newer);
  }
  return Completed;
}

void ChannelDsp::ProcessAudioBlock(std::span<const Complex, AudioBlockFrames> Frames) noexcept {
  for (const auto& Slot : Rx) {
    if (Slot) Slot->ProcessAudioBlock(Frames);
  }
}

void ChannelDsp::CopySnapshot(std::span<Complex, SpectrumBins> Destination) const {
  Older.CopyTo(Destination.first<InputBlockSamples>());
  // Drops the oldest samples, as two blocks can hold more than the snapshot. With blocks of 8 and
  // a snapshot of 12, samples 4 to 7 move to the front and Newer fills the last 8.
  std::shift_left(Destination.begin(), Destination.begin() + InputBlockSamples,
                  2 * InputBlockSamples - SpectrumBins);
  Newer.CopyTo(Destination.last<InputBlockSamples>());
}

void ChannelDsp::ProcessFrontEnd(std::span<const Complex, InputBlockSamples> Block) noexcept {
  std::swap(Older, Newer);
  Newer.Assign(Block);
  // The blanker goes first, because the notches would smear a short pulse by their ringing.
  Blanker.Process(Newer);
  Notch1.Process(Newer);
  Notch2.Process(Newer);
}

}  // namespace noxa
