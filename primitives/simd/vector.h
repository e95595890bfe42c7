// The vector of floats that every kernel is written over. Its operators work lane by lane, a scalar
// operand stands for all lanes, and `Test ? A : B` chooses in each lane.
#pragma once

#include <cstring>
#include <utility>

#include "primitives/kernel_set.h"

namespace noxa {
namespace {

#if defined(__AVX512F__)
constexpr size_t Lanes = 16;
#elif defined(__AVX2__)
constexpr size_t Lanes = 8;
#else
constexpr size_t Lanes = 4;
#endif

using Vec = float __attribute__((vector_size(4 * Lanes)));
using IntVec = int32_t __attribute__((vector_size(4 * Lanes)));
typedef float UnalignedVec __attribute__((vector_size(4 * Lanes), aligned(4), may_alias));

inline size_t Min(size_t A, size_t B) { return A < B ? A : B; }

inline Vec Broadcast(float Value) { return Value - Vec{}; }

/// From anywhere in memory. Lanes beyond Count are 0.
inline Vec Load(const float* From, size_t Count = Lanes) {
  if (Count == Lanes) return *reinterpret_cast<const UnalignedVec*>(From);
  Vec Value{};
  std::memcpy(&Value, From, Count * sizeof(float));
  return Value;
}

inline void Store(Vec Value, float* To, size_t Count = Lanes) {
  if (Count == Lanes) {
    *reinterpret_cast<UnalignedVec*>(To) = Value;
  } else {
    std::memcpy(To, &Value, Count * sizeof(float));
  }
}

/// Calls Body(At, Count) for each vector of a range; only the last Count can be below Lanes.
inline void ForEachVector(size_t Size, auto Body) {
  const size_t Whole = Size - Size % Lanes;
  for (size_t At = 0; At < Whole; At += Lanes) Body(At, Lanes);
  if (Whole < Size) Body(Whole, Size - Whole);
}

/// Calls Body(0) to Body(Count - 1) without a loop, so that small arrays can stay in registers.
template <size_t Count>
inline void Unrolled(auto Body) {
  [&]<size_t... N>(std::index_sequence<N...>) { (Body(N), ...); }
  (std::make_index_sequence<Count>());
}

/// Lane n is lane Choice(n) of A followed by B.
template <class Choice>
inline Vec Shuffle(Vec A, Vec B, Choice) {
  return [&]<size_t... N>(std::index_sequence<N...>) {
    return __builtin_shufflevector(A, B, Choice()(N)...);
  }
  (std::make_index_sequence<Lanes>());
}

/// Each lane takes the value of the one below it, and lane 0 that of the last lane of Before.
inline Vec ShiftUp(Vec Before, Vec Value) {
  return Shuffle(Before, Value, [](size_t N) { return N + Lanes - 1; });
}

/// Each lane takes the value of the one above it, and the last lane 0.
inline Vec ShiftDown(Vec Value) {
  return Shuffle(Value, Vec{}, [](size_t N) { return N + 1; });
}

/// Gives each lane the sum of all lanes that are a multiple of Period away from it.
template <size_t Period, size_t Distance = Lanes / 2>
inline Vec SumLanes(Vec Value) {
  if constexpr (Distance < Period) {
    return Value;
  } else {
    const Vec Partner = Shuffle(Value, Value, [](size_t N) { return N ^ Distance; });
    return SumLanes<Period, Distance / 2>(Value + Partner);
  }
}

/// Transposes a square of Lanes vectors. Groups of four lanes first change places whole, and are
/// then interleaved within themselves: each of those is one instruction everywhere.
template <size_t Distance = Lanes / 2>
inline void Transpose(Vec* Square) {
  Unrolled<Lanes>([&](size_t Row) {
    if (Row & Distance) return;
    const Vec A = Square[Row], B = Square[Row + Distance];
    if constexpr (Distance >= 4) {
      constexpr size_t ToB = Lanes - Distance;
      Square[Row] = Shuffle(A, B, [](size_t N) { return N & Distance ? N + ToB : N; });
      Square[Row + Distance] =
          Shuffle(A, B, [](size_t N) { return N & Distance ? N + Lanes : N + Distance; });
    } else {
      Square[Row] = Shuffle(A, B, [](size_t N) { return N - N % 4 + N / 2 % 2 + N % 2 * Lanes; });
      Square[Row + Distance] =
          Shuffle(A, B, [](size_t N) { return N - N % 4 + N / 2 % 2 + N % 2 * Lanes + 2; });
    }
  });
  if constexpr (Distance > 1) Transpose<Distance / 2>(Square);
}

inline Vec Abs(Vec Value) { return Vec(IntVec(Value) & INT32_MAX); }

inline Vec Sqrt(Vec Value) {
  Vec Root;
  for (size_t Lane = 0; Lane < Lanes; ++Lane) Root[Lane] = __builtin_sqrtf(Value[Lane]);
  return Root;
}

}  // namespace
}  // namespace noxa
