#pragma once

#include "primitives/striped_block.h"

namespace noxa {

/// Keeps running means of a stream's magnitude and of its samples, both from 0. A sample that
/// exceeds a multiple of the mean magnitude is an impulse. It and its BlankedNeighbours within the
/// block are replaced by the mean sample, with each part negated where their own is not positive.
class ImpulseBlanker {
 public:
  ImpulseBlanker(MeanWeights Magnitude, MeanWeights Sample,
                 const KernelSet& Kernels = FastestKernels());

  void Process(StripedBlock& Block, float Threshold) noexcept;

 private:
  const KernelSet* Kernels;
  size_t RowCount;
  StretchMeans Means;
  double MagnitudeDecay, SampleDecay;  // over a stretch
  double MeanMagnitude = 0;
  std::complex<double> MeanSample;
  AlignedVector<float> Scratch;
};

}  // namespace noxa
