// The loops behind the like-named functions of primitives/kernels.h.
#pragma once

#include "primitives/simd/complex_vector.h"

namespace noxa {
namespace {

[[gnu::flatten]] void Multiply(const Complex* A, const Complex* B, size_t Size, Complex* Out) {
  ForEachVector(Size, [&](size_t At, size_t Count) {
    Store(Load(A + At, Count) * Load(B + At, Count), Out + At, Count);
  });
}

[[gnu::flatten]] void Dot(const Complex* A, const Complex* B, size_t Size, Complex& Sum) {
  ComplexVec Sums{};
  ForEachVector(Size, [&](size_t At, size_t Count) {
    Sums = Sums + Load(A + At, Count) * Load(B + At, Count);
  });
  StoreLane({SumLanes<1>(Sums.Re), SumLanes<1>(Sums.Im)}, 0, Sum);
}

[[gnu::flatten]] void Magnitude(const Complex* In, size_t Size, float* Out) {
  ForEachVector(
      Size, [&](size_t At, size_t Count) { Store(Abs(Load(In + At, Count)), Out + At, Count); });
}

/// X (2^31 - 1), truncated and saturated, without a double. X 2^31 is exact, and taking X off it
/// changes its integer part only where it is an integer itself.
inline IntVec ToFullScale(Vec X) {
  const Vec Scaled = ((X >= -1) & (X < 1)) ? X * 0x1p31f : Vec{};
  const IntVec Whole = __builtin_convertvector(Scaled, IntVec);
  const IntVec TowardZero = (Scaled > 0) - (Scaled < 0);  // true is -1
  const IntVec Inside = __builtin_convertvector(Whole, Vec) == Scaled ? Whole + TowardZero : Whole;
  return X >= 1 ? IntVec{} + INT32_MAX : X < -1 ? IntVec{} + INT32_MIN : Inside;
}

[[gnu::flatten]] void ToAudioFrames(const Complex* In, size_t Size, AudioFrame* Out) {
  ForEachVector(2 * Size, [&](size_t At, size_t Count) {
    const IntVec Values = ToFullScale(Load(AsFloats(In) + At, Count));
    Store(Vec(Values), reinterpret_cast<float*>(Out) + At, Count);
  });
}

}  // namespace
}  // namespace noxa
