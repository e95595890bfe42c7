/*
 * Measures once a block how far the carrier lies from 0 Hz. The baseband goes through a wide or a
 * narrow filter around 0 Hz, and the phase steps between the filtered samples, scaled to Hz, are
 * smoothed into a correction. That correction also chooses the filter for the next block, so the
 * loop state and the filter choice must last from block to block.
 */
#include "dsplib/engine/carrier_tracker.h"

#include <numbers>
#include <numeric>

#include "primitives/filter_design.h"
#include "primitives/kernels.h"

namespace noxa {
namespace {

constexpr double InitialWideFilterHz = 10000;
constexpr float HzPerRadian = float(AudioRate / (2 * std::numbers::pi));
constexpr float MaxErrorHz = AudioRate / 4;  // a quarter turn a sample
constexpr double MaxPhaseTerm = 0.1;
constexpr double LockedBelowHz = 1;
constexpr double NearBelowHz = 20;

/// One step of a running mean over about Length samples.
template <int Length>
double Average(double Mean, double Value) {
  return Mean * (1 - 1.0 / Length) + Value * (1.0 / Length);
}

}  // namespace

// The designs use Frames and PllNarrowFilterBW, which must therefore stay declared before the two
// spectra.
CarrierTracker::CarrierTracker()
    : WideCarrierSpectrum(DesignFilter(InitialWideFilterHz / AudioRate)),
      NarrowCarrierSpectrum(DesignFilter(PllNarrowFilterBW / AudioRate)) {}

OverlapSave::Response CarrierTracker::DesignFilter(double Width) {
  return Frames.Design(ComplexBandPass(FilterTaps, Width, 0));
}

void CarrierTracker::BuildSamWideFilter(double Width) { WideCarrierSpectrum = DesignFilter(Width); }

void CarrierTracker::SetPllParams(uint32_t FilterType, int32_t NarrowFilterBW, uint32_t Speed) {
  NarrowCarrierSpectrum = DesignFilter(double(NarrowFilterBW) / AudioRate);
  PllNarrowFilterBW = NarrowFilterBW;
  PllSpeed = Speed;
  Adaptive = FilterType != 0;
  if (!Adaptive) SamNarrowSelect = true;
}

void CarrierTracker::ResetSam() {
  Loop = {};
  SamNarrowSelect = !Adaptive;
}

std::optional<double> CarrierTracker::TrackSamCarrier(std::span<const Complex> Baseband,
                                                      float Gain) noexcept {
  const std::span<const Complex> Carrier = FilterSamCarrier(Baseband, Gain);
  // What is measured on garbage could move the tuning so far that the station is lost for good.
  if (!std::ranges::all_of(Carrier, [](Complex Value) { return IsSane(Value); })) return {};

  SmoothCorrection(Carrier);
  // With a width of 200 Hz the narrow filter takes over below 50 Hz of correction. It does so from
  // the next block on, as this one is already filtered.
  if (Adaptive) SamNarrowSelect = std::abs(Loop.SamCorrection) < PllNarrowFilterBW / 4;

  const bool Slow = !Adaptive || std::abs(Loop.SamFreqError) < LockedBelowHz;
  // Near lock, or with the filter fixed to narrow, the speed setting damps the step: 0.5 Hz
  // becomes 0.05 at speed 1 and 0.025 above that. Otherwise the correction is returned whole.
  const double NcoCorrDen = !Slow || PllSpeed == 0 ? 1 : PllSpeed == 1 ? 10 : 20;
  return Loop.SamCorrection / NcoCorrDen;
}

std::span<const Complex> CarrierTracker::FilterSamCarrier(std::span<const Complex> Baseband,
                                                          float Gain) noexcept {
  Frames.OverlapInput(Baseband, CarrierHistory);
  Frames.FftFilter(SamNarrowSelect ? NarrowCarrierSpectrum : WideCarrierSpectrum, Gain,
                   CarrierFrame);
  // The first FilterTaps outputs belong to the overlap and are spoilt by the wrap-around of the
  // FFT.
  return std::span(CarrierFrame).subspan(FilterTaps);
}

double CarrierTracker::MeanPhase(std::span<const Complex> Carrier) noexcept {
  Argument(Carrier, Angles);
  return std::accumulate(Angles.begin(), Angles.end(), 0.0) / AudioBlockFrames;
}

void CarrierTracker::SmoothCorrection(std::span<const Complex> Carrier) noexcept {
  // Taken before the phase steps, because MeanPhase writes its angles into the same buffer.
  const double SamPhaseMean = MeanPhase(Carrier);
  PhaseSteps(Carrier, PrevCarrier, HzPerRadian, Angles);

  auto [Error, Phase, Correction] = Loop;
  for (const float StepHz : Angles) {
    Error = Average<1000>(Error, std::clamp(StepHz, -MaxErrorHz, MaxErrorHz));
    Phase = Average<20>(Phase, SamPhaseMean);
    // The limit keeps the phase to a nudge of 0.1 Hz, so that the frequency error leads.
    const double Total = Error + std::clamp(Phase, -MaxPhaseTerm, MaxPhaseTerm);
    // The smaller the error, the longer the average: some 500 samples below 1 Hz, 100 below 20 Hz
    // and 2 beyond. A distant carrier is caught fast, and a near one is held steady.
    if (!Adaptive || std::abs(Error) < LockedBelowHz) {
      Correction = Average<500>(Correction, Total);
    } else if (std::abs(Error) < NearBelowHz) {
      Correction = Average<100>(Correction, Total);
    } else {
      Correction = Average<2>(Correction, Total);
    }
  }
  Loop = {Error, Phase, Correction};
}

}  // namespace noxa
