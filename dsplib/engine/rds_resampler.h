#pragma once

#include <array>
#include <span>

#include "primitives/samples.h"

namespace noxa {

/// From 48000 Hz to 47500 Hz, which is 40 samples an RDS bit, by windowed-sinc interpolation. 96
/// inputs make 95 outputs, and a block is a whole number of such cycles, so nothing can drift.
class RdsResampler {
 public:
  static constexpr size_t CycleInputs = 96, CycleOutputs = 95;
  static constexpr size_t BlockOutputs = AudioBlockFrames / CycleInputs * CycleOutputs;

  RdsResampler();

  void RdsResample(std::span<const Complex, AudioBlockFrames> In,
                   std::span<Complex, BlockOutputs> Out) noexcept;

 private:
  static constexpr size_t Taps = 8;
  static constexpr size_t TapsBefore = 3;  // ahead of the input at or just before the output
  static constexpr size_t Kept = Taps - 2;

  std::array<std::array<float, CycleOutputs>, Taps> Weights;
  std::array<Complex, Kept + AudioBlockFrames> RdsResampleBuffer{};
};

}  // namespace noxa
