/*
 * Complex arithmetic on whole vectors, one number to a lane. Interleaved samples pass through
 * Load, which separates the parts, and Store, which joins them again. Rows of a striped block
 * already have them apart, so AsVectors uses them in place.
 */
#pragma once

#include "primitives/simd/vector.h"

namespace noxa {
namespace {

/// Lanes complex numbers. With the parts apart, their arithmetic needs no shuffle.
struct ComplexVec {
  Vec Re, Im;
};

inline ComplexVec operator+(const ComplexVec& A, const ComplexVec& B) {
  return {A.Re + B.Re, A.Im + B.Im};
}
inline ComplexVec operator-(const ComplexVec& A, const ComplexVec& B) {
  return {A.Re - B.Re, A.Im - B.Im};
}
inline ComplexVec operator*(const ComplexVec& A, const ComplexVec& B) {
  return {A.Re * B.Re - A.Im * B.Im, A.Re * B.Im + A.Im * B.Re};
}
inline ComplexVec operator*(float Gain, const ComplexVec& A) { return {Gain * A.Re, Gain * A.Im}; }

inline ComplexVec Conj(const ComplexVec& A) { return {A.Re, -A.Im}; }
// The squares overflow once a part passes about 1.8e19, since nothing is scaled first.
inline Vec Abs(const ComplexVec& A) { return Sqrt(A.Re * A.Re + A.Im * A.Im); }

// Lane 0 gets the last lane of Before and each other lane its lower neighbour in A, so consecutive
// samples line up with their predecessors.
inline ComplexVec ShiftUp(const ComplexVec& Before, const ComplexVec& A) {
  return {ShiftUp(Before.Re, A.Re), ShiftUp(Before.Im, A.Im)};
}

// A row is Lanes real parts, then Lanes imaginary ones, aligned as ComplexVec needs.
inline ComplexVec* AsVectors(RowData Data) { return reinterpret_cast<ComplexVec*>(Data); }
inline const ComplexVec* AsVectors(ConstRowData Data) {
  return reinterpret_cast<const ComplexVec*>(Data);
}

// The standard lets a std::complex be accessed as two floats, real part first.
inline float* AsFloats(Complex* Data) { return reinterpret_cast<float*>(Data); }
inline const float* AsFloats(const Complex* Data) { return reinterpret_cast<const float*>(Data); }

inline ComplexVec Broadcast(const Complex& Value) {
  return {Broadcast(AsFloats(&Value)[0]), Broadcast(AsFloats(&Value)[1])};
}

inline void StoreLane(const ComplexVec& A, size_t Lane, Complex& To) {
  AsFloats(&To)[0] = A.Re[Lane];
  AsFloats(&To)[1] = A.Im[Lane];
}

/// From and to samples as they lie in memory, I beside Q.
inline ComplexVec Load(const Complex* From, size_t Count = Lanes) {
  // Count samples are 2 Count floats: Low takes up to Lanes of them and High the rest, which is
  // none up to half a vector. With 4 lanes, a Count of 3 splits into 4 and 2.
  const size_t Half = Min(2 * Count, Lanes);
  const Vec Low = Load(AsFloats(From), Half), High = Load(AsFloats(From) + Half, 2 * Count - Half);
  return {Shuffle(Low, High, [](size_t N) { return 2 * N; }),
          Shuffle(Low, High, [](size_t N) { return 2 * N + 1; })};
}

inline void Store(const ComplexVec& A, Complex* To, size_t Count = Lanes) {
  const size_t Half = Min(2 * Count, Lanes);
  // Indices from Lanes on select from A.Im. With 4 lanes, Low takes 0, 4, 1, 5 and High 2, 6, 3,
  // 7.
  const Vec Low = Shuffle(A.Re, A.Im, [](size_t N) { return N / 2 + N % 2 * Lanes; });
  const Vec High = Shuffle(A.Re, A.Im, [](size_t N) { return (N + Lanes) / 2 + N % 2 * Lanes; });
  Store(Low, AsFloats(To), Half);
  Store(High, AsFloats(To) + Half, 2 * Count - Half);
}

}  // namespace
}  // namespace noxa
