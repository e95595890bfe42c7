#pragma once

#include <memory>
#include <span>
#include <vector>

#include "primitives/aligned_vector.h"
#include "primitives/kernel_set.h"

namespace noxa {

/// The tables for transforms of one size, a power of two from 256 to 16384, by one set of kernels.
/// SharedFftPlan makes each once.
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

/// The plan that every user of this size and kernel set reads.
std::shared_ptr<const FftPlan> SharedFftPlan(size_t Size, const KernelSet& Kernels);

/// The unscaled complex forward transform.
class Fft {
 public:
  explicit Fft(size_t Size, const KernelSet& Kernels = FastestKernels())
      : Kernels(&Kernels), Plan(SharedFftPlan(Size, Kernels)), Work(2 * Size) {}

  /// In may be Out.
  void Forward(std::span<const Complex> In, std::span<Complex> Out) noexcept {
    Kernels->Transform(Plan->Tables(), In.data(), Work.data(), Out.data());
  }

 private:
  const KernelSet* Kernels;
  std::shared_ptr<const FftPlan> Plan;
  AlignedVector<float> Work;
};

}  // namespace noxa
