// FIR filters run as products of spectra.
#pragma once

#include <span>
#include <vector>

#include "primitives/fft.h"

namespace noxa {

/// Filters a complex stream frame by frame, with any number of filters that share the frame's
/// forward transform. A frame is the last samples of the stream followed by new ones.
class OverlapSave {
 public:
  /// A filter's frequency response. Only the OverlapSave that designed it can read it.
  class Response {
    friend OverlapSave;
    std::vector<Complex> Bins;
  };

  explicit OverlapSave(size_t FftSize);

  /// For at most FftSize taps. Allocates, and leaves the frame as it is.
  Response Design(std::span<const Complex> Taps);

  /// Makes History and New, FftSize samples together, the frame, and leaves its end in History.
  void OverlapInput(std::span<const Complex> New, std::span<Complex> History) noexcept;

  /// Bin K of the frame's unscaled transform.
  Complex FrameBin(size_t K) const noexcept { return FrameSpectrum[K]; }

  /// The circular convolution of the frame with the filter, times Gain; from the filter's length on
  /// that is the filtered stream. An Out of FftSize / N samples, N being 1, 2, 4, 8 or 16, receives
  /// every Nth of them, starting with the first.
  void FftFilter(const Response& Filter, float Gain, std::span<Complex> Out) noexcept;

 private:
  Fft Transform;
  std::vector<Complex> FrameSpectrum;
  std::vector<Complex> WorkSpectrum;
};

/// A real FIR filter of up to 1024 taps on blocks of audio.
class AudioFir {
 public:
  static constexpr size_t MaxTaps = 1024;

  explicit AudioFir(std::span<const float> Taps);

  /// The delay line runs on.
  void SetTaps(std::span<const float> Taps);
  void Process(std::span<float, AudioBlockFrames> Audio) noexcept;

 private:
  OverlapSave Frames{MaxTaps + AudioBlockFrames};
  OverlapSave::Response Filter;
  std::vector<Complex> History = std::vector<Complex>(MaxTaps);
  std::vector<Complex> Work = std::vector<Complex>(MaxTaps + AudioBlockFrames);
};

}  // namespace noxa
