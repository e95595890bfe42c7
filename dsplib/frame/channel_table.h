#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "dsplib/audio/wav_header.h"
#include "dsplib/engine/channel_dsp.h"
#include "primitives/fair_mutex.h"

namespace noxa {

/// A channel or receiver, or none. No block is processed while it exists, so keep it briefly, and
/// never two at once.
template <class T>
class Locked {
 public:
  Locked(std::unique_lock<FairMutex> Lock, T* Object) : Lock(std::move(Lock)), Object(Object) {}

  explicit operator bool() const { return Object != nullptr; }
  T& operator*() const { return *Object; }
  T* operator->() const { return Object; }

 private:
  std::unique_lock<FairMutex> Lock;
  T* Object;
};

/// The samples of each channel; a channel whose span is empty hears silence.
using ChannelSignals = std::array<std::span<const Complex>, DspMaxChannels>;

/// Receiver 0 of channel 0: it sets the rhythm of the outputs, and is recorded and streamed.
inline constexpr RxTarget FirstRx = {0, 0};

constexpr bool IsSlot(RxTarget Target) {
  return Target.ChannelIdx < DspMaxChannels && Target.RxIdx < DspMaxReceivers;
}

/// Owns the channels, and the one lock that keeps commands and the processing of blocks apart.
class ChannelTable {
 public:
  Outcome AddChannel(uint32_t ChannelIdx, int64_t Rate);
  Outcome RemoveChannel(uint32_t ChannelIdx);
  Outcome AddRx(RxTarget Target, bool PlaysAudio);
  Outcome RemoveRx(RxTarget Target);
  void RemoveAllChannels();
  void RemoveAllRx();

  Locked<ChannelDsp> FindChannel(uint32_t ChannelIdx);
  Locked<Receiver> FindReceiver(RxTarget Target);

  /// Calls Visit(RxTarget, Receiver&) under the lock.
  void ForEachReceiver(auto&& Visit) {
    const std::lock_guard Lock(ChannelBusy);
    for (uint32_t ChannelIdx = 0; ChannelIdx < DspMaxChannels; ++ChannelIdx) {
      for (uint32_t RxIdx = 0; RxIdx < DspMaxReceivers; ++RxIdx) {
        const RxTarget Target = {ChannelIdx, RxIdx};
        if (Receiver* Rx = ReceiverAt(Target)) Visit(Target, *Rx);
      }
    }
  }

  /// Runs every channel on its input block at Offset. True when FirstRx completed its outputs.
  bool ProcessChannels(const ChannelSignals& Signals, size_t Offset);

  /// Hands played audio to every receiver. True when FirstRx is among them.
  bool ProcessAudioChannels(std::span<const Complex, AudioBlockFrames> Frames);

  /// The last audio block of FirstRx, for work that must not hold the lock. False without it.
  bool CopyFirstAudio(std::span<AudioFrame, AudioBlockFrames> Destination);

  /// Nothing without FirstRx, and nothing without channel 0.
  std::optional<RxInfo> FirstRxInfo();
  std::optional<int> FirstChannelRate();

  /// Gives channel 0 the rate of a played recording, if it has another.
  void FollowRate(int Rate);

 private:
  ChannelDsp* ChannelAt(uint32_t ChannelIdx);
  Receiver* ReceiverAt(RxTarget Target);

  FairMutex ChannelBusy;
  std::array<std::unique_ptr<ChannelDsp>, DspMaxChannels> Channels;
  std::array<Complex, InputBlockSamples> Silence{};
};

}  // namespace noxa
