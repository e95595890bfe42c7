/*
 * Runs each stereo frame through ten parallel two-pole band-passes and replaces it with the sum of
 * their outputs, weighted by the gains from Set. The filters share one input history, and each
 * keeps its own last two outputs in Past.
 */
#include "dsplib/engine/equalizer.h"

#include <utility>

namespace noxa {
namespace {

/// y[n] = B0 (x[n] - x[n-2]) - A1 y[n-1] - A2 y[n-2]
struct BandPass {
  double B0, A1, A2;
};

constexpr BandPass EqualizerBandTable[EqualizerBands] = {
    {0.00144715f, -1.9970893f, 0.9971057f},   // 31 Hz
    {0.002890124f, -1.9941541f, 0.9942198f},  // 62 Hz
    {0.005809852f, -1.9881141f, 0.9883803f},  // 125 Hz
    {0.011552974f, -1.9758356f, 0.9768941f},  // 250 Hz
    {0.022845104f, -1.9501255f, 0.9543098f},  // 500 Hz
    {0.04469306f, -1.8942683f, 0.9106139f},   // 1000 Hz
    {0.08573368f, -1.7662269f, 0.82853264f},  // 2000 Hz
    {0.15910578f, -1.4564716f, 0.68178844f},  // 4000 Hz
    {0.2398928f, -0.6352174f, 0.5202144f},    // 8707 Hz
    {0.319206f, 0.8870344f, 0.3601988f},      // 17427 Hz
};

}  // namespace

void Equalizer::Set(bool SwitchedOn, const Gains& GainDb) {
  On = SwitchedOn;
  // Decibels of amplitude: 20 dB gives a factor of 10, and 0 dB gives 1.
  std::ranges::transform(GainDb, Gain.begin(), [](float Db) { return std::pow(10.0f, Db / 20); });
}

void Equalizer::Process(std::span<Complex, AudioBlockFrames> Audio) noexcept {
  if (!On) return;
  for (Complex& Frame : Audio) {
    // Every band has the same numerator but for B0, so the difference is taken once, before In2 is
    // overwritten.
    const Stereo Difference = Stereo(Frame) - Past.In2;
    Past.In2 = std::exchange(Past.In1, Frame);
    Stereo Sum;
    for (size_t Band = 0; Band < EqualizerBands; ++Band) {
      const auto [B0, A1, A2] = EqualizerBandTable[Band];
      const Stereo Out = B0 * Difference - A2 * Past.Out2[Band] - A1 * Past.Out1[Band];
      Past.Out2[Band] = std::exchange(Past.Out1[Band], Out);
      Sum += Gain[Band] * Out;
    }
    Frame = Complex(Sum);
  }
  const auto Sane = [](Stereo Out) { return IsSane(Complex(Out)); };
  // The outputs feed back, so a NaN would never die out; clearing the whole state lets the filters
  // recover with the next block.
  if (!std::ranges::all_of(Past.Out1, Sane)) Past = {};
}

}  // namespace noxa
