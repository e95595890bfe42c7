// The passes of primitives/impulse_blanker.h over a striped block.
#pragma once

#include "primitives/simd/complex_vector.h"

namespace noxa {
namespace {

struct RunningMeans {
  /// Returns the sample's magnitude.
  Vec Update(const ComplexVec& Next) {
    const Vec NextMagnitude = Abs(Next);
    Magnitude = MagnitudeWeights.Keep * Magnitude + MagnitudeWeights.Take * NextMagnitude;
    Sample = SampleWeights.Keep * Sample + SampleWeights.Take * Next;
    return NextMagnitude;
  }

  MeanWeights MagnitudeWeights, SampleWeights;
  Vec Magnitude{};
  ComplexVec Sample{};
};

/// Which samples of a row are impulses, and the mean sample at that time.
struct Finding {
  Vec Impulse;  // 1 or 0
  ComplexVec Mean;
};

/// The means at the end of each stretch, as if they were 0 at its start.
[[gnu::flatten]] void MeansFromRest(ConstRowData Signal, size_t RowCount, StretchMeans& Ends) {
  RunningMeans Means{Ends.MagnitudeWeights, Ends.SampleWeights};
  for (size_t Row = 0; Row < RowCount; ++Row) Means.Update(AsVectors(Signal)[Row]);
  Store(Means.Magnitude, Ends.Magnitude);
  Store(Means.Sample, Ends.Sample);
}

/// Fills Found from row -BlankedNeighbours to as many rows beyond the last. Those outside are the
/// neighbouring stretches', and hold no impulse beyond the ends of the block.
inline void FindImpulses(const ComplexVec* Signal, size_t RowCount, const StretchMeans& Starts,
                         float Threshold, Finding* Found) {
  RunningMeans Means{Starts.MagnitudeWeights, Starts.SampleWeights, Load(Starts.Magnitude),
                     Load(Starts.Sample)};
  for (size_t Row = 0; Row < RowCount; ++Row) {
    const Vec Magnitude = Means.Update(Signal[Row]);
    Found[Row] = {Magnitude > Threshold * Means.Magnitude ? Broadcast(1.0f) : Vec{}, Means.Sample};
  }
  for (size_t N = 0; N < BlankedNeighbours; ++N) {
    const Finding &First = Found[N], &Last = Found[RowCount - 1 - N];
    *(Found - 1 - N) = {ShiftUp(Vec{}, Last.Impulse), ShiftUp(ComplexVec{}, Last.Mean)};
    Found[RowCount + N] = {ShiftDown(First.Impulse),
                           {ShiftDown(First.Mean.Re), ShiftDown(First.Mean.Im)}};
  }
}

/// Starts has the means at the start of each stretch. Scratch is aligned, and holds three vectors
/// for each row and for BlankedNeighbours more on either side.
[[gnu::flatten]] void BlankImpulses(RowData Signal, size_t RowCount, const StretchMeans& Starts,
                                    float Threshold, float* Scratch) {
  Finding* const Found = reinterpret_cast<Finding*>(Scratch);
  FindImpulses(AsVectors(Signal), RowCount, Starts, Threshold, Found + BlankedNeighbours);

  // The findings run ahead of the samples, and the latest impulse within reach decides.
  constexpr size_t Reach = 2 * BlankedNeighbours;
  Vec Remaining{};
  ComplexVec Mean{};
  for (size_t Ahead = 0; Ahead < RowCount + Reach; ++Ahead) {
    const IntVec Impulse = Found[Ahead].Impulse > 0;
    Remaining = Impulse ? Broadcast(float{Reach + 1}) : Remaining - 1;
    Mean = {Impulse ? Found[Ahead].Mean.Re : Mean.Re, Impulse ? Found[Ahead].Mean.Im : Mean.Im};
    if (Ahead < Reach) continue;

    const auto Blank = [&](Vec Part, Vec PartMean) {
      return Remaining > 0 ? (Part > 0 ? PartMean : -PartMean) : Part;
    };
    ComplexVec& Sample = AsVectors(Signal)[Ahead - Reach];
    Sample = {Blank(Sample.Re, Mean.Re), Blank(Sample.Im, Mean.Im)};
  }
}

}  // namespace
}  // namespace noxa
