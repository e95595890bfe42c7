// The mixer and the binomial half-band stages, on a striped block.
//
// Each lane must start with the delay lines that the lane below ends with. Those depend only on the
// last few rows, so these are run beforehand, and the delay lines then move up by a lane.
#pragma once

#include "primitives/simd/complex_vector.h"

namespace noxa {
namespace {

/// The taps 1, 7, 21, 35, 35, 21, 7, 1 in transposed form, which needs the fewest registers.
struct HalfBand {
  static constexpr float Gain = 128;

  ComplexVec Step(const ComplexVec& Even, const ComplexVec& Odd) {
    const ComplexVec Out = Sums[0] + Even;
    Sums[0] = Sums[1] + 21 * Even + 7 * Odd;
    Sums[1] = Sums[2] + 35 * (Even + Odd);
    Sums[2] = Sums[3] + 7 * Even + 21 * Odd;
    Sums[3] = Odd;
    return Out;
  }

  ComplexVec Sums[4];
};

/// Stages in series, with no store between them. To save products, a lane's signal lacks its phasor
/// and the division by Gain until it leaves for the output or for a delay line.
template <size_t Stages>
struct Cascade {
  /// How many outputs it takes to forget the past.
  static constexpr size_t Memory = 8 - (8 >> Stages);
  static constexpr float Gain = HalfBand::Gain * Cascade<Stages - 1>::Gain;

  ComplexVec Output(auto Input, size_t N) {
    const ComplexVec Even = Earlier.Output(Input, 2 * N);
    return Last.Step(Even, Earlier.Output(Input, 2 * N + 1));
  }

  /// Calls Visit(Sum, Stored, Gain) for each sum and its place in the delay lines.
  void ForEachSum(HalfBandDelayLine* DelayLines, auto Visit) {
    Earlier.ForEachSum(DelayLines, Visit);
    Unrolled<4>([&](size_t N) { Visit(Last.Sums[N], DelayLines[Stages - 1].Sums[N], Gain); });
  }

  Cascade<Stages - 1> Earlier;
  HalfBand Last;
};

template <>
struct Cascade<0> {
  static constexpr size_t Memory = 0;
  static constexpr float Gain = 1;

  ComplexVec Output(auto Input, size_t N) { return Input(N); }
  void ForEachSum(HalfBandDelayLine*, auto) {}
};

/// Decimates the rows Phasors Input(0), Phasors Input(1) ... Out may be where those come from.
template <size_t Stages>
[[gnu::flatten, gnu::noinline]] void RunCascade(auto Input, size_t RowCount,
                                                const ComplexVec& Phasors,
                                                HalfBandDelayLine* DelayLines, ComplexVec* Out) {
  Cascade<Stages> Chain{};
  const size_t Outputs = RowCount >> Stages;

  // A stretch shorter than the memory also depends on the one before it, which takes more rounds.
  const size_t Tail = Outputs < Chain.Memory ? Outputs : Chain.Memory;
  for (size_t Seen = 0; Seen < Chain.Memory; Seen += Tail) {
    for (size_t N = Outputs - Tail; N < Outputs; ++N) Chain.Output(Input, N);
    Chain.ForEachSum(DelayLines, [&](ComplexVec& Sum, const Complex& Stored, float Gain) {
      Sum = ShiftUp(Gain * Broadcast(Stored), Sum * Phasors) * Conj(Phasors);
    });
  }

  const ComplexVec Factor = 1 / Chain.Gain * Phasors;
  for (size_t N = 0; N < Outputs; ++N) Out[N] = Chain.Output(Input, N) * Factor;

  Chain.ForEachSum(DelayLines, [&](const ComplexVec& Sum, Complex& Stored, float Gain) {
    StoreLane(1 / Gain * (Sum * Phasors), Lanes - 1, Stored);
  });
}

/// Multiplies row n of lane k by Tone[n] Phasors[k], then runs up to MaxFusedStages stages.
void MixAndHalve(ConstRowData In, size_t RowCount, const Complex* Tone, const Complex* Phasors,
                 size_t Stages, HalfBandDelayLine* DelayLines, RowData Out) {
  const auto Mixed = [=](size_t Row) { return AsVectors(In)[Row] * Broadcast(Tone[Row]); };
  const ComplexVec Starts = Load(Phasors);
  if (Stages == 0) RunCascade<0>(Mixed, RowCount, Starts, DelayLines, AsVectors(Out));
  if (Stages == 1) RunCascade<1>(Mixed, RowCount, Starts, DelayLines, AsVectors(Out));
  if (Stages == 2) RunCascade<2>(Mixed, RowCount, Starts, DelayLines, AsVectors(Out));
  if (Stages == 3) RunCascade<3>(Mixed, RowCount, Starts, DelayLines, AsVectors(Out));
}

/// One stage, in place, on an even number of rows.
void Halve(RowData Signal, size_t RowCount, HalfBandDelayLine& DelayLine) {
  const auto Input = [=](size_t Row) { return AsVectors(Signal)[Row]; };
  RunCascade<1>(Input, RowCount, {Broadcast(1.0f), Vec{}}, &DelayLine, AsVectors(Signal));
}

}  // namespace
}  // namespace noxa
