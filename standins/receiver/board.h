// The receiver's board: its chips, and the boot loader or the firmware that answers for them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "standins/receiver/clock_generator.h"
#include "standins/receiver/fpga.h"
#include "standins/receiver/memories.h"
#include "standins/receiver/sample_source.h"
#include "standins/receiver/simulated_bus.h"

namespace noxa::sim {

class Board {
 public:
  /// After a request to start the other program the board leaves the bus.
  enum class Outcome { Stays, Restarts };

  explicit Board(const DeviceSetup& Setup) : HardwareId(Setup.HardwareId), Parameters(Setup) {}

  /// Starts the boot loader or the firmware, with all chips as at power-up.
  void Boot(bool IntoBootLoader);
  bool IsInBootLoader() const { return InBootLoader; }

  /// Carries out a vendor request; Data is its data stage, in either direction.
  Outcome Serve(const Request& Sent, std::span<uint8_t> Data, const Conditions& Now);

  /// Nothing until the clock, the design and the format are all there.
  std::optional<StreamFormat> Stream(const Conditions& Now) const;

  /// The board's share of a device's state.
  DeviceState State() const;

  Fpga& Logic() { return Chips.Logic; }
  Eeprom& NonVolatileMemory() { return Parameters; }
  const Ram& ProgramMemory() const { return Program; }

 private:
  struct VolatileState {
    ClockGenerator Clock;
    Fpga Logic;
    bool EepromUnlocked = false;
    bool SwitchingClock = false;
    uint16_t ControlWordHigh = 0;
  };

  Outcome ServeBootLoader(const Request& Sent, std::span<uint8_t> Data);
  void ServeIn(const Request& Sent, std::span<uint8_t> Data, const Conditions& Now);
  void ServeOut(const Request& Sent, std::span<const uint8_t> Data);
  void WriteClock(uint8_t Register, uint8_t Value);
  void EndClockSwitch(uint16_t ClockIndex);

  std::array<uint8_t, 2> HardwareId;
  Eeprom Parameters;
  Ram Program;
  std::optional<uint32_t> EntryAddress;
  bool InBootLoader = false;
  VolatileState Chips;
};

}  // namespace noxa::sim
