#pragma once

#include "primitives/impulse_blanker.h"

namespace noxa {

/// Takes impulses out of a channel, before any filter can stretch them.
class NoiseBlanker {
 public:
  /// Threshold is a multiple of the mean magnitude.
  void Set(bool NewOn, float NewThreshold) {
    On = NewOn;
    Threshold = NewThreshold;
  }

  /// While the blanker is off, its means stand still.
  void Process(StripedBlock& Block) noexcept {
    if (On) Blanker.Process(Block, Threshold);
  }

 private:
  static constexpr MeanWeights MeanMag = {.Keep = 0.99999f, .Take = 0.00001f};
  static constexpr MeanWeights MeanIq = {.Keep = 0.999f, .Take = 0.001f};

  bool On = false;
  float Threshold = 6.5f;
  ImpulseBlanker Blanker{MeanMag, MeanIq};
};

}  // namespace noxa
