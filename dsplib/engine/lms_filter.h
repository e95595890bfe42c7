#pragma once

#include <span>
#include <vector>

#include "primitives/samples.h"

namespace noxa {

/// A leaky least-mean-squares filter that learns to estimate each audio sample from the Taps
/// samples that end Delay samples before it.
class LmsFilter {
 public:
  /// Taps is at least 1.
  LmsFilter(size_t Taps, size_t Delay);

  /// Estimate may be Audio. A filter that diverges estimates 0 for this block and starts afresh.
  void Process(std::span<const float, AudioBlockFrames> Audio, float Leak, float Step,
               std::span<float, AudioBlockFrames> Estimate) noexcept;

 private:
  std::vector<float> Weights;
  std::vector<float> Line;  // the delay line, then the block
};

}  // namespace noxa
