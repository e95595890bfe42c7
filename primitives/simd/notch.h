// The two passes of primitives/tuned_notch.h over a striped block.
#pragma once

#include "primitives/simd/complex_vector.h"

namespace noxa {
namespace {

/// Filters each stretch as if its state were 0 at the start, and gives the state at its end. Tone
/// moves the notch to 0 Hz, where the pole is real and so is not bent by rounding.
[[gnu::flatten]] void NotchFromRest(RowData Signal, size_t RowCount, const Complex* Tone,
                                    float Pole, Complex* States) {
  ComplexVec State{};
  for (size_t Row = 0; Row < RowCount; ++Row) {
    const ComplexVec Sample = AsVectors(Signal)[Row], Shift = Broadcast(Tone[Row]);
    AsVectors(Signal)[Row] = Sample + State * Conj(Shift);
    State = Pole * State + (Pole - 1) * (Sample * Shift);
  }
  Store(State * Conj(Broadcast(Tone[RowCount])), States);
}

/// Adds Ringing[n] States[k] to row n of lane k.
[[gnu::flatten]] void AddRinging(RowData Signal, size_t RowCount, const Complex* Ringing,
                                 const Complex* States) {
  const ComplexVec Starts = Load(States);
  for (size_t Row = 0; Row < RowCount; ++Row) {
    AsVectors(Signal)[Row] = AsVectors(Signal)[Row] + Starts * Broadcast(Ringing[Row]);
  }
}

}  // namespace
}  // namespace noxa
