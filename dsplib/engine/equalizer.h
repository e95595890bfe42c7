#pragma once

#include <array>
#include <span>

#include "noxa/dsplib/receiver.h"
#include "primitives/samples.h"

namespace noxa {

/// The weighted sum of ten octave band-passes, on 48 kHz stereo audio.
class Equalizer {
 public:
  using Gains = std::array<float, EqualizerBands>;

  void Set(bool SwitchedOn, const Gains& GainDb);

  /// In place. While the equalizer is off its filters stand still.
  void Process(std::span<Complex, AudioBlockFrames> Audio) noexcept;

 private:
  // The poles of the low bands lie so near 1 that a single-precision state would be heard as noise.
  using Stereo = std::complex<double>;
  using BandValues = std::array<Stereo, EqualizerBands>;

  /// The input and each band's output, one and two frames ago.
  struct DelayLine {
    Stereo In1, In2;
    BandValues Out1, Out2;
  };

  bool On = false;
  std::array<double, EqualizerBands> Gain{};
  DelayLine Past{};
};

}  // namespace noxa
