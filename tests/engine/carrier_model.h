#pragma once

#include <complex>
#include <span>
#include <vector>

#include "primitives/samples.h"

namespace noxa::test {

/// The carrier tracking of SAM and ECSS as plain formulas, one sample at a time in double
/// precision, on the 48 kHz baseband of a receiver in one of those modes. It shares no code with
/// the engine.
class CarrierModel {
 public:
  /// What the loop holds after a step.
  struct Loop {
    double FreqError = 0;    // Hz
    double PhaseSmooth = 0;  // radians
    double Correction = 0;   // Hz
    bool Narrow = false;     // the carrier filter of the next step
    double Divisor = 1;      // of the correction that the last step applied
  };

  CarrierModel();

  /// Width is a fraction of 48000 Hz.
  void BuildWideFilter(double Width);

  /// As the receiver takes them.
  void SetPllParams(uint32_t FilterType, int32_t NarrowWidth, uint32_t Speed);

  /// The restart of a retune or of entering the mode.
  void Reset();

  /// One filter step; returns the Hz by which the tuning rises.
  double Track(std::span<const Complex> Baseband, double Gain);

  const Loop& State() const { return Now; }

 private:
  using Iq = std::complex<double>;

  std::vector<Iq> Wide, Narrow;  // taps
  std::vector<Iq> Input;         // the samples that the next output still needs, oldest first
  Iq Previous;                   // the last carrier sample
  uint32_t FilterType = 1, Speed = 0;
  double NarrowWidth = 200;  // Hz
  Loop Now;
};

}  // namespace noxa::test
