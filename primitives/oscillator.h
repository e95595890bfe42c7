#pragma once

#include <span>

#include "primitives/samples.h"

namespace noxa {

/// A complex tone of amplitude 1 that starts at phase 0 and never drifts.
class Oscillator {
 public:
  /// Wraps modulo 1, and what is not finite counts as 0. The phase runs on.
  void SetFrequency(double CyclesPerSample) noexcept;

  /// Multiplies In by the tone's next samples. In may be Out.
  void Mix(std::span<const Complex> In, std::span<Complex> Out) noexcept;

 private:
  double Frequency = 0;  // cycles per sample
  double Phase = 0;      // cycles
};

}  // namespace noxa
