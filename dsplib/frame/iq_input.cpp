/*
 * Divides IQ callbacks into channel shares and passes on views, either of the callback itself or
 * of the gathering buffers. SetLayout sets the shares and buffers, and FollowCallbackSize must see
 * a callback of a new size before Gather does. Gather needs a callback at least as long as the
 * shares together.
 */
#include "dsplib/frame/iq_input.h"

#include <numeric>

namespace noxa {

uint64_t CallbackLayout::Total() const {
  return std::accumulate(SamplesPerCallback.begin(), SamplesPerCallback.begin() + ChannelCount,
                         uint64_t{0});
}

void IqInput::SetLayout(const CallbackLayout& NewLayout, bool TwoStreams) {
  // No channel is in use until all have their memory.
  Layout = {};
  const size_t Buffers = std::max<size_t>(NewLayout.ChannelCount, TwoStreams ? 2 : 0);
  for (size_t Index = 0; Index < DspMaxChannels; ++Index) {
    ChannelIqRing[Index] = std::vector<Complex>(Index < Buffers ? Capacity : 0);
  }
  Layout = NewLayout;
  AlwaysGather = TwoStreams;
  Restart(false);
}

void IqInput::Restart(bool KeepShares) {
  // Zero differs from the size of a callback with samples, so FollowCallbackSize redivides the
  // next one.
  LastCallbackCount = KeepShares ? Layout.Total() : 0;
  ChannelFill = {};
}

bool IqInput::FollowCallbackSize(size_t Count) {
  if (Count == LastCallbackCount || Layout.ChannelCount == 0) return false;
  LastCallbackCount = Count;
  // Whole division: 1000 samples for 3 channels make 333 each, and Gather leaves the last one
  // unused.
  Layout.SamplesPerCallback.fill(Count / Layout.ChannelCount);
  return true;
}

ChannelSignals IqInput::Gather(std::span<const Complex> Callback) {
  ChannelSignals Pass;
  const bool InPlace = CanPassOnInPlace();
  for (size_t Index = 0; Index < Layout.ChannelCount; ++Index) {
    const auto Share = Callback.first(Layout.SamplesPerCallback[Index]);
    Callback = Callback.subspan(Share.size());
    if (InPlace) {
      Pass[Index] = Share;
    } else if (Share.size() <= Capacity - ChannelFill[Index]) {
      std::ranges::copy(Share, ChannelIqRing[Index].begin() + ChannelFill[Index]);
      ChannelFill[Index] += Share.size();
    }
  }
  // In place, nothing was filled, so this returns the views of the callback.
  if (ChannelFill[0] < InputBlockSamples) return Pass;

  for (size_t Index = 0; Index < DspMaxChannels; ++Index) {
    if (!ChannelIqRing[Index].empty()) Pass[Index] = Stream(Index, ChannelFill[0]);
  }
  ChannelFill = {};
  return Pass;
}

// The usual case, in which the copy would be a tenth of all the work.
bool IqInput::CanPassOnInPlace() const {
  const auto Shares = std::span(Layout.SamplesPerCallback).first(Layout.ChannelCount);
  const size_t First = Layout.SamplesPerCallback[0];
  // Samples already gathered must go out first, so an empty buffer is a condition too.
  return !AlwaysGather && ChannelFill[0] == 0 && First >= InputBlockSamples && First <= Capacity &&
         std::ranges::count(Shares, First) == std::ssize(Shares);
}

}  // namespace noxa
