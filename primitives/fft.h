#pragma once

#include <span>
#include <vector>

#include "primitives/aligned_vector.h"
#include "primitives/kernel_set.h"

namespace noxa {

/// The tables for transforms of one size, a power of two from 256 to 16384, by one set of kernels.
class FftPlan {
 public:
  FftPlan(size_t Size, const KernelSet& Kernels);

  FftTables Tables() const noexcept { return {Size, FirstRadix, Twiddles.data(), RowOrder.data()}; }

 private:
  void AddTwiddles(size_t Count, size_t Radix, size_t Period);

  size_t Size;
  size_t FirstRadix;
  std::vector<Complex> Twiddles;
  std::vector<uint16_t> RowOrder = {0};
};

/// The unscaled complex forward transform.
class Fft {
 public:
  explicit Fft(size_t Size, const KernelSet& Kernels = FastestKernels())
      : Kernels(&Kernels), Plan(Size, Kernels), Work(2 * Size) {}

  /// In may be Out.
  void Forward(std::span<const Complex> In, std::span<Complex> Out) noexcept {
    Kernels->Transform(Plan.Tables(), In.data(), Work.data(), Out.data());
  }

 private:
  const KernelSet* Kernels;
  FftPlan Plan;
  AlignedVector<float> Work;
};

}  // namespace noxa
