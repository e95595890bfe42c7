// The mixer and the binomial half-band stages, on a striped block.
//
// Each lane must start with the delay lines that the lane below ends with. Those depend only on the
// last few rows, so these are run beforehand, and the delay lines then move up by a lane.
#pragma once

#include "primitives/simd/complex_vector.h"

namespace noxa {
namespace {

/// The taps 1, 7, 21, 35, 35, 21, 7, 1 in transposed form. I and Q take turns, so that a stage fits
/// the eight registers of a 32-bit processor.
struct HalfBand {
  static constexpr float Gain = 128;

  /// Makes Count rows of Input(0), Input(1) ... which may come from Out.
  void Run(auto Input, size_t Count, ComplexVec* Out) {
    RunPart<&ComplexVec::Re>(Input, Count, Out);
    RunPart<&ComplexVec::Im>(Input, Count, Out);
  }

  template <Vec ComplexVec::*Part>
  void RunPart(auto Input, size_t Count, ComplexVec* Out) {
    Vec Sum[4];
    Unrolled<4>([&](size_t N) { Sum[N] = Sums[N].*Part; });
    for (size_t N = 0; N < Count; ++N) {
      const Vec Even = Input(2 * N).*Part, Odd = Input(2 * N + 1).*Part;
      Out[N].*Part = Sum[0] + Even;
      Sum[0] = Sum[1] + 21 * Even + 7 * Odd;
      Sum[1] = Sum[2] + 35 * (Even + Odd);
      Sum[2] = Sum[3] + 7 * Even + 21 * Odd;
      Sum[3] = Odd;
    }
    Unrolled<4>([&](size_t N) { Sums[N].*Part = Sum[N]; });
  }

  ComplexVec Sums[4];
};

/// Stages in series, run on chunks that stay in the nearest cache. To save products, a lane's
/// signal gets its phasor and loses the stages' gain only on leaving for an output or a delay line.
template <size_t Stages>
class Cascade {
 public:
  Cascade(const ComplexVec& Phasors, HalfBandDelayLine* DelayLines)
      : Phasors(Phasors), DelayLines(DelayLines) {}

  /// Decimates Phasors Input(0), Phasors Input(1) ... which may come from Out.
  [[gnu::flatten, gnu::noinline]] void Run(auto Input, size_t RowCount, ComplexVec* Out) {
    const size_t Outputs = RowCount >> Stages;
    StartLanes(Input, Outputs);

    const ComplexVec Factor = 1 / GainUpTo(Stages - 1) * Phasors;
    for (size_t First = 0; First < Outputs; First += ChunkOutputs) {
      const size_t Count = Min(Outputs - First, ChunkOutputs);
      RunChunk(Input, First, Count);
      for (size_t N = 0; N < Count; ++N) Out[First + N] = Chunk[N] * Factor;
    }

    ForEachSum([&](const ComplexVec& Sum, Complex& Stored, float Gain) {
      StoreLane(1 / Gain * (Sum * Phasors), Lanes - 1, Stored);
    });
  }

 private:
  static constexpr size_t ChunkRows = 1536 / Lanes, ChunkOutputs = ChunkRows >> Stages;
  static constexpr size_t Memory = 8 - (8 >> Stages);  // the outputs it takes to forget the past

  static constexpr float GainUpTo(size_t Index) {
    return Index == 0 ? HalfBand::Gain : HalfBand::Gain * GainUpTo(Index - 1);
  }

  /// A stretch shorter than the memory also depends on the one before it, which takes more rounds.
  void StartLanes(auto Input, size_t Outputs) {
    const size_t Tail = Min(Outputs, Memory);
    for (size_t Seen = 0; Seen < Memory; Seen += Tail) {
      RunChunk(Input, Outputs - Tail, Tail);
      ForEachSum([&](ComplexVec& Sum, const Complex& Stored, float Gain) {
        Sum = ShiftUp(Gain * Broadcast(Stored), Sum * Phasors) * Conj(Phasors);
      });
    }
  }

  /// Leaves Count outputs, from First on, in Chunk.
  void RunChunk(auto Input, size_t First, size_t Count) {
    size_t Rows = Count << (Stages - 1);
    Stage[0].Run([=](size_t N) { return Input((First << Stages) + N); }, Rows, Chunk);
    for (size_t Index = 1; Index < Stages; ++Index) {
      Stage[Index].Run([this](size_t N) { return Chunk[N]; }, Rows /= 2, Chunk);
    }
  }

  /// Calls Visit(Sum, Stored, Gain) for each sum and its place in the delay lines.
  void ForEachSum(auto Visit) {
    Unrolled<4 * Stages>([&](size_t N) {
      Visit(Stage[N / 4].Sums[N % 4], DelayLines[N / 4].Sums[N % 4], GainUpTo(N / 4));
    });
  }

  ComplexVec Phasors;
  HalfBandDelayLine* DelayLines;
  HalfBand Stage[Stages] = {};
  ComplexVec Chunk[ChunkRows / 2];
};

/// Multiplies row n of lane k by Tone[n] Phasors[k], then runs up to MaxFusedStages stages.
void MixAndHalve(ConstRowData In, size_t RowCount, const Complex* Tone, const Complex* Phasors,
                 size_t Stages, HalfBandDelayLine* DelayLines, RowData Signal) {
  const auto Mixed = [=](size_t Row) { return AsVectors(In)[Row] * Broadcast(Tone[Row]); };
  const ComplexVec Starts = Load(Phasors);
  ComplexVec* const Out = AsVectors(Signal);
  switch (Stages) {
    case 1:
      return Cascade<1>(Starts, DelayLines).Run(Mixed, RowCount, Out);
    case 2:
      return Cascade<2>(Starts, DelayLines).Run(Mixed, RowCount, Out);
    case MaxFusedStages:
      return Cascade<MaxFusedStages>(Starts, DelayLines).Run(Mixed, RowCount, Out);
    default:
      for (size_t Row = 0; Row < RowCount; ++Row) Out[Row] = Mixed(Row) * Starts;
  }
}

/// One stage, in place, on an even number of rows.
void Halve(RowData Signal, size_t RowCount, HalfBandDelayLine& DelayLine) {
  const auto Input = [=](size_t Row) { return AsVectors(Signal)[Row]; };
  Cascade<1>({Broadcast(1.0f), Vec{}}, &DelayLine).Run(Input, RowCount, AsVectors(Signal));
}

}  // namespace
}  // namespace noxa
