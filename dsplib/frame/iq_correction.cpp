/*
 * The setters write Pending under a mutex. A processing pass copies it to Active when the mutex is
 * free, so the sample loops run without holding the lock. ConvertIqStreams leaves its result in
 * the first stream and may overwrite the second on the way.
 */
#include "dsplib/frame/iq_correction.h"

#include <functional>

namespace noxa {

std::optional<Complex> ComputeKcorr(double Gain, double Phase) {
  constexpr double Largest = std::numeric_limits<float>::max();
  // The clamp keeps the narrowing to float in range and lets a NaN through to the test below. A
  // Gain of -1 gives 0, which has no reciprocal.
  const auto Alpha = float(std::clamp((Gain + 1) / 2, -Largest, Largest));
  if (Alpha == 0 || std::isnan(Alpha) || !std::isfinite(Phase)) return std::nullopt;
  return Complex(double{1 / Alpha} * std::polar(1.0, -Phase));
}

void IqCorrection::Reset() {
  const auto Lock = LockSettings();
  Pending = {};
}

void IqCorrection::SetMode(const IqModeRecord& Record) {
  const auto Lock = LockSettings();
  Pending.Mode = Record.Mode;
  Pending.IqCorrOn = Record.IqCorrOn != 0;
}

void IqCorrection::SetKcorr(Complex Factor) {
  const auto Lock = LockSettings();
  Pending.Kcorr = Factor;
}

void IqCorrection::TakeOverIqSettings() {
  const std::unique_lock Lock(IqSettingsUpdating, std::try_to_lock);
  if (Lock) Active = Pending;
}

void IqCorrection::ConvertIqStreams(std::span<Complex> A, std::span<Complex> B) {
  TakeOverIqSettings();
  if (Active.IqCorrOn) {
    for (Complex& Sample : B) Sample *= Active.Kcorr;
  }
  switch (Active.Mode) {
    case IqModeAPlusB:
      std::ranges::transform(A, B, A.begin(), std::plus());
      break;
    case IqModeAMinusB:
      std::ranges::transform(A, B, A.begin(), std::minus());
      break;
    case IqModeBMinusA:
      // The difference forms in B, then falls through to the copy into A.
      std::ranges::transform(B, A, B.begin(), std::minus());
      [[fallthrough]];
    case IqModeB:
      std::ranges::copy(B, A.begin());
      break;
  }
}

}  // namespace noxa
