#pragma once

#include <array>
#include <optional>
#include <span>

#include "primitives/overlap_save.h"

namespace noxa {

/// Measures how far the carrier of SAM and ECSS lies from 0 Hz in the 48 kHz baseband.
class CarrierTracker {
 public:
  CarrierTracker();

  /// The filter that finds the carrier, as wide as that fraction of 48000 Hz.
  void BuildSamWideFilter(double Width);

  /// As in PllRecord.
  void SetPllParams(uint32_t FilterType, int32_t NarrowFilterBW, uint32_t Speed);

  /// Forgets the measurements so far, but not the signal.
  void ResetSam();

  /// How many Hz the tuning should rise. Nothing while the signal is not sane.
  std::optional<double> TrackSamCarrier(std::span<const Complex> Baseband, float Gain) noexcept;

 private:
  static constexpr size_t FilterTaps = 1024;

  struct LoopState {
    double SamFreqError = 0;    // Hz
    double SamPhaseSmooth = 0;  // radians
    double SamCorrection = 0;   // Hz
  };

  OverlapSave::Response DesignFilter(double Width);
  std::span<const Complex> FilterSamCarrier(std::span<const Complex> Baseband, float Gain) noexcept;
  double MeanPhase(std::span<const Complex> Carrier) noexcept;
  void SmoothCorrection(std::span<const Complex> Carrier) noexcept;

  bool Adaptive = true;
  double PllNarrowFilterBW = 200;  // Hz
  uint32_t PllSpeed = 0;

  bool SamNarrowSelect = false;
  LoopState Loop;
  Complex PrevCarrier;

  OverlapSave Frames{FilterTaps + AudioBlockFrames};
  OverlapSave::Response WideCarrierSpectrum;
  OverlapSave::Response NarrowCarrierSpectrum;
  std::array<Complex, FilterTaps> CarrierHistory{};
  std::array<Complex, FilterTaps + AudioBlockFrames> CarrierFrame{};
  std::array<float, AudioBlockFrames> Angles{};
};

}  // namespace noxa
