#pragma once

#include <span>

#include "primitives/samples.h"

namespace noxa {

/// y[n] = B0 x[n] + B1 x[n-1] + B2 x[n-2] - A1 y[n-1] - A2 y[n-2]
struct IirTaps {
  float B0 = 1, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
};

/// A recursive filter of first or second order with real taps, on float or Complex samples.
template <class Sample>
class Iir {
 public:
  Iir() = default;
  explicit Iir(const IirTaps& Taps) : Taps(Taps) {}

  /// The delay line runs on.
  void SetTaps(const IirTaps& NewTaps) { Taps = NewTaps; }

  /// In place. A state that the block left insane is reset.
  void Process(std::span<Sample> Block) noexcept {
    const IirTaps T = Taps;
    Sample S1 = State1, S2 = State2;
    for (Sample& Value : Block) {
      const Sample X = Value;
      Value = T.B0 * X + S1;
      S1 = T.B1 * X + S2 - T.A1 * Value;
      S2 = T.B2 * X - T.A2 * Value;
    }
    const bool Sane = IsSane(S1) && IsSane(S2);
    State1 = Sane ? S1 : Sample();
    State2 = Sane ? S2 : Sample();
  }

 private:
  IirTaps Taps;
  Sample State1{}, State2{};
};

}  // namespace noxa
