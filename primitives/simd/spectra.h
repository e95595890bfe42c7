// Transforms, and convolutions as products of spectra. Work holds Plan.Size samples.
#pragma once

#include "primitives/simd/fft.h"

namespace noxa {
namespace {

/// The bins of In, in order. In may be Out.
[[gnu::flatten]] void Transform(const FftTables& Plan, const Complex* In, RowData Work,
                                Complex* Out) {
  ForwardFft(
      Plan, [&](size_t Row) { return Load(In + Row * Lanes); }, AsVectors(Work),
      [&](size_t Row, const ComplexVec& Bins) { Store(Bins, Out + Row * Lanes); });
}

/// The bins of Head followed by Tail. HeadCount is a multiple of Lanes.
[[gnu::flatten]] void Analyse(const FftTables& Plan, const Complex* Head, size_t HeadCount,
                              const Complex* Tail, RowData Spectrum) {
  const auto Frame = [&](size_t Row) {
    const size_t At = Row * Lanes;
    return Load(At < HeadCount ? Head + At : Tail + (At - HeadCount));
  };
  ComplexVec* const Work = AsVectors(Spectrum);
  ForwardFft(Plan, Frame, Work, [&](size_t Row, const ComplexVec& Bins) { Work[Row] = Bins; });
}

/// Every Factor-th sample of the inverse transform of Gain Spectrum Response, which have Factor
/// times the plan's size: the product's aliases are added up, and only their sum is transformed.
[[gnu::flatten]] void Convolve(const FftTables& Plan, ConstRowData Spectrum, ConstRowData Response,
                               size_t Factor, float Gain, RowData Work, Complex* Out) {
  const size_t RowCount = Plan.Size / Lanes;
  const auto Product = [&](size_t Row) {
    return AsVectors(Spectrum)[Row] * AsVectors(Response)[Row];
  };
  const auto Folded = [&](size_t Row) {
    ComplexVec Sum = Product(Row);
    for (size_t Alias = 1; Alias < Factor; ++Alias) Sum = Sum + Product(Row + Alias * RowCount);
    return Gain * Sum;
  };
  InverseFft(Plan, Folded, AsVectors(Work), Out);
}

/// The inverse transform of Spectrum[k] Direct[k] + conj(Spectrum[-k]) Mirrored[k]: one filter on a
/// signal plus another on its conjugate.
[[gnu::flatten]] void ConvolvePairs(const FftTables& Plan, ConstRowData Spectrum,
                                    ConstRowData Direct, ConstRowData Mirrored, RowData Work,
                                    Complex* Out) {
  const size_t RowCount = Plan.Size / Lanes;
  const ComplexVec* const Bins = AsVectors(Spectrum);
  const auto Product = [&](size_t Row) {
    const ComplexVec &Low = Bins[RowCount - Row - 1], &High = Bins[Row == 0 ? 0 : RowCount - Row];
    const auto Backwards = [](size_t N) { return Lanes - N; };
    const ComplexVec Mirror = {Shuffle(Low.Re, High.Re, Backwards),
                               Shuffle(Low.Im, High.Im, Backwards)};
    return Bins[Row] * AsVectors(Direct)[Row] + Conj(Mirror) * AsVectors(Mirrored)[Row];
  };
  InverseFft(Plan, Product, AsVectors(Work), Out);
}

}  // namespace
}  // namespace noxa
