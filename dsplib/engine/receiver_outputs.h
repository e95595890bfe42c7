#pragma once

#include <array>
#include <span>
#include <vector>

#include "noxa/dsplib/control.h"
#include "primitives/samples.h"

namespace noxa {

/// The last completed block of each of a receiver's outputs. Only the audio is always wanted, so
/// the others become integers when someone asks for them.
class ReceiverOutputs {
 public:
  /// Where the baseband of the coming step is gathered, while that of the last one stays readable.
  std::span<Complex> Gather48k() { return Gathered48k; }
  std::span<Complex> Gather192k() { return Gathered192k; }
  void CompleteGather() noexcept;

  std::span<AudioFrame, AudioBlockFrames> AudioOut48k() { return Audio; }

  /// An empty signal stands for silence.
  void SetMultiplex(std::span<const float> MpxSignal) noexcept;

  /// An unknown kind has no frames.
  std::span<const AudioFrame> Get(RxOutKind Kind) noexcept;

 private:
  struct Output {
    explicit Output(size_t Length) : Signal(Length), Frames(Length) {}
    std::span<const AudioFrame> Convert() noexcept;

    std::vector<Complex> Signal;
    std::vector<AudioFrame> Frames;
  };

  std::vector<Complex> Gathered48k = std::vector<Complex>(AudioBlockFrames);
  std::vector<Complex> Gathered192k = std::vector<Complex>(InputBlockSamples);
  std::array<AudioFrame, AudioBlockFrames> Audio{};
  Output IqOut48k{AudioBlockFrames};
  Output IqOut192k{InputBlockSamples};
  Output MpxOut192k{InputBlockSamples};
  bool MultiplexIsSilent = true;
};

}  // namespace noxa
