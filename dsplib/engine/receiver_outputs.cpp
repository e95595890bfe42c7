/*
 * Holds the newest block of each output and converts all but the audio to integer frames on
 * request. Baseband arrives by an exchange of buffers and the multiplex by copy, while the audio
 * is written in place through AudioOut48k.
 */
#include "dsplib/engine/receiver_outputs.h"

#include "primitives/kernels.h"

namespace noxa {

void ReceiverOutputs::TakeBaseband(AlignedVector<Complex>& Gather48k,
                                   AlignedVector<Complex>& Gather192k) noexcept {
  IqOut48k.swap(Gather48k);
  IqOut192k.swap(Gather192k);
}

void ReceiverOutputs::SetMultiplex(std::span<const float> MpxSignal) noexcept {
  // Clears the buffer only on the first empty signal after one with samples.
  if (MpxSignal.empty() && !MultiplexIsSilent) std::ranges::fill(MpxOut192k, Complex());
  std::ranges::transform(MpxSignal, MpxOut192k.begin(),
                         [](float Value) { return Complex(Value, Value); });
  MultiplexIsSilent = MpxSignal.empty();
}

std::span<const AudioFrame> ReceiverOutputs::Get(RxOutKind Kind) noexcept {
  switch (Kind) {
    case RxOutAudio48k:
      return Audio;
    case RxOutIq192k:
      return Convert(IqOut192k);
    case RxOutIq48k:
      return Convert(IqOut48k);
    case RxOutMpx192k:
      return Convert(MpxOut192k);
  }
  return {};
}

// The converted kinds share one buffer, so a call overwrites the frames of the one before.
std::span<const AudioFrame> ReceiverOutputs::Convert(std::span<const Complex> Signal) noexcept {
  const auto Frames = std::span(Converted).first(Signal.size());
  ToAudioFrames(Signal, Frames);
  return Frames;
}

}  // namespace noxa
