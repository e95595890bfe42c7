/*
 * Keeps three resonators for the CW modes, whose tones lie at different pitches or sample rates.
 * SetCwResonator designs all three at once, so that a change of mode merely picks another one.
 */
#include "dsplib/engine/cw_peak_filter.h"

#include <numbers>

#include "dsplib/engine/rate_plan.h"

namespace noxa {
namespace {

/// Two poles of the given radius, placed so that the response peaks at Pitch with a gain near 1.
IirTaps Resonator(double Radius, double Pitch) {
  const double Omega = 2 * std::numbers::pi * Pitch;
  const double Square = Radius * Radius;
  // A two-pole response does not peak quite at the angle of its poles, so they are moved a little
  // to bring the peak to Omega.
  const double PoleCosine = 2 * Radius / (1 + Square) * std::cos(Omega);
  const double Gain = (1 - Radius) * std::sqrt(1 + Square - 2 * Radius * std::cos(2 * Omega));
  return {.B0 = float(Gain), .A1 = float(-2 * Radius * PoleCosine), .A2 = float(Square)};
}

}  // namespace

void CwPeakFilter::SetCwResonator(bool On, int32_t QfactorIdx, const ModeSettings& Settings) {
  CwResonatorOn = On;
  // Index 0 gives a radius of 0.98 and 100 gives 0.999, still below the 1 at which the filter
  // would ring forever. At 48 kHz the peak is then about 306 or 15 Hz wide.
  const auto CwResonatorPole = float(0.98 + 0.00019 * std::clamp(QfactorIdx, 0, 100));
  const double Pitch = Settings.CwBfoFrequency;
  const double Shift = Settings.CwShDeltaFrequency;
  AtPitch.SetTaps(Resonator(CwResonatorPole, Pitch / AudioRate));
  AtNarrowPitch.SetTaps(Resonator(CwResonatorPole, Pitch / RatePlan::NarrowCwRate));
  AtShift.SetTaps(Resonator(CwResonatorPole, Shift / AudioRate));
}

void CwPeakFilter::ApplyCwPeakFilter(std::span<Complex> Baseband, DemodMode Mode) noexcept {
  if (!CwResonatorOn) return;
  if (Mode == DemodModeCw) AtPitch.Process(Baseband);
  if (Mode == DemodModeCwNarrow) AtNarrowPitch.Process(Baseband);
  if (Mode == DemodModeCwUpper || Mode == DemodModeCwLower) AtShift.Process(Baseband);
}

}  // namespace noxa
