// The forward FFT, in two steps that both work on whole vectors.
//
// The first takes Lanes-point transforms of samples that lie Size / Lanes apart, and transposes the
// results, so that lane k holds all that bins k, k + Lanes, k + 2 Lanes ... depend on. The second
// is an ordinary in-place FFT down the rows, the same in every lane. The bins end up in order.
#pragma once

#include "primitives/simd/complex_vector.h"

namespace noxa {
namespace {

/// Value times exp(-j 2 pi Sixteenths / 16), for less than half a turn.
inline ComplexVec Turn(const ComplexVec& Value, size_t Sixteenths) {
  constexpr float Cos[] = {1, 0.92387953f, 0.70710678f, 0.38268343f, 0};
  const ComplexVec Turned = Sixteenths < 4 ? Value : ComplexVec{Value.Im, -Value.Re};
  const size_t Rest = Sixteenths % 4;
  if (Rest == 0) return Turned;
  return Turned * ComplexVec{Broadcast(Cos[Rest]), Broadcast(-Cos[4 - Rest])};
}

/// In each lane, the transform of Input(0), Input(Stride) ... of up to 16 points, in registers.
template <size_t Points, size_t First = 0, size_t Stride = 1>
inline void SmallDft(auto Input, ComplexVec* Bins) {
  if constexpr (Points == 1) {
    Bins[0] = Input(First);
  } else {
    constexpr size_t Half = Points / 2;
    SmallDft<Half, First, 2 * Stride>(Input, Bins);
    SmallDft<Half, First + Stride, 2 * Stride>(Input, Bins + Half);
    Unrolled<Half>([&](size_t K) {
      const ComplexVec Even = Bins[K], Odd = Turn(Bins[K + Half], K * 16 / Points);
      Bins[K] = Even + Odd;
      Bins[K + Half] = Even - Odd;
    });
  }
}

/// The first step, on the vectors Source(0), Source(1) ... Returns the twiddles that it left.
inline const Complex* SplitAmongLanes(const FftTables& Plan, auto Source, ComplexVec* Work) {
  const size_t Squares = Plan.Size / Lanes / Lanes;
  const Complex* Twiddles = Plan.Twiddles;
  const uint16_t* RowOrder = Plan.RowOrder;

  // A twiddle is the product of one for the place within the square and one for the square.
  ComplexVec Within[Lanes];
  for (size_t K = 0; K < Lanes; ++K, Twiddles += Lanes) Within[K] = Load(Twiddles);

  for (size_t Square = 0; Square < Squares; ++Square, Twiddles += Lanes, RowOrder += Lanes) {
    ComplexVec Bins[Lanes];
    SmallDft<Lanes>([&](size_t N) { return Source(Square + N * Squares); }, Bins);
    Vec Re[Lanes], Im[Lanes];
    Unrolled<Lanes>([&](size_t K) {
      const ComplexVec Bin = K == 0 ? Bins[K] : Bins[K] * (Within[K] * Broadcast(Twiddles[K]));
      Re[K] = Bin.Re;
      Im[K] = Bin.Im;
    });
    Transpose(Re);
    Transpose(Im);
    Unrolled<Lanes>([&](size_t N) { Work[RowOrder[N]] = {Re[N], Im[N]}; });
  }
  return Twiddles;
}

/// Joins each Radix neighbouring transforms of Length rows into one, and gives Sink(Row, Bins) the
/// results. Those of one row need no twiddles.
template <size_t Radix, bool Twiddled = true>
inline void JoinRows(const ComplexVec* Work, size_t RowCount, size_t Length,
                     const Complex* Twiddles, auto Sink) {
  for (size_t Start = 0; Start < RowCount; Start += Radix * Length) {
    for (size_t K = 0; K < Length; ++K) {
      const auto Input = [&](size_t N) {
        const ComplexVec& Bin = Work[Start + K + N * Length];
        return Twiddled && N > 0 ? Bin * Broadcast(Twiddles[K * Radix + N]) : Bin;
      };
      ComplexVec Bins[Radix];
      SmallDft<Radix>(Input, Bins);
      Unrolled<Radix>([&](size_t N) { Sink(Start + K + N * Length, Bins[N]); });
    }
  }
}

/// The second step but for its last pass. Returns the twiddles of that one.
[[gnu::flatten, gnu::noinline]] const Complex* JoinInPlace(const FftTables& Plan,
                                                           const Complex* Twiddles,
                                                           ComplexVec* Work) {
  const size_t RowCount = Plan.Size / Lanes;
  const auto InPlace = [Work](size_t Row, const ComplexVec& Bins) { Work[Row] = Bins; };
  if (Plan.FirstRadix == 2) JoinRows<2, false>(Work, RowCount, 1, nullptr, InPlace);
  if (Plan.FirstRadix == 4) JoinRows<4, false>(Work, RowCount, 1, nullptr, InPlace);
  if (Plan.FirstRadix == 8) JoinRows<8, false>(Work, RowCount, 1, nullptr, InPlace);
  for (size_t Length = Plan.FirstRadix; Length < RowCount / FftRadix; Length *= FftRadix) {
    JoinRows<FftRadix>(Work, RowCount, Length, Twiddles, InPlace);
    Twiddles += FftRadix * Length;
  }
  return Twiddles;
}

/// Transforms the vectors Source(0), Source(1) ... and gives Sink(Row, Bins) each vector of bins.
/// Whatever those two do costs no pass of its own. Sink may write to Work[Row].
inline void ForwardFft(const FftTables& Plan, auto Source, ComplexVec* Work, auto Sink) {
  const size_t RowCount = Plan.Size / Lanes;
  const Complex* Twiddles = JoinInPlace(Plan, SplitAmongLanes(Plan, Source, Work), Work);
  JoinRows<FftRadix>(Work, RowCount, RowCount / FftRadix, Twiddles, Sink);
}

/// Unscaled. It is the forward transform with the real and imaginary parts exchanged on both sides.
inline void InverseFft(const FftTables& Plan, auto Source, ComplexVec* Work, Complex* Out) {
  const auto Exchange = [](const ComplexVec& A) { return ComplexVec{A.Im, A.Re}; };
  ForwardFft(
      Plan, [&](size_t Row) { return Exchange(Source(Row)); }, Work,
      [&](size_t Row, const ComplexVec& Samples) { Store(Exchange(Samples), Out + Row * Lanes); });
}

}  // namespace
}  // namespace noxa
