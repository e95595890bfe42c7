#pragma once

#include <span>

#include "dsplib/engine/channel_filter.h"
#include "dsplib/engine/mode_settings.h"
#include "primitives/overlap_save.h"

namespace noxa {

/// Turns filtered baseband into 48 kHz mono audio, in every mode but wide FM and DRM.
class Detector {
 public:
  Detector();

  /// Muted stands for a closed squelch.
  void Detect(const FilteredStep& Step, const ModeSettings& Settings, bool Muted,
              std::span<float, AudioBlockFrames> Audio) noexcept;

 private:
  void RunDetector(const FilteredStep& Step, const ModeSettings& Settings,
                   std::span<float, AudioBlockFrames> Audio) noexcept;

  Complex NfmPrevious;
  AudioFir InterpLowpass;
};

}  // namespace noxa
