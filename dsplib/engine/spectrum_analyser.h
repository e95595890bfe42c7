#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "noxa/dsplib/spectrum.h"
#include "primitives/fft.h"

namespace noxa {

/// The signal to analyse, oldest first.
struct SpectrumSignal {
  static constexpr size_t ShortSamples = 2048;

  std::array<Complex, SpectrumBins> Samples{};
  bool Short = false;  // only the first ShortSamples count
};

/// Turns a signal into levels in dB. Bin k lies at (k - 8192) / 16384 of its sample rate.
class SpectrumAnalyser {
 public:
  /// Starts with a Blackman-Harris window and no calibration.
  SpectrumAnalyser();

  /// Also calibrates the levels and the S-meter for the receiver's model.
  void SelectSpectrumWindow(uint32_t WindowTipe, uint16_t HwModel);

  /// Analyses SpectrumInput.
  void ComputeSpectrum() noexcept;

  /// Minus infinity for an empty bin.
  float LevelDb(size_t Bin) const noexcept;

  /// The levels of a span of a signal at Rate Hz, in as many points as asked or as the span has
  /// bins. A point is the peak of the bins since the point before. Valid until the next call.
  std::span<const float> ScaledLevelsDb(const SpectrumSpan& Span, float Rate) noexcept;

  /// To add to every S-meter reading, dB.
  float GetSMeterOffset() const { return SMeterOffset; }

  SpectrumSignal SpectrumInput;

 private:
  void BuildWindows(uint32_t WindowTipe, float Gain);

  Fft FftSpec16k{SpectrumBins};
  std::vector<float> SpectrumWindow16k, SpectrumWindow2k;  // with the transform's scale
  float LevelCorrection = 0;                               // dB
  float SMeterOffset = 0;

  std::array<Complex, SpectrumBins> Frame{};
  std::array<float, SpectrumBins> Magnitudes{}, Points{};
};

}  // namespace noxa
