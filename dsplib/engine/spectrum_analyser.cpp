#include "dsplib/engine/spectrum_analyser.h"

#include <algorithm>

#include "primitives/filter_design.h"
#include "primitives/kernels.h"

namespace noxa {
namespace {

constexpr size_t CentreBin = SpectrumBins / 2;
constexpr float CalibratedWindowGain = 1.5f;
constexpr float TorvaOffset = 3.0f - 5.4f;  // dB

struct WindowShape {
  std::array<double, 4> Terms;  // of cos 0, cos x, cos 2x and cos 3x
  float Correction;             // dB; brings a full-scale tone to 0 dB
};

/// In the order of SpectrumWindow. The Blackman window's terms are not the classic ones; its
/// correction is made for these.
constexpr WindowShape WindowShapes[] = {{{1}, -3.5f},
                                        {{0.5, -0.5}, 2.5f},
                                        {{0.54, -0.46}, 2.0f},
                                        {{0.58, -0.5, -0.08}, 1.3f},
                                        {{0.35875, -0.48829, 0.14128, -0.01168}, 5.4f}};

const WindowShape& ShapeOf(uint32_t WindowTipe) {
  return WindowShapes[std::min<uint32_t>(WindowTipe, WindowBlackmanHarris)];
}

/// Divided by its length, so that a tone's level does not depend on it.
std::vector<float> MakeWindow(const WindowShape& Shape, size_t Length, float Gain) {
  const auto [A0, A1, A2, A3] = Shape.Terms;
  std::vector<float> Window = CosineWindow(Length, {A0, A1, A2, A3});
  for (float& Weight : Window) Weight *= Gain / float(Length);
  return Window;
}

size_t NearestBin(int32_t Frequency, float Rate) {
  const double BinWidth = Rate / float{SpectrumBins};
  return std::clamp(Saturate<int>((Frequency + Rate / 2.0) / BinWidth + 0.5), 0, SpectrumBins - 1);
}

}  // namespace

SpectrumAnalyser::SpectrumAnalyser() { BuildWindows(WindowBlackmanHarris, 1); }

void SpectrumAnalyser::SelectSpectrumWindow(uint32_t WindowTipe, uint16_t HwModel) {
  BuildWindows(WindowTipe, CalibratedWindowGain);
  SMeterOffset = HwModel == ProductIdTorva ? TorvaOffset : 0;
  LevelCorrection = ShapeOf(WindowTipe).Correction + SMeterOffset;
}

void SpectrumAnalyser::ComputeSpectrum() noexcept {
  const std::vector<float>& Window = SpectrumInput.Short ? SpectrumWindow2k : SpectrumWindow16k;
  for (size_t N = 0; N < Window.size(); ++N) Frame[N] = SpectrumInput.Samples[N] * Window[N];
  std::fill(Frame.begin() + Window.size(), Frame.end(), Complex());
  FftSpec16k.Forward(Frame, Frame);

  // The transform leaves the negative frequencies in its upper half.
  Magnitude(std::span(Frame).last(CentreBin), std::span(Magnitudes).first(CentreBin));
  Magnitude(std::span(Frame).first(CentreBin), std::span(Magnitudes).last(CentreBin));
}

float SpectrumAnalyser::LevelDb(size_t Bin) const noexcept {
  return 20 * std::log10(Magnitudes[Bin]) + LevelCorrection;
}

std::span<const float> SpectrumAnalyser::ScaledLevelsDb(const SpectrumSpan& Span,
                                                        float Rate) noexcept {
  const size_t Last = NearestBin(Span.StopFreq, Rate);
  const size_t First = std::min(NearestBin(Span.StartFreq, Rate), Last);
  const size_t Bins = Last - First + 1;
  const size_t Count = std::min(Bins, size_t{Span.SpectrumPoints});
  if (Count == 0) return {};

  const double Ratio = float(Bins) / float(Count);
  size_t From = First;
  for (size_t Point = 0; Point < Count; ++Point) {
    const size_t End = First + size_t(double(Point) * Ratio + 0.5) + 1;
    const auto Peak = std::max_element(Magnitudes.begin() + From, Magnitudes.begin() + End);
    Points[Point] = LevelDb(Peak - Magnitudes.begin());
    From = End;
  }
  return std::span(Points).first(Count);
}

void SpectrumAnalyser::BuildWindows(uint32_t WindowTipe, float Gain) {
  SpectrumWindow16k = MakeWindow(ShapeOf(WindowTipe), SpectrumBins, Gain);
  SpectrumWindow2k = MakeWindow(ShapeOf(WindowTipe), SpectrumSignal::ShortSamples, Gain);
}

}  // namespace noxa
