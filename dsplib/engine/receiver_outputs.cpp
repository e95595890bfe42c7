#include "dsplib/engine/receiver_outputs.h"

#include "primitives/kernels.h"

namespace noxa {

void ReceiverOutputs::TakeBaseband(AlignedVector<Complex>& Gather48k,
                                   AlignedVector<Complex>& Gather192k) noexcept {
  IqOut48k.Signal.swap(Gather48k);
  IqOut192k.Signal.swap(Gather192k);
}

void ReceiverOutputs::SetMultiplex(std::span<const float> MpxSignal) noexcept {
  if (MpxSignal.empty() && !MultiplexIsSilent) std::ranges::fill(MpxOut192k.Signal, Complex());
  std::ranges::transform(MpxSignal, MpxOut192k.Signal.begin(),
                         [](float Value) { return Complex(Value, Value); });
  MultiplexIsSilent = MpxSignal.empty();
}

std::span<const AudioFrame> ReceiverOutputs::Get(RxOutKind Kind) noexcept {
  switch (Kind) {
    case RxOutAudio48k:
      return Audio;
    case RxOutIq192k:
      return IqOut192k.Convert();
    case RxOutIq48k:
      return IqOut48k.Convert();
    case RxOutMpx192k:
      return MpxOut192k.Convert();
  }
  return {};
}

std::span<const AudioFrame> ReceiverOutputs::Output::Convert() noexcept {
  ToAudioFrames(Signal, Frames);
  return Frames;
}

}  // namespace noxa
