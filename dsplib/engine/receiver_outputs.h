#pragma once

#include <array>
#include <span>
#include <vector>

#include "noxa/dsplib/control.h"
#include "primitives/aligned_vector.h"
#include "primitives/samples.h"

namespace noxa {

/// The last completed block of each of a receiver's outputs. Only the audio is always wanted, so
/// the others become integers when someone asks for them.
class ReceiverOutputs {
 public:
  /// Keeps a step's baseband without a copy, and gives back the buffers of the step before.
  void TakeBaseband(AlignedVector<Complex>& Gather48k, AlignedVector<Complex>& Gather192k) noexcept;

  std::span<AudioFrame, AudioBlockFrames> AudioOut48k() { return Audio; }

  /// An empty signal stands for silence.
  void SetMultiplex(std::span<const float> MpxSignal) noexcept;

  /// An unknown kind has no frames.
  std::span<const AudioFrame> Get(RxOutKind Kind) noexcept;

 private:
  struct Output {
    explicit Output(size_t Length) : Signal(Length), Frames(Length) {}
    std::span<const AudioFrame> Convert() noexcept;

    AlignedVector<Complex> Signal;
    std::vector<AudioFrame> Frames;
  };

  std::array<AudioFrame, AudioBlockFrames> Audio{};
  Output IqOut48k{AudioBlockFrames};
  Output IqOut192k{InputBlockSamples};
  Output MpxOut192k{InputBlockSamples};
  bool MultiplexIsSilent = true;
};

}  // namespace noxa
