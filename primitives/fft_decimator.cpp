#include "primitives/fft_decimator.h"

namespace noxa {

FftDecimator::Response FftDecimator::Design(std::span<const float> Taps, const KernelSet& Kernels) {
  return OverlapSave(FftSize, Kernels).Design(std::vector<Complex>(Taps.begin(), Taps.end()));
}

FftDecimator::FftDecimator(std::span<const float> Taps, size_t MaxInput, const KernelSet& Kernels)
    : FftDecimator(std::make_shared<const Response>(Design(Taps, Kernels)), MaxInput, Kernels) {}

FftDecimator::FftDecimator(std::shared_ptr<const Response> Filter, size_t MaxInput,
                           const KernelSet& Kernels)
    : Frames(FftSize, Kernels),
      Filter(std::move(Filter)),
      Line(MaxTaps + RoundUp(MaxInput, NewSamples)) {}

std::span<Complex> FftDecimator::Append(size_t Count) noexcept {
  Gathered += Count;
  return std::span(Line).first(MaxTaps + Gathered).last(Count);
}

void FftDecimator::Flush(std::span<Complex> Out) noexcept {
  // What lies beyond the input in the last frame is old, and might not be finite.
  const auto End = Line.begin() + (MaxTaps + Gathered);
  std::fill_n(End, RoundUp(Gathered, NewSamples) - Gathered, Complex());

  for (size_t At = 0; At < Gathered; At += NewSamples) {
    Frames.OverlapInput(std::span(Line).subspan(At, FftSize), {});
    Frames.FftFilter(*Filter, 1, Filtered);
    const size_t Count = std::min(NewSamples, Gathered - At);
    std::copy_n(&Filtered[MaxTaps / 2], Count / 2, &Out[At / 2]);
  }
  std::shift_left(Line.begin(), End, Gathered);
  Gathered = 0;
}

}  // namespace noxa
