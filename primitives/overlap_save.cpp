#include "primitives/overlap_save.h"

namespace noxa {

OverlapSave::OverlapSave(size_t FftSize)
    : Transform(FftSize), FrameSpectrum(FftSize), WorkSpectrum(FftSize) {}

OverlapSave::Response OverlapSave::Design(std::span<const Complex> Taps) {
  Response Filter;
  Filter.Bins.resize(Transform.Size());
  std::ranges::copy(Taps, Filter.Bins.begin());
  Transform.Forward(Filter.Bins, Filter.Bins);
  return Filter;
}

void OverlapSave::OverlapInput(std::span<const Complex> New, std::span<Complex> History) noexcept {
  std::ranges::copy(New, std::ranges::copy(History, FrameSpectrum.begin()).out);
  std::ranges::copy(std::span(FrameSpectrum).last(History.size()), History.begin());
  Transform.Forward(FrameSpectrum, FrameSpectrum);
}

void OverlapSave::FftFilter(const Response& Filter, float Gain, std::span<Complex> Out) noexcept {
  const size_t Size = Transform.Size();
  const float Scale = Gain / static_cast<float>(Size);
  for (size_t K = 0; K < Size; ++K) WorkSpectrum[K] = FrameSpectrum[K] * Filter.Bins[K] * Scale;
  Transform.Inverse(WorkSpectrum, WorkSpectrum);
  for (size_t N = 0; N < Out.size(); ++N) Out[N] = WorkSpectrum[N * (Size / Out.size())];
}

AudioFir::AudioFir(std::span<const float> Taps) { SetTaps(Taps); }

void AudioFir::SetTaps(std::span<const float> Taps) {
  Filter = Frames.Design(std::vector<Complex>(Taps.begin(), Taps.end()));
}

void AudioFir::Process(std::span<float, AudioBlockFrames> Audio) noexcept {
  std::ranges::copy(Audio, Work.begin());
  Frames.OverlapInput(std::span(Work).first(Audio.size()), History);
  Frames.FftFilter(Filter, 1, Work);
  for (size_t N = 0; N < Audio.size(); ++N) Audio[N] = Work[MaxTaps + N].real();
}

}  // namespace noxa
