/*
 * Subtracts from the audio what an adaptive filter predicts from earlier samples; switched off or
 * without a predictor, it leaves the block untouched.
 */
#include "dsplib/engine/auto_notch.h"

#include <functional>
#include <new>

namespace noxa {

void AutoNotch::SetAutoNotchLength(int32_t Taps, int32_t Delay) {
  Predictor.reset();
  if (Taps < 1 || Taps > MaxTaps) return;
  try {
    // The old filter is gone by now, so a failed allocation leaves none.
    Predictor.emplace(Taps, std::clamp<int32_t>(Delay, 0, AudioBlockFrames));
  } catch (const std::bad_alloc&) {
    // The receiver goes on without the notch.
  }
}

void AutoNotch::RunAutoNotch(std::span<float, AudioBlockFrames> Audio) noexcept {
  if (!AutoNotchOn || !Predictor) return;
  Predictor->Process(Audio, AutoNotchLeak, AutoNotchStep, Prediction);
  std::ranges::transform(Audio, Prediction, Audio.begin(), std::minus());
}

}  // namespace noxa
