#include "dsplib/engine/lms_filter.h"

#include "primitives/kernels.h"

namespace noxa {
namespace {

// Weights that have converged stay near or below 1. Far larger ones would take the leak many
// seconds to wear down.
bool IsPlausible(float Weight) { return std::abs(Weight) < 100; }

}  // namespace

LmsFilter::LmsFilter(size_t Taps, size_t Delay)
    : Weights(Taps), Line(Taps - 1 + Delay + AudioBlockFrames) {}

void LmsFilter::Process(std::span<const float, AudioBlockFrames> Audio, float Leak, float Step,
                        std::span<float, AudioBlockFrames> Estimate) noexcept {
  const auto Wanted = std::span(Line).last(AudioBlockFrames);
  const auto Reference = std::span(Line).first(Weights.size() - 1 + AudioBlockFrames);
  std::ranges::copy(Audio, Wanted.begin());
  LeakyLms(Reference, Wanted, Leak, Step, Weights, Estimate);
  std::shift_left(Line.begin(), Line.end(), AudioBlockFrames);

  if (!std::ranges::all_of(Weights, IsPlausible)) {
    std::ranges::fill(Weights, 0.0f);
    std::ranges::fill(Estimate, 0.0f);
  }
}

}  // namespace noxa
