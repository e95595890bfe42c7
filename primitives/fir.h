#pragma once

#include <span>
#include <vector>

#include "primitives/samples.h"

namespace noxa {

/// A FIR filter with real taps on a complex stream, of whose outputs every Factor-th is kept,
/// starting with the first. Tap i weighs the input i samples back.
class FirDecimator {
 public:
  FirDecimator(std::span<const float> Taps, size_t Factor, size_t MaxInput);

  /// In is a multiple of Factor and at most MaxInput; Out receives In.size() / Factor samples.
  void Process(std::span<const Complex> In, std::span<Complex> Out) noexcept;

 private:
  std::vector<float> ReversedTaps;
  size_t Factor;
  std::vector<Complex> Line;  // the delay line, then the input
};

}  // namespace noxa
