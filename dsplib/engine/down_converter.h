#pragma once

#include <span>

#include "dsplib/engine/rate_plan.h"
#include "primitives/fft_decimator.h"
#include "primitives/half_band_chain.h"

namespace noxa {

/// 64 ms of the tuned signal, at three rates.
struct Baseband {
  /// At the processing rate: the plan's NewSamples count.
  AlignedVector<Complex> FilterInput = AlignedVector<Complex>(InputBlockSamples);
  AlignedVector<Complex> Gather48k = AlignedVector<Complex>(AudioBlockFrames);
  AlignedVector<Complex> Gather192k = AlignedVector<Complex>(InputBlockSamples);
};

/// Moves a receiver's signal to 0 Hz and lowers its rate: binomial half-band stages do the bulk,
/// and a long low-pass the last halving. The same baseband is also tapped at 48 and 192 kHz.
class DownConverter {
 public:
  explicit DownConverter(const RatePlan& Plan);

  /// Shift is where the signal lies, as a fraction of the input rate. The phase runs on.
  void SetFrequency(double Shift) noexcept { HalfBandStages.SetFrequency(-Shift); }

  /// The delay lines run on, and so does the gathering unless the channel's rate has changed.
  void SetRatePlan(const RatePlan& NewPlan) noexcept;

  /// Drops the blocks gathered towards the next filter step.
  void RestartGather() noexcept;

  /// The baseband, if this block completed a filter step. Until the next block its buffers may be
  /// exchanged for others of their sizes.
  Baseband* Process(const StripedBlock& Block) noexcept;

 private:
  void RunLowpassStages() noexcept;

  RatePlan Plan;
  HalfBandChain HalfBandStages;
  FftDecimator LowpassStage;
  FftDecimator Lowpass192Stage;
  FftDecimator Lowpass48Stage;
  Baseband Step;
  size_t GatherCount = 0;    // input blocks since the last filter step
  size_t FilteredCount = 0;  // those of them that have been through the low-pass stages
};

}  // namespace noxa
