#pragma once

#include <cstdint>

#include "dsplib/engine/smooth_level.h"

namespace noxa {

/// The S-meter and the squelch, which are fed once a filter step.
class LevelMeter {
 public:
  LevelMeter();

  /// The next measurement rises from nothing. Until then the readings stay.
  void InitLevelMeter() { Level = 0; }

  /// 1 is on and 0 off; any other value mutes the detectors whatever the level.
  void SetSquelchOn(uint8_t On) { SquelchOn = On; }
  void SetSquelchThreshold(float Db) { SquelchThresholdLevel = Db; }

  /// Nrg is the amplitude in the passband.
  void MeasureLevel(float Nrg) noexcept;

  float GetSMeterDb() const { return LevelDb; }

  /// What the host is told: false only while the squelch is on and open.
  bool GetSquelchFlag() const { return SquelchOn != 1 || SquelchClosed; }

  bool Mutes() const { return SquelchOn == 1 ? SquelchClosed : SquelchOn != 0; }

 private:
  static constexpr float UnmeasuredDb = -150;  // below any receiver's noise

  Smoothing Poles;
  double Level = 0;
  float LevelDb = UnmeasuredDb;
  uint8_t SquelchOn = 0;
  bool SquelchClosed = false;
  float SquelchThresholdLevel = -110;  // dB
};

}  // namespace noxa
