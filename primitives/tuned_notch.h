#pragma once

#include <vector>

#include "primitives/striped_block.h"

namespace noxa {

/// The filter y[n] = x[n] - x[n-1] + Pole y[n-1], moved from 0 Hz to any frequency.
///
/// Each stretch of a block is first filtered from rest. What its true starting state adds is a
/// decaying tone, which comes from a table; so rounding does not pile up, however narrow the notch.
class TunedNotch {
 public:
  /// Passes everything until it is tuned.
  explicit TunedNotch(const KernelSet& Kernels = FastestKernels());

  /// Pole lies from -1 to 1. The state runs on.
  void Tune(double CyclesPerSample, float Pole) noexcept;
  void Process(StripedBlock& Block) noexcept;

 private:
  const KernelSet* Kernels;
  float Pole = 1;
  std::vector<Complex> Tone;     // along a stretch and one sample beyond
  std::vector<Complex> Ringing;  // what a state of 1 adds along a stretch
  std::complex<double> StretchDecay;
  std::complex<double> State;
};

}  // namespace noxa
