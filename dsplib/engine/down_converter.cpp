#include "dsplib/engine/down_converter.h"

#include "primitives/filter_design.h"

namespace noxa {
namespace {

constexpr size_t HalfBandStages = 11;
constexpr float HalfBandTaps[] = {1 / 128.f,  7 / 128.f,  21 / 128.f, 35 / 128.f,
                                  35 / 128.f, 21 / 128.f, 7 / 128.f,  1 / 128.f};

FirDecimator CreateLowpassStage() { return {BlackmanLowpass(256, 0.23), 2, InputBlockSamples}; }

}  // namespace

DownConverter::DownConverter(const RatePlan& Plan)
    : Plan(Plan),
      LowpassStage(CreateLowpassStage()),
      Lowpass192Stage(CreateLowpassStage()),
      Lowpass48Stage(CreateLowpassStage()) {
  for (size_t Stage = 0; Stage < HalfBandStages; ++Stage) {
    HalfBandStage.emplace_back(HalfBandTaps, 2, InputBlockSamples >> Stage);
  }
}

void DownConverter::Process(std::span<const Complex, InputBlockSamples> Block,
                            std::span<Complex> DecimOut, std::span<Complex> Tap48Out,
                            std::span<Complex> Tap192Out) noexcept {
  std::span<Complex> Signal = MixedBlock;
  Mixer.Mix(Block, Signal);
  if (Plan.Factor192 == 1) std::ranges::copy(Signal, Tap192Out.begin());
  if (Plan.DecimFactor == 1) std::ranges::copy(Signal, DecimOut.begin());

  for (size_t Stage = 0, Factor = 2; Factor <= Plan.DecimFactor; ++Stage, Factor *= 2) {
    if (Factor == Plan.DecimFactor) {
      LowpassStage.Process(Signal, DecimOut);
      break;
    }
    if (Factor == Plan.Factor192) Lowpass192Stage.Process(Signal, Tap192Out);
    if (Factor == Plan.Factor48) Lowpass48Stage.Process(Signal, Tap48Out);
    HalfBandStage[Stage].Process(Signal, Signal);
    Signal = Signal.first(Signal.size() / 2);
  }

  const auto Decimated = DecimOut.first(Plan.DecimLength);
  if (Plan.DecimFactor == Plan.Factor48) std::ranges::copy(Decimated, Tap48Out.begin());
  if (Plan.DecimFactor == Plan.Factor192) {
    std::ranges::copy(Decimated, Tap192Out.begin());
    std::ranges::fill(Tap48Out.first(Plan.Length48), Complex());
  }
}

}  // namespace noxa
