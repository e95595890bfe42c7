#pragma once

#include <array>
#include <span>
#include <vector>

#include "dsplib/frame/channel_table.h"

namespace noxa {

/// How the samples of one IQ callback divide among the channels, which lie one after another.
struct CallbackLayout {
  size_t ChannelCount = 0;
  std::array<size_t, DspMaxChannels> SamplesPerCallback{};

  uint64_t Total() const;
};

/// Sorts callbacks by channel, and gathers small ones until channel 0 has a whole input block.
class IqInput {
 public:
  static constexpr size_t Capacity = 600000;  // samples of one channel

  /// TwoStreams: channels 0 and 1 are always gathered, so that they can be combined in place.
  void SetLayout(const CallbackLayout& NewLayout, bool TwoStreams);
  const CallbackLayout& GetLayout() const { return Layout; }

  /// Forgets what was gathered. A callback is divided equally, unless KeepShares is set and it has
  /// the layout's total.
  void Restart(bool KeepShares);

  /// True when the size is a new one, and the shares have followed it.
  bool FollowCallbackSize(size_t Count);

  /// The samples of one processing pass, equally many of each channel; none while there is no whole
  /// block. They last until the next call, and no longer than the callback's own.
  ChannelSignals Gather(std::span<const Complex> Callback);

  /// A channel's samples in the last pass, with TwoStreams.
  std::span<Complex> Stream(size_t ChannelIdx, size_t Count) {
    return std::span(ChannelIqRing[ChannelIdx]).first(Count);
  }

 private:
  bool CanPassOnInPlace() const;

  CallbackLayout Layout;
  bool AlwaysGather = false;
  uint64_t LastCallbackCount = 0;
  std::array<std::vector<Complex>, DspMaxChannels> ChannelIqRing;
  std::array<size_t, DspMaxChannels> ChannelFill{};
};

}  // namespace noxa
