#pragma once

#include <array>
#include <span>

#include "dsplib/engine/smooth_level.h"
#include "primitives/samples.h"

namespace noxa {

/// Scales audio by a gain that already knows the 479 samples that follow, and so delays it by as
/// many. Both the AGC and the noise reduction's limiter are one of these.
class LookAhead {
 public:
  void SetLevel(double NewLevel) { Level = NewLevel; }

  /// In place. The gain is Target over the audio's smoothed magnitude, or over Floor if that is
  /// larger.
  void Process(std::span<float, AudioBlockFrames> Audio, Smoothing Poles, float Target,
               float Floor) noexcept;

 private:
  static constexpr size_t DelaySamples = 479;
  static constexpr double InitialLevel = 0.05;

  double Level = InitialLevel;
  std::array<float, DelaySamples + AudioBlockFrames> Line{};  // the delay line, then the block
};

}  // namespace noxa
