#pragma once

#include <array>
#include <optional>
#include <span>

#include "dsplib/engine/lms_filter.h"

namespace noxa {

/// Removes from the audio what can be predicted from its past: steady tones.
class AutoNotch {
 public:
  AutoNotch() : Predictor(std::in_place, DefaultTaps, DefaultDelay) {}

  void SetAutoNotchOn(bool On) { AutoNotchOn = On; }
  void SetAutoNotchLeak(float Leak) { AutoNotchLeak = Leak; }
  void SetAutoNotchStep(float Step) { AutoNotchStep = Step; }

  /// Starts afresh, with Delay limited to one block. When Taps is out of range, or memory is short,
  /// the notch passes the audio until it is given another length.
  void SetAutoNotchLength(int32_t Taps, int32_t Delay);

  /// In place.
  void RunAutoNotch(std::span<float, AudioBlockFrames> Audio) noexcept;

 private:
  static constexpr size_t DefaultTaps = 512;
  static constexpr size_t DefaultDelay = 1024;  // samples
  static constexpr int32_t MaxTaps = 16384;

  bool AutoNotchOn = false;
  float AutoNotchLeak = 0.9999f;
  float AutoNotchStep = 0.01f;
  std::optional<LmsFilter> Predictor;
  std::array<float, AudioBlockFrames> Prediction{};
};

}  // namespace noxa
