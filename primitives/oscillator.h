#pragma once

#include <span>

#include "primitives/samples.h"

namespace noxa {

/// exp(j 2 pi Cycles)
std::complex<double> UnitPhasor(double Cycles);

/// Out[n] = First Ratio^n, worked out in double precision.
void FillGeometric(std::complex<double> First, std::complex<double> Ratio,
                   std::span<Complex> Out) noexcept;

/// A complex tone of amplitude 1 that starts at phase 0 and never drifts.
class Oscillator {
 public:
  /// Wraps modulo 1, and what is not finite counts as 0. The phase runs on.
  void SetFrequency(double CyclesPerSample) noexcept;
  double GetFrequency() const { return Frequency; }

  /// Multiplies In by the tone's next samples. In may be Out.
  void Mix(std::span<const Complex> In, std::span<Complex> Out) noexcept;

  /// Gives every Stride-th of the tone's next Out.size() Stride samples.
  void Generate(size_t Stride, std::span<Complex> Out) noexcept;

 private:
  void Advance(size_t Samples) noexcept;

  double Frequency = 0;  // cycles per sample
  double Phase = 0;      // cycles
};

}  // namespace noxa
