#pragma once

#include "noxa/dsplib/receiver.h"
#include "primitives/samples.h"

namespace noxa {

/// The rates and lengths with which a receiver works in one mode on one channel. A factor is the
/// channel's rate over a lower one, and its length what an input block yields at that lower rate.
struct RatePlan {
  static constexpr int NarrowCwRate = 6000;  // Hz

  /// InputRate is one that IsChannelRate accepts.
  constexpr RatePlan(int Mode, int InputRate)
      : ProcessingRate(Mode == DemodModeWbfm       ? BaseChannelRate
                       : Mode == DemodModeCwNarrow ? NarrowCwRate
                                                   : AudioRate),
        FftSize(Mode == DemodModeWbfm ? 16384 : 4096),
        DecimFactor(InputRate / ProcessingRate),
        Factor48(InputRate / AudioRate),
        Factor192(InputRate / BaseChannelRate) {}

  int ProcessingRate;  // Hz
  size_t FftSize;      // of the channel filter
  size_t DecimFactor;
  size_t Factor48;
  size_t Factor192;  // also the number of input blocks in a filter step

  size_t DecimLength = InputBlockSamples / DecimFactor;
  size_t Length48 = InputBlockSamples / Factor48;
  size_t Length192 = InputBlockSamples / Factor192;
  size_t NewSamples = DecimLength * Factor192;  // a filter step: 64 ms at the processing rate
  size_t FilterTaps = FftSize - NewSamples;
};

}  // namespace noxa
