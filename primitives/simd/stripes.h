// Into and out of the layout of primitives/striped_block.h. A square of Lanes vectors, one from
// each stretch, transposes into Lanes / 2 rows, and that also parts I from Q.
#pragma once

#include "primitives/simd/complex_vector.h"

namespace noxa {
namespace {

constexpr size_t RowsPerSquare = Lanes / 2;

/// RowCount is a multiple of RowsPerSquare.
[[gnu::flatten]] void Stripe(const Complex* In, size_t RowCount, RowData Out) {
  for (size_t Row = 0; Row < RowCount; Row += RowsPerSquare) {
    Vec Square[Lanes];
    Unrolled<Lanes>(
        [&](size_t Lane) { Square[Lane] = Load(AsFloats(In + Lane * RowCount + Row)); });
    Transpose(Square);
    Unrolled<Lanes>([&](size_t N) { Store(Square[N], Out + (2 * Row + N) * Lanes); });
  }
}

[[gnu::flatten]] void Unstripe(ConstRowData In, size_t RowCount, Complex* Out) {
  size_t Row = 0;
  for (; Row + RowsPerSquare <= RowCount; Row += RowsPerSquare) {
    Vec Square[Lanes];
    Unrolled<Lanes>([&](size_t N) { Square[N] = Load(In + (2 * Row + N) * Lanes); });
    Transpose(Square);
    Unrolled<Lanes>(
        [&](size_t Lane) { Store(Square[Lane], AsFloats(Out + Lane * RowCount + Row)); });
  }
  for (; Row < RowCount; ++Row) {
    for (size_t Lane = 0; Lane < Lanes; ++Lane) {
      StoreLane(AsVectors(In)[Row], Lane, Out[Lane * RowCount + Row]);
    }
  }
}

}  // namespace
}  // namespace noxa
