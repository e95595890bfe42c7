/*
 * Takes detected audio through level control, noise reduction, the automatic notch and the output
 * band-pass, in that order and in place. The mode decides whether DC is removed before the AGC,
 * after it or not at all, and NFM skips both the AGC and the notch.
 */
#include "dsplib/engine/audio_chain.h"

#include "primitives/filter_design.h"

namespace noxa {
namespace {

constexpr float DcBlockPole = 0.999f;
constexpr double InitialAudioStopHz = 2500;
constexpr float AgcTargetWithCarrier = 0.5f;  // the carrier's share of it is removed afterwards
constexpr float AgcTarget = 0.2f;

// A zero at 0 Hz and a pole close to it: at 48 kHz, a pole of 0.999 puts the corner near 7.6 Hz.
IirTaps DcBlock(float Pole) { return {.B0 = 1, .B1 = -1, .A1 = -Pole}; }

std::vector<float> AudioBandPass(double StartHz, double StopHz) {
  const std::vector<Complex> OneSide = ComplexBandPass(
      AudioFir::MaxTaps, (StopHz - StartHz) / AudioRate, (StopHz + StartHz) / 2 / AudioRate);
  std::vector<float> Taps(OneSide.size());
  // Twice the real part adds the mirror band at negative frequencies, so that real audio keeps its
  // level in the passband.
  std::ranges::transform(OneSide, Taps.begin(), [](Complex Tap) { return 2 * Tap.real(); });
  return Taps;
}

}  // namespace

AudioChain::AudioChain()
    : AmDcBlock(DcBlock(DcBlockPole)),
      LowCutFilter(DcBlock(DcBlockPole)),
      OutputFilter(AudioBandPass(0, InitialAudioStopHz)) {}

void AudioChain::SetAudioFilter(int32_t FilterFreqStart, int32_t FilterFreqStop) {
  OutputFilter.SetTaps(AudioBandPass(FilterFreqStart, FilterFreqStop));
}

void AudioChain::SetLowCutIir(int32_t Hz, double InputRate) {
  // What an unstable pole has piled up would take a slow one many seconds to lose.
  if (!LowCutIsStable) LowCutFilter = {};
  const float Pole = DcNotchPole(Hz, InputRate);
  LowCutFilter.SetTaps(DcBlock(Pole));
  LowCutIsStable = std::abs(Pole) <= 1;
}

void AudioChain::ResetLevelConstants() {
  Gain.ResetPeak();
  Reducer.ResetLimiter();
}

void AudioChain::Process(std::span<float, AudioBlockFrames> Audio, DemodMode Mode) noexcept {
  if (Mode == DemodModeAm || Mode == DemodModeSam) {
    // The AGC has to see the carrier, which dominates the peak and so sets the gain; DC is taken
    // out only afterwards.
    Gain.RunAgc(Audio, AgcTargetWithCarrier);
    AmDcBlock.Process(Audio);
  } else if (Mode != DemodModeNfm) {
    if (Mode == DemodModeAmDcFirst) LowCutFilter.Process(Audio);
    Gain.RunAgc(Audio, AgcTarget);
  }
  Reducer.RunNoiseReduction(Audio, Gain.Poles());
  if (Mode != DemodModeNfm) Notch.RunAutoNotch(Audio);
  OutputFilter.Process(Audio);
}

}  // namespace noxa
