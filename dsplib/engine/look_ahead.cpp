/*
 * Divides delayed audio by a level measured on undelayed audio, so the gain starts to fall before
 * a loud passage comes out.
 */
#include "dsplib/engine/look_ahead.h"

namespace noxa {

void LookAhead::Process(std::span<float, AudioBlockFrames> Audio, Smoothing Poles, float Target,
                        float Floor) noexcept {
  std::ranges::copy(Audio, Line.begin() + DelaySamples);

  for (float& Value : Audio) {
    // Audio holds the levels from here on; Line has the samples.
    Level = SmoothLevel(Level, std::abs(Value), Poles);
    Value = float(Level);
  }
  if (!IsSane(Level)) Level = InitialLevel;

  for (size_t N = 0; N < Audio.size(); ++N)
    Audio[N] = Line[N] * (Target / std::max(Audio[N], Floor));
  std::shift_left(Line.begin(), Line.end(), AudioBlockFrames);
}

}  // namespace noxa
