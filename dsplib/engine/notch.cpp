/*
 * Sets a notch from a frequency and a width in Hz.
 */
#include "dsplib/engine/notch.h"

#include "primitives/filter_design.h"

namespace noxa {

void Notch::Set(bool NewOn, int32_t FrequencyHz, int32_t BandWidthHz, double Rate) noexcept {
  const float Pole = DcNotchPole(BandWidthHz, Rate);
  On = NewOn && std::abs(Pole) <= 1;
  // At a rate of 48000, 30000 Hz becomes -18000, so -0.375.
  if (On) Filter.Tune(std::remainder(FrequencyHz, Rate) / Rate, Pole);
}

}  // namespace noxa
