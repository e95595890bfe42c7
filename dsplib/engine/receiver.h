#pragma once

#include <array>
#include <span>

#include "noxa/dsplib/receiver.h"
#include "primitives/samples.h"

namespace noxa {

/// One receiver of a channel: turns input blocks into one block of each output every 64 ms.
class Receiver {
 public:
  /// First: this receiver owns the DRM decoder. PlaysAudio: it only passes on a played recording.
  Receiver(float InputRate, bool First, bool PlaysAudio);

  /// True when the block completed the outputs.
  bool ProcessBlock(std::span<const Complex, InputBlockSamples> Block) noexcept;
  void ProcessAudioBlock(std::span<const Complex, AudioBlockFrames> Frames) noexcept;

  /// The last completed block of one output; silence before the first.
  std::span<const AudioFrame> GetOutput(RxOutKind Kind) noexcept;

  void SetSampleRate(float Rate);
  void RefreshTuning();

 private:
  float InputRate;
  int GatherCount = 0;
  std::array<AudioFrame, AudioBlockFrames> AudioOut48k{};
};

}  // namespace noxa
