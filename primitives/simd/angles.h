// The loops behind the like-named functions of primitives/kernels.h.
#pragma once

#include <numbers>

#include "primitives/simd/complex_vector.h"

namespace noxa {
namespace {

/// For 0 to 1, within 2e-8: Abramowitz and Stegun, formula 4.4.49.
inline Vec Arctan(Vec X) {
  constexpr float Terms[] = {0.0028662257f, -0.0161657367f, 0.0429096138f, -0.0752896400f,
                             0.1065626393f, -0.1420889944f, 0.1999355085f, -0.3333314528f};
  const Vec Square = X * X;
  Vec Sum = Broadcast(Terms[0]);
  Unrolled<7>([&](size_t N) { Sum = Sum * Square + Terms[N + 1]; });
  return X + X * Square * Sum;
}

/// The angle within the first octant, mirrored into the right one.
inline Vec Arg(const ComplexVec& Z) {
  constexpr float Pi = std::numbers::pi_v<float>;
  const Vec X = Abs(Z.Re), Y = Abs(Z.Im);
  const Vec Small = X < Y ? X : Y, Large = X < Y ? Y : X;
  Vec Angle = Arctan(Small / (Large == 0 ? Broadcast(1.0f) : Large));
  Angle = X < Y ? Pi / 2 - Angle : Angle;
  Angle = Z.Re < 0 ? Pi - Angle : Angle;
  return Z.Im < 0 ? -Angle : Angle;
}

[[gnu::flatten]] void Argument(const Complex* In, size_t Size, float* Out) {
  ForEachVector(
      Size, [&](size_t At, size_t Count) { Store(Arg(Load(In + At, Count)), Out + At, Count); });
}

[[gnu::flatten]] void PhaseSteps(const Complex* In, size_t Size, const Complex& Previous,
                                 float Scale, float* Out) {
  ComplexVec Before = Broadcast(Previous);
  ForEachVector(Size, [&](size_t At, size_t Count) {
    const ComplexVec Now = Load(In + At, Count);
    Store(Scale * Arg(Now * Conj(ShiftUp(Before, Now))), Out + At, Count);
    Before = Now;
  });
}

}  // namespace
}  // namespace noxa
