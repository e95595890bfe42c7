/*
 * Filters the baseband by overlap-save, with one passband or the two sides of ECSS. DesignPassband
 * sets the frame size that FilterBlock works with, and Amplitude measures the frames that the last
 * step left behind.
 */
#include "dsplib/engine/channel_filter.h"

#include "primitives/filter_design.h"
#include "primitives/kernels.h"

namespace noxa {

ChannelFilter::Side::Side(OverlapSave& Frames, const RatePlan& Plan, Band Passband)
    : Frame(Plan.FftSize) {
  std::vector<Complex> Taps = ComplexBandPass(Plan.FilterTaps, Passband.Width, Passband.Centre);
  PassbandSpectrum = Frames.Design(Taps);
  // Conjugated taps cancel the rotation of a tone at the centre, so that its samples add up in
  // phase. The response above needs the taps as they were.
  for (Complex& Tap : Taps) Tap = std::conj(Tap);
  LevelKernel = std::move(Taps);
}

float ChannelFilter::Side::Amplitude() const noexcept {
  // For a frame of 16384 and 4096 taps this is 6143. The frame must be at least 2 samples longer
  // than the kernel, or the unsigned result wraps.
  const size_t Start = (Frame.size() - LevelKernel.size()) / 2 - 1;
  return std::abs(Dot(std::span(Frame).subspan(Start, LevelKernel.size()), LevelKernel));
}

void ChannelFilter::DesignPassband(const RatePlan& Plan, Band Passband,
                                   std::optional<Band> LowerSide) {
  OverlapSave& Frames = FramesOf(Plan.FftSize);
  Side NewA(Frames, Plan, Passband);
  // Both sides are built before either member is replaced, so a throw during design leaves the old
  // pair.
  SideB = LowerSide ? Side(Frames, Plan, *LowerSide) : Side();
  SideA = std::move(NewA);
}

FilteredStep ChannelFilter::FilterBlock(std::span<const Complex> Input,
                                        const ModeSettings& Settings, float Gain) noexcept {
  const size_t FftSize = SideA.Frame.size();
  OverlapSave& Frames = FramesOf(FftSize);
  // Done once, as both sides filter the same spectrum. Its bin 0 is the sum of the frame, so a
  // single NaN or infinity shows there.
  Frames.OverlapInput(Input, std::span(FilterHistory).first(FftSize - Input.size()));
  // Narrow CW would carry a wild sample for 0.7 s, and its spectra for longer still.
  if (!IsSane(Frames.FrameBin(0) / float(FftSize))) std::ranges::fill(FilterHistory, Complex());

  const auto Filter = [&](Side& Which) {
    Frames.FftFilter(Which.PassbandSpectrum, Gain, Which.Frame);
    return std::span(Which.Frame).last(Input.size());
  };
  const bool Ecss = Settings.Mode == DemodModeEcss;
  FilteredStep Step;
  if (!Ecss || Settings.EcssMode != EcssLsb) Step.FilteredA = Filter(SideA);
  if (Ecss && Settings.EcssMode != EcssUsb) Step.FilteredB = Filter(SideB);
  return Step;
}

float ChannelFilter::Amplitude(const FilteredStep& Step) const noexcept {
  return (Step.FilteredA.empty() ? 0 : SideA.Amplitude()) +
         (Step.FilteredB.empty() ? 0 : SideB.Amplitude());
}

}  // namespace noxa
