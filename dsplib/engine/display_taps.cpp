/*
 * Feeds the two display histories, one of real audio samples and one of complex baseband. The
 * caller may offer every baseband tap on each step, since a tap returns unless IFPlotSpectType
 * names it, so one kind of signal at a time fills the shared history. A baseband tap sets the
 * history's length before it appends, as narrow CW keeps fewer samples than the rest.
 */
#include "dsplib/engine/display_taps.h"

namespace noxa {
namespace {

constexpr float FullScale = 2147483647.0f;
constexpr float MultiplexGain = 1.977106f;

}  // namespace

void DisplayTaps::TapAudio(std::span<const Complex> Frames) noexcept {
  AudioHistory.Append(Frames.size(), [=](size_t N) { return Frames[N].real(); });
}

void DisplayTaps::TapDrmAudio(std::span<const AudioFrame> Frames) noexcept {
  AudioHistory.Append(Frames.size(), [=](size_t N) { return float(Frames[N].Left) / FullScale; });
}

void DisplayTaps::TapBaseband(std::span<const Complex> Samples, DemodMode Mode) noexcept {
  if (IFPlotSpectType == IFPlotUnfiltered) AppendBaseband(Samples, Mode);
}

void DisplayTaps::TapFilteredBaseband(const FilteredStep& Step, DemodMode Mode) noexcept {
  if (IFPlotSpectType != IFPlotFiltered) return;
  const std::span<const Complex> A = Step.FilteredA, B = Step.FilteredB;
  // With one filter output empty, the other is shown alone.
  if (A.empty() || B.empty()) return AppendBaseband(A.empty() ? B : A, Mode);
  BasebandHistory.SetLength(SpectrumBins);
  // The sum reads B at A's indices, so both outputs must be equally long here.
  BasebandHistory.Append(A.size(), [=](size_t N) { return A[N] + B[N]; });
}

void DisplayTaps::TapWbfmMultiplex(std::span<const float> MpxSignal) noexcept {
  if (IFPlotSpectType != IFPlotMultiplex) return;
  BasebandHistory.SetLength(SpectrumBins);
  BasebandHistory.Append(MpxSignal.size(), [=](size_t N) { return MultiplexGain * MpxSignal[N]; });
}

void DisplayTaps::AppendBaseband(std::span<const Complex> Samples, DemodMode Mode) noexcept {
  BasebandHistory.SetLength(Mode == DemodModeCwNarrow ? NarrowHistorySamples
                                                      : size_t{SpectrumBins});
  BasebandHistory.Append(Samples.size(), [=](size_t N) { return Samples[N]; });
}

}  // namespace noxa
