#pragma once

#include <span>

#include "dsplib/engine/agc.h"
#include "dsplib/engine/auto_notch.h"
#include "dsplib/engine/noise_reduction.h"
#include "primitives/iir.h"
#include "primitives/overlap_save.h"

namespace noxa {

/// The stages that follow the detector, on 48 kHz mono audio.
class AudioChain {
 public:
  AudioChain();

  /// The edges of the audio band-pass, in Hz.
  void SetAudioFilter(int32_t FilterFreqStart, int32_t FilterFreqStop);

  /// The high-pass of DemodModeAmDcFirst. Its pole is the one for the channel's rate, although it
  /// runs on the audio.
  void SetLowCutIir(int32_t Hz, double InputRate);

  /// Makes the AGC and the limiter forget what they have heard.
  void ResetLevelConstants();

  /// In place.
  void Process(std::span<float, AudioBlockFrames> Audio, DemodMode Mode) noexcept;

  Agc Gain;
  NoiseReduction Reducer;
  AutoNotch Notch;

 private:
  Iir<float> AmDcBlock;
  Iir<float> LowCutFilter;
  bool LowCutIsStable = true;
  AudioFir OutputFilter;
};

}  // namespace noxa
