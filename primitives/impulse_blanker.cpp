/*
 * Finds running means stretch by stretch, joins them across the lanes and from block to block,
 * then blanks the impulses they reveal.
 */
#include "primitives/impulse_blanker.h"

namespace noxa {

// The decays are what Keep leaves of a mean after RowCount samples: 0.99 over 100 rows leaves
// about 0.366.
ImpulseBlanker::ImpulseBlanker(MeanWeights Magnitude, MeanWeights Sample, const KernelSet& Kernels)
    : Kernels(&Kernels),
      RowCount(StripedBlock::RowCount(Kernels)),
      Means{Magnitude, Sample, {}, {}},
      MagnitudeDecay(std::pow(double{Magnitude.Keep}, double(RowCount))),
      SampleDecay(std::pow(double{Sample.Keep}, double(RowCount))),
      Scratch(3 * Kernels.Lanes * (RowCount + 2 * BlankedNeighbours)) {}

void ImpulseBlanker::Process(StripedBlock& Block, float Threshold) noexcept {
  Kernels->MeansFromRest(Block.Data(), RowCount, Means);
  // Must come before BlankImpulses, which reads the means adjusted here.
  CarryAcrossStretches(std::span(Means.Magnitude, Kernels->Lanes), MagnitudeDecay, MeanMagnitude);
  CarryAcrossStretches(std::span(Means.Sample, Kernels->Lanes), SampleDecay, MeanSample);
  Kernels->BlankImpulses(Block.Data(), RowCount, Means, Threshold, Scratch.data());
}

}  // namespace noxa
