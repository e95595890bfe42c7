#pragma once

#include <array>
#include <memory>
#include <span>

#include "dsplib/engine/noise_blanker.h"
#include "dsplib/engine/notch.h"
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

  /// The notches stay as they were designed for the old rate, until they are set again.
  void SetSampleRate(float Rate);

  /// Which is 1 or 2; any other selector does nothing.
  void SetNotch(int Which, bool On, int32_t FrequencyHz, int32_t BandWidthHz) {
    if (Which == 1) Notch1.Set(On, FrequencyHz, BandWidthHz, SampleRate);
    if (Which == 2) Notch2.Set(On, FrequencyHz, BandWidthHz, SampleRate);
  }
  void SetNoiseBlanker(bool On, float Threshold) { Blanker.Set(On, Threshold); }

  /// True when the block completed the outputs of receiver 0.
  bool ProcessBlock(std::span<const Complex, InputBlockSamples> Block) noexcept;
  void ProcessAudioBlock(std::span<const Complex, AudioBlockFrames> Frames) noexcept;

  /// The newest samples that left the front end, oldest first.
  void CopySnapshot(std::span<Complex, SpectrumBins> Destination) const;

 private:
  void ProcessFrontEnd(std::span<const Complex, InputBlockSamples> Block) noexcept;

  float SampleRate;  // Hz
  NoiseBlanker Blanker;
  Notch Notch1, Notch2;
  StripedBlock Older, Newer;  // the front end's last two blocks, which also serve as the snapshot
  std::array<std::unique_ptr<Receiver>, DspMaxReceivers> Rx;
};

}  // namespace noxa
