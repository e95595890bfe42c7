#pragma once

#include <span>

#include "dsplib/engine/lms_filter.h"
#include "dsplib/engine/look_ahead.h"

namespace noxa {

/// Replaces the audio by a leaky filter's estimate of it, which favours tones and voice over noise,
/// and restores the level with a limiter. Delays the signal by 479 samples while it is on.
class NoiseReduction {
 public:
  void SetNrOn(bool On) { NrOn = On; }
  void SetNrLeak(float Leak) { NrLeak = Leak; }
  void SetNrStep(float Step) { NrStep = Step; }

  /// Gives the limiter its largest gain.
  void ResetLimiter() { NrLimiter.SetLevel(NrLimiterFloor); }

  /// In place.
  void RunNoiseReduction(std::span<float, AudioBlockFrames> Audio,
                         Smoothing LimiterPoles) noexcept {
    if (!NrOn) return;
    Filter.Process(Audio, NrLeak, NrStep, Audio);
    NrLimiter.Process(Audio, LimiterPoles, NrLimiterTarget, NrLimiterFloor);
  }

 private:
  static constexpr size_t NrTaps = 128;
  static constexpr float NrLimiterTarget = 0.3f;
  static constexpr float NrLimiterFloor = 0.1f;

  bool NrOn = false;
  float NrLeak = 0.9999f;
  float NrStep = 0.0001f;
  LmsFilter Filter{NrTaps, 0};
  LookAhead NrLimiter;
};

}  // namespace noxa
