/*
 * Resamples the RDS signal by sums of 8 weighted inputs. The constructor works out the weights for
 * a cycle's 95 positions once, and RdsResample applies them cycle by cycle, carrying the last
 * inputs of a block over to the next.
 */
#include "dsplib/engine/rds_resampler.h"

#include <algorithm>
#include <numbers>

#include "primitives/filter_design.h"

namespace noxa {
namespace {

constexpr double PositionsPerSample = 10000;  // the grid that an output's position is rounded to

/// A sinc under a Blackman window that ends 5 samples to either side.
double InterpolationKernel(double Distance) {
  const double Angle = std::numbers::pi * Distance / 5;
  return Sinc(Distance) * (0.42 + 0.5 * std::cos(Angle) + 0.08 * std::cos(2 * Angle));
}

}  // namespace

RdsResampler::RdsResampler() {
  for (size_t Phase = 0; Phase < CycleOutputs; ++Phase) {
    // Output Phase lies Phase / 95 past a whole input: for 47, 0.4947 on the grid.
    const double Fraction =
        std::round(PositionsPerSample * double(Phase) / CycleOutputs) / PositionsPerSample;
    for (size_t Tap = 0; Tap < Taps; ++Tap) {
      Weights[Tap][Phase] = float(InterpolationKernel(double(Tap) - TapsBefore - Fraction));
    }
  }
}

void RdsResampler::RdsResample(std::span<const Complex, AudioBlockFrames> In,
                               std::span<Complex, BlockOutputs> Out) noexcept {
  std::ranges::copy(In, RdsResampleBuffer.begin() + Kept);
  for (size_t Cycle = 0; Cycle < AudioBlockFrames / CycleInputs; ++Cycle) {
    const auto Inputs = std::span(RdsResampleBuffer).subspan(Cycle * CycleInputs);
    for (size_t Phase = 0; Phase < CycleOutputs; ++Phase) {
      float I = 0, Q = 0;
      for (size_t Tap = 0; Tap < Taps; ++Tap) {
        I += Inputs[Phase + Tap].real() * Weights[Tap][Phase];
        Q += Inputs[Phase + Tap].imag() * Weights[Tap][Phase];
      }
      Out[Cycle * CycleOutputs + Phase] = {I, Q};
    }
  }
  // The last output of a cycle reads up to index 94 + 7 = 101, six past the cycle's 96 inputs, so
  // six must carry over.
  std::ranges::copy(In.last<Kept>(), RdsResampleBuffer.begin());
}

}  // namespace noxa
