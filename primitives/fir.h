#pragma once

#include <span>
#include <vector>

#include "primitives/aligned_vector.h"
#include "primitives/kernel_set.h"

namespace noxa {

/// A FIR filter with real taps on a complex stream, of whose outputs every Factor-th is kept,
/// starting with the first. Tap i weighs the input i samples back.
class FirDecimator {
 public:
  FirDecimator(std::span<const float> Taps, size_t Factor, size_t MaxInput,
               const KernelSet& Kernels = FastestKernels());

  /// In is a multiple of Factor and at most MaxInput; Out receives In.size() / Factor samples, and
  /// may start where In does.
  void Process(std::span<const Complex> In, std::span<Complex> Out) noexcept;

 private:
  const KernelSet* Kernels;
  size_t Factor;
  size_t Length;                      // the taps, padded to whole vectors
  AlignedVector<float> ReversedTaps;  // each twice, for I and Q
  std::vector<Complex> Line;          // the delay line, then the input
};

}  // namespace noxa
