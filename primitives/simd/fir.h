// Filters that take one sum of products for each output.
#pragma once

#include "primitives/simd/complex_vector.h"

namespace noxa {
namespace {

/// The sum of Term(At) over whole vectors. Four partial sums hide how long an addition takes.
inline Vec SumVectors(size_t Size, auto Term) {
  Vec Sums[4] = {};
  size_t At = 0;
  for (; At + 4 * Lanes <= Size; At += 4 * Lanes) {
    Unrolled<4>([&](size_t N) { Sums[N] += Term(At + N * Lanes); });
  }
  for (; At + Lanes <= Size; At += Lanes) Sums[0] += Term(At);
  return (Sums[0] + Sums[1]) + (Sums[2] + Sums[3]);
}

/// Out[n] is the sum of the samples from Line[n Factor] on, each times its tap. Taps has each tap
/// twice, for I and Q, and Length, a multiple of Lanes, counts both.
[[gnu::flatten]] void Fir(const Complex* Line, const float* Taps, size_t Length, size_t Factor,
                          size_t Count, Complex* Out) {
  for (size_t N = 0; N < Count; ++N) {
    const float* Window = AsFloats(Line + N * Factor);
    const Vec Sum = SumLanes<2>(
        SumVectors(Length, [&](size_t At) { return Load(Window + At) * Load(Taps + At); }));
    AsFloats(Out + N)[0] = Sum[0];
    AsFloats(Out + N)[1] = Sum[1];
  }
}

/// Weights = Leak Weights + Update Window, and in the same pass their product with Next.
inline float Adapt(float* Weights, size_t Length, float Leak, float Update, const float* Window,
                   const float* Next) {
  const Vec Sums = SumVectors(Length, [&](size_t At) {
    const Vec Adapted = Leak * Load(Weights + At) + Update * Load(Window + At);
    Store(Adapted, Weights + At);
    return Adapted * Load(Next + At);
  });
  float Sum = SumLanes<1>(Sums)[0];
  for (size_t At = Length - Length % Lanes; At < Length; ++At) {
    Weights[At] = Leak * Weights[At] + Update * Window[At];
    Sum += Weights[At] * Next[At];
  }
  return Sum;
}

/// See primitives/kernels.h.
[[gnu::flatten]] void LeakyLms(const float* Line, const float* Wanted, size_t Count, float Leak,
                               float Step, float* Weights, size_t Length, float* Estimate) {
  float Sum = Adapt(Weights, Length, 1, 0, Line, Line);
  for (size_t N = 0; N < Count; ++N) {
    Estimate[N] = Sum;
    const float* Next = N + 1 < Count ? Line + N + 1 : Line;  // the last sum is not used
    Sum = Adapt(Weights, Length, Leak, 2 * Step * (Wanted[N] - Sum), Line + N, Next);
  }
}

}  // namespace
}  // namespace noxa
