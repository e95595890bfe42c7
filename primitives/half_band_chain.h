#pragma once

#include <array>
#include <span>
#include <vector>

#include "primitives/fir.h"
#include "primitives/oscillator.h"
#include "primitives/striped_block.h"

namespace noxa {

/// An oscillator followed by eleven stages that each halve the rate with the binomial taps 1, 7,
/// 21, 35, 35, 21, 7, 1 over 128. A block passes as many of them as are asked for; the others keep
/// their delay lines. A factor is a power of two up to 2048: the input rate over the rate reached.
class HalfBandChain {
 public:
  explicit HalfBandChain(const KernelSet& Kernels = FastestKernels());

  /// See Oscillator::SetFrequency.
  void SetFrequency(double CyclesPerSample) noexcept;

  /// Starts on the next block, of which nothing will be read before it is decimated by FirstFactor.
  void Mix(const StripedBlock& Block, size_t FirstFactor) noexcept;

  /// Decimates the block further until it is as short as Out, and copies it there.
  void DecimateInto(std::span<Complex> Out) noexcept;

 private:
  // After eight stages a stretch may be three samples long, which cannot be halved.
  static constexpr size_t StripedStages = 8, Stages = 11;
  static constexpr size_t StripedLength = InputBlockSamples >> StripedStages;

  size_t Length() const { return InputBlockSamples >> StagesRun; }
  size_t RowCount() const { return Length() / Kernels->Lanes; }
  void RunNextStage() noexcept;

  const KernelSet* Kernels;
  Oscillator Mixer;
  std::vector<Complex> Tone;  // along a stretch, from phase 0
  std::array<HalfBandDelayLine, StripedStages> DelayLines{};
  std::vector<FirDecimator> LateStages;

  size_t StagesRun = 0;
  StripedBlock Signal;                              // up to StripedStages
  std::array<Complex, StripedLength> LateSignal{};  // beyond them
};

}  // namespace noxa
