#pragma once

#include <span>
#include <vector>

#include "dsplib/engine/rate_plan.h"
#include "primitives/fir.h"
#include "primitives/oscillator.h"

namespace noxa {

/// Moves a receiver's signal to 0 Hz and lowers its rate: binomial half-band stages do the bulk,
/// and a long low-pass the last halving. The same baseband is also tapped at 48 and 192 kHz.
class DownConverter {
 public:
  explicit DownConverter(const RatePlan& Plan);

  /// Shift is where the signal lies, as a fraction of the input rate. The phase runs on.
  void SetFrequency(double Shift) noexcept { Mixer.SetFrequency(-Shift); }

  /// The delay lines run on.
  void SetRatePlan(const RatePlan& NewPlan) noexcept { Plan = NewPlan; }

  /// Writes the plan's DecimLength, Length48 and Length192 samples to the start of the outputs.
  void Process(std::span<const Complex, InputBlockSamples> Block, std::span<Complex> DecimOut,
               std::span<Complex> Tap48Out, std::span<Complex> Tap192Out) noexcept;

 private:
  RatePlan Plan;
  Oscillator Mixer;
  std::vector<FirDecimator> HalfBandStage;
  FirDecimator LowpassStage;
  FirDecimator Lowpass192Stage;
  FirDecimator Lowpass48Stage;
  std::vector<Complex> MixedBlock = std::vector<Complex>(InputBlockSamples);
};

}  // namespace noxa
