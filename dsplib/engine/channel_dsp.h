#pragma once

#include <array>
#include <memory>
#include <span>

#include "dsplib/engine/receiver.h"
#include "noxa/dsplib/spectrum.h"

namespace noxa {

/// One input channel: its front end, its newest samples, and the receivers that listen to it.
/// Like all of the engine it has no lock of its own, and is for one thread at a time.
class ChannelDsp {
 public:
  explicit ChannelDsp(float Rate) : SampleRate(Rate) {}

  Outcome AddRx(uint32_t RxIdx, bool First, bool PlaysAudio);
  Outcome RemoveRx(uint32_t RxIdx);
  bool IsRxActive(uint32_t RxIdx) const { return RxIdx < Rx.size() && Rx[RxIdx]; }
  Receiver* FindRx(uint32_t RxIdx) { return IsRxActive(RxIdx) ? Rx[RxIdx].get() : nullptr; }

  float GetSampleRate() const { return SampleRate; }
  void SetSampleRate(float Rate);

  /// True when the block completed the outputs of receiver 0.
  bool ProcessBlock(std::span<const Complex, InputBlockSamples> Block) noexcept;
  void ProcessAudioBlock(std::span<const Complex, AudioBlockFrames> Frames) noexcept;

  /// The newest samples that left the front end, oldest first.
  void CopySnapshot(std::span<Complex, SpectrumBins> Destination) const;

 private:
  void UpdateSnapshot(std::span<const Complex, InputBlockSamples> Block) noexcept;

  float SampleRate;  // Hz
  std::array<Complex, SpectrumBins> Snapshot{};
  std::array<std::unique_ptr<Receiver>, DspMaxReceivers> Rx;
};

}  // namespace noxa
