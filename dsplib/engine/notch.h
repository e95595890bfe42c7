#pragma once

#include "primitives/tuned_notch.h"

namespace noxa {

/// Takes a narrow band out of a whole channel.
class Notch {
 public:
  /// The frequency counts from the channel's centre and wraps at the rate. A width for which the
  /// filter would be unstable leaves the notch off. The filter's state runs on.
  void Set(bool NewOn, int32_t FrequencyHz, int32_t BandWidthHz, double Rate) noexcept;

  /// While the notch is off, its state stands still.
  void Process(StripedBlock& Block) noexcept {
    if (On) Filter.Process(Block);
  }

 private:
  bool On = false;
  TunedNotch Filter;
};

}  // namespace noxa
