#pragma once

#include <span>

#include "primitives/overlap_save.h"

namespace noxa {

/// A FIR filter of up to 256 real taps on a complex stream, of whose outputs every second is kept,
/// starting with the first. It gathers its input, since transforms pay off on long runs only.
class FftDecimator {
 public:
  /// MaxInput is the most that is gathered between two flushes.
  FftDecimator(std::span<const float> Taps, size_t MaxInput,
               const KernelSet& Kernels = FastestKernels());

  /// Room for the next inputs, an even number, which the caller fills.
  std::span<Complex> Append(size_t Count) noexcept;

  /// Filters what has gathered, if anything, into the start of Out.
  void Flush(std::span<Complex> Out) noexcept;

 private:
  static constexpr size_t FftSize = 1024, MaxTaps = 256, NewSamples = FftSize - MaxTaps;

  OverlapSave Frames;
  OverlapSave::Response Filter;
  AlignedVector<Complex> Line;  // the delay line, then the input, in whole frames
  AlignedVector<Complex> Filtered = AlignedVector<Complex>(FftSize / 2);
  size_t Gathered = 0;
};

}  // namespace noxa
