#include "dsplib/engine/receiver.h"

#include "primitives/kernels.h"

namespace noxa {

Receiver::Receiver(float InputRate, bool, bool) : InputRate(InputRate) {}

bool Receiver::ProcessBlock(std::span<const Complex, InputBlockSamples>) noexcept {
  GatherCount = (GatherCount + 1) % (int(InputRate) / BaseChannelRate);
  return GatherCount == 0;
}

void Receiver::ProcessAudioBlock(std::span<const Complex, AudioBlockFrames> Frames) noexcept {
  ToAudioFrames(Frames, AudioOut48k);
}

std::span<const AudioFrame> Receiver::GetOutput(RxOutKind) noexcept { return AudioOut48k; }

void Receiver::SetSampleRate(float Rate) {
  InputRate = Rate;
  GatherCount = 0;
}

void Receiver::RefreshTuning() {}

}  // namespace noxa
