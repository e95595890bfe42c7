#pragma once

#include <array>
#include <span>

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

  /// Valid until the next call. An unknown kind has no frames.
  std::span<const AudioFrame> Get(RxOutKind Kind) noexcept;

 private:
  std::span<const AudioFrame> Convert(std::span<const Complex> Signal) noexcept;

  std::array<AudioFrame, AudioBlockFrames> Audio{};
  AlignedVector<Complex> IqOut48k = AlignedVector<Complex>(AudioBlockFrames);
  AlignedVector<Complex> IqOut192k = AlignedVector<Complex>(InputBlockSamples);
  AlignedVector<Complex> MpxOut192k = AlignedVector<Complex>(InputBlockSamples);
  bool MultiplexIsSilent = true;
  std::array<AudioFrame, InputBlockSamples> Converted{};
};

}  // namespace noxa
