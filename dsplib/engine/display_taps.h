#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "dsplib/engine/channel_filter.h"
#include "noxa/dsplib/spectrum.h"

namespace noxa {

/// The newest samples of a signal, kept as a ring so that a step moves none of them.
template <class Sample>
class DisplayHistory {
 public:
  /// From now on only the first NewLength places slide, and the rest are zeros.
  void SetLength(size_t NewLength) noexcept {
    if (NewLength == Length) return;
    std::rotate(Ring.begin(), Ring.begin() + Oldest, Ring.begin() + Length);
    std::fill(Ring.begin() + NewLength, Ring.end(), Sample());
    Oldest = 0;
    Length = NewLength;
  }

  /// Appends Count samples, no more than the length; SampleAt(N) gives each.
  void Append(size_t Count, auto SampleAt) noexcept {
    const size_t BeforeWrap = std::min(Count, Length - Oldest);
    for (size_t N = 0; N < BeforeWrap; ++N) Ring[Oldest + N] = SampleAt(N);
    for (size_t N = BeforeWrap; N < Count; ++N) Ring[N - BeforeWrap] = SampleAt(N);
    Oldest = (Oldest + Count) % Length;
  }

  /// Oldest first.
  void CopyTo(std::span<Complex, SpectrumBins> Out) const noexcept {
    std::rotate_copy(Ring.begin(), Ring.begin() + Oldest, Ring.begin() + Length, Out.begin());
    std::ranges::fill(Out.subspan(Length), Complex());
  }

 private:
  std::array<Sample, SpectrumBins> Ring{};
  size_t Length = SpectrumBins;
  size_t Oldest = 0;
};

/// What a receiver keeps for its two spectra. Each baseband tap acts only while it is the one that
/// the host has chosen.
class DisplayTaps {
 public:
  /// How many samples of the baseband history narrow CW uses.
  static constexpr size_t NarrowHistorySamples = 2048;

  void SetIfPlotSpectType(uint32_t Type) { IFPlotSpectType = Type; }

  /// Both take the left channel.
  void TapAudio(std::span<const Complex> Frames) noexcept;
  void TapDrmAudio(std::span<const AudioFrame> Frames) noexcept;

  void TapBaseband(std::span<const Complex> Samples, DemodMode Mode) noexcept;
  void TapFilteredBaseband(const FilteredStep& Step, DemodMode Mode) noexcept;
  void TapWbfmMultiplex(std::span<const float> MpxSignal) noexcept;

  void CopyAudio(std::span<Complex, SpectrumBins> Out) const { AudioHistory.CopyTo(Out); }
  void CopyBaseband(std::span<Complex, SpectrumBins> Out) const { BasebandHistory.CopyTo(Out); }

 private:
  void AppendBaseband(std::span<const Complex> Samples, DemodMode Mode) noexcept;

  uint32_t IFPlotSpectType = IFPlotUnfiltered;
  DisplayHistory<float> AudioHistory;
  DisplayHistory<Complex> BasebandHistory;
};

}  // namespace noxa
