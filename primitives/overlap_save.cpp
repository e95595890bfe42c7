/*
 * Filters by multiplying spectra. OverlapInput transforms a frame of history and new samples into
 * FrameSpectrum, which FrameBin, FftFilter and FilterPairs then read, so it must come first for
 * each block. Responses come from Design, which uses the same full-size plan and kernels as the
 * frame. AudioFir builds on this with pairs of real samples, and keeps the history and the work
 * buffer itself.
 */
#include "primitives/overlap_save.h"

#include <bit>

namespace noxa {
namespace {

constexpr size_t SmallestFft = 256;

}  // namespace

OverlapSave::OverlapSave(size_t FftSize, const KernelSet& Kernels)
    : Kernels(&Kernels), FftSize(FftSize), FrameSpectrum(2 * FftSize), WorkSpectrum(2 * FftSize) {
  // Plan k is for FftSize >> k: 1024 gives 1024, 512 and 256. FftSize must be at least
  // SmallestFft, or there is no Plans[0] to use.
  for (size_t Size = FftSize; Size >= SmallestFft; Size /= 2) {
    Plans.push_back(SharedFftPlan(Size, Kernels));
  }
}

OverlapSave::Response OverlapSave::Design(std::span<const Complex> Taps) const {
  std::vector<Complex> Padded(FftSize);
  std::ranges::copy(Taps, Padded.begin());
  Response Filter;
  Filter.Bins.resize(2 * FftSize);
  Kernels->Analyse(Plans[0]->Tables(), nullptr, 0, Padded.data(), Filter.Bins.data());
  return Filter;
}

void OverlapSave::OverlapInput(std::span<const Complex> New, std::span<Complex> History) noexcept {
  Kernels->Analyse(Plans[0]->Tables(), History.data(), History.size(), New.data(),
                   FrameSpectrum.data());
  // History changes only after the transform has read it. With 512 samples of history and 128 new
  // ones, 384 move down and 128 are appended; a longer New replaces it all.
  const auto Kept = New.last(std::min(New.size(), History.size()));
  std::ranges::copy(Kept, std::shift_left(History.begin(), History.end(), std::ssize(Kept)));
}

Complex OverlapSave::FrameBin(size_t K) const noexcept {
  // Bin K is in row K / Lanes, which starts at 2 Lanes (K / Lanes). With 4 lanes, bin 6 has its
  // real part at 10 and its imaginary part at 14.
  const size_t At = 2 * K - K % Kernels->Lanes;
  return {FrameSpectrum[At], FrameSpectrum[At + Kernels->Lanes]};
}

void OverlapSave::FftFilter(const Response& Filter, float Gain, std::span<Complex> Out) noexcept {
  const size_t Factor = FftSize / Out.size();
  // Dividing by FftSize makes up for the unscaled transforms, whatever the length of Out.
  Kernels->Convolve(Plans[std::countr_zero(Factor)]->Tables(), FrameSpectrum.data(),
                    Filter.Bins.data(), Factor, Gain / float(FftSize), WorkSpectrum.data(),
                    Out.data());
}

void OverlapSave::FilterPairs(const Response& Direct, const Response& Mirrored,
                              std::span<Complex> Out) noexcept {
  Kernels->ConvolvePairs(Plans[0]->Tables(), FrameSpectrum.data(), Direct.Bins.data(),
                         Mirrored.Bins.data(), WorkSpectrum.data(), Out.data());
}

AudioFir::Design AudioFir::DesignTaps(std::span<const float> Taps, const KernelSet& Kernels) {
  return DesignWith(OverlapSave(FramePairs, Kernels), Taps);
}

AudioFir::AudioFir(std::span<const float> Taps, const KernelSet& Kernels)
    : Frames(FramePairs, Kernels) {
  SetTaps(Taps);
}

AudioFir::AudioFir(std::shared_ptr<const Design> Taps, const KernelSet& Kernels)
    : Frames(FramePairs, Kernels), Filter(std::move(Taps)) {}

void AudioFir::SetTaps(std::span<const float> Taps) {
  // Makes a new Design instead of altering the old one, which other filters may share.
  Filter = std::make_shared<const Design>(DesignWith(Frames, Taps));
}

// Even taps weigh both samples of a pair alike. Odd taps lead from the even sample to the odd one
// of the same pair, and from the odd sample to the even one of the next.
AudioFir::Design AudioFir::DesignWith(const OverlapSave& Frames, std::span<const float> Taps) {
  // The division here stands in for the scaling that FilterPairs leaves out. Taps past the end
  // count as 0.
  const auto Tap = [&](size_t N) { return N < Taps.size() ? Taps[N] / FramePairs : 0; };
  std::vector<Complex> OnPairs, OnConjugates;
  // Runs up to MaxTaps inclusive, because the last odd tap, 1023, also reaches into the next pair
  // as Before of N = 1024.
  for (size_t N = 0; N <= MaxTaps; N += 2) {
    const float Before = N > 0 ? Tap(N - 1) : 0, After = Tap(N + 1);
    // For a pair e + jo, the two products add up to Tap(N) (e + jo) + Before o + j After e: the
    // odd sample feeds the even output through Before, the even one feeds the odd output through
    // After.
    OnPairs.emplace_back(Tap(N), (After - Before) / 2);
    OnConjugates.emplace_back(0, (After + Before) / 2);
  }
  Design Made;
  Made.Direct = Frames.Design(OnPairs);
  Made.Mirrored = Frames.Design(OnConjugates);
  return Made;
}

void AudioFir::Process(std::span<float, AudioBlockFrames> Audio) noexcept {
  const std::span Pairs(reinterpret_cast<Complex*>(Audio.data()), Audio.size() / 2);
  Frames.OverlapInput(Pairs, History);
  Frames.FilterPairs(Filter->Direct, Filter->Mirrored, Work);
  // The first MaxTaps / 2 outputs are wrapped round by the circular convolution, so only the end,
  // one per new pair, is kept.
  std::ranges::copy(std::span(Work).last(Pairs.size()), Pairs.begin());
}

}  // namespace noxa
