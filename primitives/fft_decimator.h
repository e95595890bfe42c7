#pragma once

#include <memory>
#include <span>

#include "primitives/overlap_save.h"

namespace noxa {

/// A FIR filter of up to 256 real taps on a complex stream, of whose outputs every second is kept,
/// starting with the first. It gathers its input, since transforms pay off on long runs only.
class FftDecimator {
 public:
  using Response = OverlapSave::Response;

  /// The taps as a decimator with these kernels applies them. Decimators may share one.
  static Response Design(std::span<const float> Taps, const KernelSet& Kernels = FastestKernels());

  /// MaxInput is the most that is gathered between two flushes.
  FftDecimator(std::span<const float> Taps, size_t MaxInput,
               const KernelSet& Kernels = FastestKernels());
  /// Filter is a Design for the same kernels.
  FftDecimator(std::shared_ptr<const Response> Filter, size_t MaxInput,
               const KernelSet& Kernels = FastestKernels());

  /// Room for the next inputs, an even number, which the caller fills.
  std::span<Complex> Append(size_t Count) noexcept;

  /// Filters what has gathered, if anything, into the start of Out.
  void Flush(std::span<Complex> Out) noexcept;

 private:
  static constexpr size_t FftSize = 1024, MaxTaps = 256, NewSamples = FftSize - MaxTaps;

  OverlapSave Frames;
  std::shared_ptr<const Response> Filter;
  AlignedVector<Complex> Line;  // the delay line, then the input, in whole frames
  AlignedVector<Complex> Filtered = AlignedVector<Complex>(FftSize / 2);
  size_t Gathered = 0;
};

}  // namespace noxa
