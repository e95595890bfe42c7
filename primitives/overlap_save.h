// FIR filters run as products of spectra.
#pragma once

#include <memory>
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
    AlignedVector<float> Bins;
  };

  explicit OverlapSave(size_t FftSize, const KernelSet& Kernels = FastestKernels());

  /// For at most FftSize taps. Allocates, and leaves the frame as it is.
  Response Design(std::span<const Complex> Taps) const;

  /// Makes History and New, FftSize samples together and each a multiple of 16, the frame, and
  /// leaves its end in History.
  void OverlapInput(std::span<const Complex> New, std::span<Complex> History) noexcept;

  /// Bin K of the frame's unscaled transform.
  Complex FrameBin(size_t K) const noexcept;

  /// The circular convolution of the frame with the filter, times Gain; from the filter's length on
  /// that is the filtered stream. An Out of FftSize / 2, / 4 ... down to 256 samples receives every
  /// second, fourth ... of them, starting with the first, and costs that much less.
  void FftFilter(const Response& Filter, float Gain, std::span<Complex> Out) noexcept;

  /// The unscaled convolution of the frame with Direct, plus that of its conjugate with Mirrored.
  void FilterPairs(const Response& Direct, const Response& Mirrored,
                   std::span<Complex> Out) noexcept;

 private:
  const KernelSet* Kernels;
  size_t FftSize;
  std::vector<std::shared_ptr<const FftPlan>> Plans;  // for FftSize, half of it, and so on: shared
  AlignedVector<float> FrameSpectrum;
  AlignedVector<float> WorkSpectrum;
};

/// A real FIR filter of up to 1024 taps on blocks of audio. Each two samples are taken as one
/// complex number, which halves the transforms.
class AudioFir {
 public:
  static constexpr size_t MaxTaps = 1024;

  /// The taps as a filter with these kernels applies them. Filters may share one.
  class Design {
    friend AudioFir;
    OverlapSave::Response Direct, Mirrored;
  };

  static Design DesignTaps(std::span<const float> Taps,
                           const KernelSet& Kernels = FastestKernels());

  explicit AudioFir(std::span<const float> Taps, const KernelSet& Kernels = FastestKernels());
  /// Taps is a Design for the same kernels.
  explicit AudioFir(std::shared_ptr<const Design> Taps,
                    const KernelSet& Kernels = FastestKernels());

  /// The delay line runs on.
  void SetTaps(std::span<const float> Taps);
  void Process(std::span<float, AudioBlockFrames> Audio) noexcept;

 private:
  static constexpr size_t FramePairs = (MaxTaps + AudioBlockFrames) / 2;

  static Design DesignWith(const OverlapSave& Frames, std::span<const float> Taps);

  OverlapSave Frames;
  std::shared_ptr<const Design> Filter;
  AlignedVector<Complex> History = AlignedVector<Complex>(MaxTaps / 2);
  AlignedVector<Complex> Work = AlignedVector<Complex>(FramePairs);
};

}  // namespace noxa
