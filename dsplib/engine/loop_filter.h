#pragma once

#include <cmath>
#include <numbers>

namespace noxa {

/// The proportional-integral filter of a phase-locked loop, (1 + s Tau2) / (s Tau1), made discrete
/// by the bilinear transform. Turns a phase error in radians into a frequency in rad/s.
class LoopFilter {
 public:
  /// NaturalFrequency is in Hz, and so is Rate, at which the loop is updated.
  LoopFilter(double NaturalFrequency, double Damping, double Rate) {
    const double Omega = 2 * std::numbers::pi * NaturalFrequency;
    const double Tau1 = 1 / (Omega * Omega), Tau2 = 2 * Damping / Omega, Interval = 1 / Rate;
    const double Warped = std::tan(Interval / (2 * Tau2));
    Proportional = (1 / Warped + 1) * Interval / (2 * Tau1);
    Integral = Interval / Tau1;
  }

  double Update(double Error) noexcept {
    const double Output = Proportional * Error + State;
    State += Integral * Error;
    return Output;
  }

  /// The output while the error is 0.
  double Frequency() const { return State; }
  void Reset() { State = 0; }

 private:
  double Proportional, Integral;
  double State = 0;
};

}  // namespace noxa
