// The Si5338 on the receiver's I2C bus, as far as its load and its switch can tell.
#pragma once

#include <array>
#include <cstdint>

#include "standins/receiver/simulated_bus.h"

namespace noxa::sim {

inline constexpr int HighClockHz = 122'880'000;
inline constexpr int LowClockHz = 98'304'000;

class ClockGenerator {
 public:
  using Pages = std::array<std::array<uint8_t, 256>, 2>;

  uint8_t Read(uint8_t Register, const Conditions& Now);
  void Write(uint8_t Register, uint8_t Value);

  /// Nominal. 0 unless it was reset, calibrated and switched on, with a known divider.
  int OutputHz() const;

  /// Whether this write would change the divider while the clock runs.
  bool WouldRetune(uint8_t Register, uint8_t Value) const;

  const Pages& Registers() const { return Memory; }

 private:
  uint8_t ReadStatus(const Conditions& Now);
  bool IsCalibrated() const;

  Pages Memory{};
  size_t Page = 0;
  bool WasReset = false;
  bool Settling = false;  // the next poll finds no lock, so that a host has to poll
};

}  // namespace noxa::sim
