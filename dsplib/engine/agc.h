#pragma once

#include <array>
#include <span>

#include "dsplib/engine/look_ahead.h"
#include "noxa/dsplib/receiver.h"

namespace noxa {

/// Look-ahead peak AGC on 48 kHz audio. While it is off, a manual gain that clips at full scale.
class Agc {
 public:
  /// Attack and decay of AgcFast, AgcMedium and AgcSlow, in seconds.
  using TimeConstants = std::array<float, 6>;

  Agc() { SetAgc(false, AgcSlow); }

  /// An unknown type counts as AgcSlow.
  void SetAgc(bool On, uint32_t Type);
  void SetAgcTimeConstants(const TimeConstants& Seconds);

  /// These two take the position of the host's control.
  void SetAgcManualGain(float Position);
  void SetAgcAutoThreshold(float Position);

  /// Forgets the peak, so that the gain is the largest that the threshold allows.
  void ResetPeak();

  bool GetClipFlag() const { return ClipFlag; }

  /// Those of the current type. The AGC itself attacks at once.
  Smoothing Poles() const { return AgcPoles; }

  /// In place. The automatic gain brings peaks to AgcTarget.
  void RunAgc(std::span<float, AudioBlockFrames> Audio, float AgcTarget) noexcept;

 private:
  void ApplyManualGain(std::span<float, AudioBlockFrames> Audio) noexcept;

  bool AgcOn = false;
  uint32_t AgcType = AgcSlow;
  TimeConstants AgcTimeConstants = {0.005f, 0.2f, 0.015f, 2.0f, 0.025f, 4.0f};
  Smoothing AgcPoles;
  float AgcAutoThreshold = 1;
  float AgcManualGain = 1;
  bool ClipFlag = false;
  LookAhead AgcRing;
};

}  // namespace noxa
