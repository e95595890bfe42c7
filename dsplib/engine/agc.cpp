/*
 * Levels the audio a block at a time, either through the look-ahead ring or by a fixed gain with
 * clipping. The setters turn control positions and time constants into the values that RunAgc then
 * uses.
 */
#include "dsplib/engine/agc.h"

#include "primitives/filter_design.h"

namespace noxa {
namespace {

// Keeps the gain finite when there is no threshold and silence has let the peak decay to 0.
constexpr float SmallestDivisor = 1e-20f;

}  // namespace

void Agc::SetAgc(bool On, uint32_t Type) {
  AgcOn = On;
  if (Type != AgcKeepType) AgcType = Type;
  const size_t Pair = AgcType == AgcFast ? 0 : AgcType == AgcMedium ? 2 : 4;
  AgcPoles = {DecayCoefficient(AgcTimeConstants[Pair], AudioRate),
              DecayCoefficient(AgcTimeConstants[Pair + 1], AudioRate)};
  ClipFlag = false;
}

void Agc::SetAgcTimeConstants(const TimeConstants& Seconds) {
  AgcTimeConstants = Seconds;
  SetAgc(AgcOn, AgcKeepType);
}

void Agc::SetAgcManualGain(float Position) {
  // Position 20 gives a gain of 2, and 20 steps more multiply it by 10.
  AgcManualGain = 2 * std::pow(10.0f, (5 * Position - 100) / 100);
}

void Agc::SetAgcAutoThreshold(float Position) {
  // Position 100 gives 10^-2.7, about 0.002. Position 0 means no threshold at all, not -110 dB.
  const float Threshold = Position == 0 ? 0 : std::pow(10.0f, (0.56f * Position - 110) / 20);
  AgcAutoThreshold = std::max(SmallestDivisor, Threshold);
}

// This is -110 dB, the level at which the threshold scale starts.
void Agc::ResetPeak() { AgcRing.SetLevel(std::pow(10.0, -5.5)); }

void Agc::RunAgc(std::span<float, AudioBlockFrames> Audio, float AgcTarget) noexcept {
  if (AgcOn) {
    AgcRing.Process(Audio, {.Attack = 0, .Decay = AgcPoles.Decay}, AgcTarget, AgcAutoThreshold);
  } else {
    ApplyManualGain(Audio);
  }
}

void Agc::ApplyManualGain(std::span<float, AudioBlockFrames> Audio) noexcept {
  for (float& Value : Audio) Value *= AgcManualGain;
  // Counted before the clamp, after which nothing would exceed 1.
  ClipFlag = std::ranges::count_if(Audio, [](float Value) { return std::abs(Value) > 1; }) != 0;
  if (!ClipFlag) return;
  for (float& Value : Audio) Value = std::clamp(Value, -1.0f, 1.0f);
}

}  // namespace noxa
