#pragma once

#include <span>

#include "primitives/aligned_vector.h"
#include "primitives/kernel_set.h"

namespace noxa {

/// An input block cut into one stretch of time for each lane of a vector: row n holds sample n of
/// every stretch. A filter then runs down the rows as it would along single samples, on all
/// stretches at once and without a shuffle. A channel stripes a block once for all its stages.
class StripedBlock {
 public:
  /// Silence. Whatever processes the block must be made with the same kernels.
  explicit StripedBlock(const KernelSet& Kernels = FastestKernels()) : Kernels(&Kernels) {}

  void Assign(std::span<const Complex, InputBlockSamples> Samples) noexcept {
    Kernels->Stripe(Samples.data(), RowCount(*Kernels), Data());
  }
  void CopyTo(std::span<Complex, InputBlockSamples> Samples) const noexcept {
    Kernels->Unstripe(Data(), RowCount(*Kernels), Samples.data());
  }

  static size_t RowCount(const KernelSet& Kernels) { return InputBlockSamples / Kernels.Lanes; }
  RowData Data() { return Floats.data(); }
  ConstRowData Data() const { return Floats.data(); }

 private:
  const KernelSet* Kernels;
  AlignedVector<float> Floats = AlignedVector<float>(2 * InputBlockSamples);
};

/// Links the stretches of a first-order recursion, whose state shrinks by Decay over one stretch.
/// Each of States comes as its stretch ends when started from rest, and leaves as it truly starts.
/// Carried is the state between blocks; one that would turn insane stays as it was.
template <class State, class WideState, class Factor>
void CarryAcrossStretches(std::span<State> States, Factor Decay, WideState& Carried) {
  WideState Running = Carried;
  for (State& Stretch : States) {
    const WideState End = Decay * Running + WideState(Stretch);
    Stretch = State(Running);
    Running = End;
  }
  if (IsSane(State(Running))) Carried = Running;
}

}  // namespace noxa
