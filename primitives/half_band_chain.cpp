/*
 * Mixes a block with a tone and halves its rate step by step. Mix runs the first stages together
 * with the mixing, and DecimateInto continues from StagesRun, so several calls on one block must
 * ask for ever shorter outputs. The signal stays striped in Signal up to StripedStages, then moves
 * to LateSignal.
 */
#include "primitives/half_band_chain.h"

#include <bit>

namespace noxa {
namespace {

// The numerators add up to 128, so a constant passes unchanged.
constexpr float BinomialTaps[] = {1 / 128.f,  7 / 128.f,  21 / 128.f, 35 / 128.f,
                                  35 / 128.f, 21 / 128.f, 7 / 128.f,  1 / 128.f};

}  // namespace

HalfBandChain::HalfBandChain(const KernelSet& Kernels)
    : Kernels(&Kernels),
      Tone(StripedBlock::RowCount(Kernels), 1),
      LateStages(Stages - StripedStages, FirDecimator(BinomialTaps, 2, StripedLength, Kernels)),
      Signal(Kernels) {}

void HalfBandChain::SetFrequency(double CyclesPerSample) noexcept {
  Mixer.SetFrequency(CyclesPerSample);
  FillGeometric(1, UnitPhasor(Mixer.GetFrequency()), Tone);
}

void HalfBandChain::Mix(const StripedBlock& Block, size_t FirstFactor) noexcept {
  std::array<Complex, MaxLanes> Phasors;  // the oscillator at the start of each stretch
  // One phasor per stretch, Tone.size() samples apart, which moves the oscillator on by the whole
  // block.
  Mixer.Generate(Tone.size(), std::span(Phasors).first(Kernels->Lanes));
  // The factor's exponent is its number of stages: 4 fuses two, 2048 is capped at MaxFusedStages.
  StagesRun = std::min<size_t>(std::countr_zero(FirstFactor), MaxFusedStages);
  Kernels->MixAndHalve(Block.Data(), Tone.size(), Tone.data(), Phasors.data(), StagesRun,
                       DelayLines.data(), Signal.Data());
}

void HalfBandChain::DecimateInto(std::span<Complex> Out) noexcept {
  while (Length() > Out.size()) RunNextStage();
  if (StagesRun <= StripedStages) {
    Kernels->Unstripe(Signal.Data(), RowCount(), Out.data());
  } else {
    std::copy_n(LateSignal.begin(), Length(), Out.begin());
  }
}

void HalfBandChain::RunNextStage() noexcept {
  if (StagesRun < StripedStages) {
    Kernels->Halve(Signal.Data(), RowCount(), DelayLines[StagesRun]);
  } else {
    // Unstriped once, on entering the late stages; from then on they work in place in LateSignal.
    if (StagesRun == StripedStages) Kernels->Unstripe(Signal.Data(), RowCount(), LateSignal.data());
    LateStages[StagesRun - StripedStages].Process(std::span(LateSignal).first(Length()),
                                                  LateSignal);
  }
  ++StagesRun;
}

}  // namespace noxa
