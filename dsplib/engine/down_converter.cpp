/*
 * Mixes each input block to 0 Hz, halves its rate step by step and queues the result in up to
 * three low-pass stages, whose output gathers block by block in Step. Process returns Step once
 * Factor192 blocks are in, and nullptr until then. RunLowpassStages empties the queues in batches,
 * with FilteredCount marking how far the gathered buffers are written.
 */
#include "dsplib/engine/down_converter.h"

#include "primitives/filter_design.h"
#include "primitives/shared_table.h"

namespace noxa {
namespace {

constexpr size_t LowpassTaps = 256;
constexpr double LowpassCutOff = 0.23;  // of the stage's input rate

// An eighth of a step fills whole transforms, and is still in the cache when they run.
constexpr size_t LowpassRunsPerStep = 8;

/// The same in every stage of every receiver, which share it.
struct LowpassDesign : FftDecimator::Response {};

FftDecimator CreateLowpassStage() {
  const KernelSet& Kernels = FastestKernels();
  return {ShareTable<LowpassDesign>(LowpassTaps, Kernels,
                                    [&] {
                                      return LowpassDesign{FftDecimator::Design(
                                          BlackmanLowpass(LowpassTaps, LowpassCutOff), Kernels)};
                                    }),
          InputBlockSamples, Kernels};
}

}  // namespace

DownConverter::DownConverter(const RatePlan& Plan)
    : Plan(Plan),
      LowpassStage(CreateLowpassStage()),
      Lowpass192Stage(CreateLowpassStage()),
      Lowpass48Stage(CreateLowpassStage()) {}

void DownConverter::SetRatePlan(const RatePlan& NewPlan) noexcept {
  // The queued samples were cut to the old plan's lengths, so both branches run the stages before
  // Plan is replaced.
  if (NewPlan.Factor192 == Plan.Factor192) {
    RunLowpassStages();
  } else {
    RestartGather();
  }
  Plan = NewPlan;
}

void DownConverter::RestartGather() noexcept {
  RunLowpassStages();
  GatherCount = FilteredCount = 0;
}

// Each low-pass stage takes the signal at twice its output's rate, from the fastest to the slowest.
Baseband* DownConverter::Process(const StripedBlock& Block) noexcept {
  // The low-pass does the last halving, so a Factor192 of 8 asks for 4 here; the maximum keeps a
  // factor of 1 from becoming 0.
  HalfBandStages.Mix(Block, std::max<size_t>(Plan.Factor192 / 2, 1));
  const auto Feed = [&](FftDecimator& Stage, size_t OutputLength) {
    HalfBandStages.DecimateInto(Stage.Append(2 * OutputLength));
  };

  if (Plan.DecimFactor == 1) {
    HalfBandStages.DecimateInto(Step.FilterInput);
  } else {
    if (Plan.Factor192 == 1) {
      HalfBandStages.DecimateInto(Step.Gather192k);
    } else if (Plan.Factor192 < Plan.DecimFactor) {
      Feed(Lowpass192Stage, Plan.Length192);
    }
    if (Plan.Factor48 < Plan.DecimFactor) Feed(Lowpass48Stage, Plan.Length48);
    Feed(LowpassStage, Plan.DecimLength);
  }

  // With a Factor192 of 32 the stages run after every fourth block. The product is always a
  // multiple of Factor192 at the last block, so nothing is left queued when Step is returned.
  if (++GatherCount * LowpassRunsPerStep % Plan.Factor192 == 0) RunLowpassStages();
  if (GatherCount < Plan.Factor192) return nullptr;
  GatherCount = FilteredCount = 0;
  return &Step;
}

void DownConverter::RunLowpassStages() noexcept {
  const auto Unwritten = [&](std::span<Complex> Gather, size_t BlockLength) {
    return Gather.first(GatherCount * BlockLength).subspan(FilteredCount * BlockLength);
  };
  const auto DecimOut = Unwritten(Step.FilterInput, Plan.DecimLength);
  const auto Tap48Out = Unwritten(Step.Gather48k, Plan.Length48);
  const auto Tap192Out = Unwritten(Step.Gather192k, Plan.Length192);
  // The spans above are computed from the old count, so this must follow them.
  FilteredCount = GatherCount;

  LowpassStage.Flush(DecimOut);
  Lowpass48Stage.Flush(Tap48Out);
  Lowpass192Stage.Flush(Tap192Out);
  // A tap whose rate equals the channel's was not fed in Process, so it takes a copy, which has to
  // wait until DecimOut is flushed.
  if (Plan.DecimFactor == Plan.Factor48) std::ranges::copy(DecimOut, Tap48Out.begin());
  if (Plan.DecimFactor == Plan.Factor192) {
    std::ranges::copy(DecimOut, Tap192Out.begin());
    std::ranges::fill(Tap48Out, Complex());
  }
}

}  // namespace noxa
