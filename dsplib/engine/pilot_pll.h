#pragma once

#include <span>

#include "dsplib/engine/loop_filter.h"
#include "primitives/samples.h"

namespace noxa {

inline constexpr double PilotFrequency = 19000;  // Hz

/// Locks an oscillator to the stereo pilot.
///
/// The loop is that of one update per 192 kHz multiplex sample. Its input is only 100 Hz wide, so
/// it takes four updates at a time, and sees every fourth sample.
class PilotPll {
 public:
  /// Replaces each sample of the analytic pilot by exp(-j Phase), the carrier that brings it to 0.
  void TrackPilot(std::span<Complex, AudioBlockFrames> Pilot) noexcept;

  /// Back to phase 0 and 19 kHz. The carrier follows after one sample.
  void ResetPilotPll();

 private:
  static constexpr double PilotNaturalFrequency = 5;  // Hz
  static constexpr double PilotDamping = 0.8;

  // Its output is the offset from 19 kHz.
  LoopFilter PilotLoopFilter{PilotNaturalFrequency, PilotDamping, AudioRate};
  double PilotPhase = 0;  // radians
  double PilotError = 0;
  Complex NextCarrier = 1;
};

}  // namespace noxa
