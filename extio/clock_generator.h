#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "extio/last_error.h"
#include "extio/usb_device.h"

namespace noxa::extio {

enum class ClockRate : int32_t { High = 122'880'000, Low = 98'304'000 };

/// The Si5338 that makes the system clock, reached over the receiver's I2C bus.
class ClockGenerator {
 public:
  ClockGenerator(const UsbDevice& Device, LastError& Error) : Device(Device), Error(Error) {}

  /// The datasheet's load of a whole register map.
  bool ProgramClockGenerator(ClockRate Rate);

  /// Changes the output divider while the PLL keeps running.
  bool SwitchClockGenerator(ClockRate Rate);

 private:
  bool ReturnToPage0();
  bool WriteClockRegisterMap(std::span<const std::byte> Map);
  bool CopyFrequencyCalibration();
  bool AwaitAlarmsClear(uint8_t Alarms);

  /// These three read back what they wrote. Bits outside Mask keep their value.
  bool CopyClockRegister(uint8_t From, uint8_t To, uint8_t Mask);
  bool WriteClockBits(uint8_t Register, uint8_t Value, uint8_t Mask);
  bool WriteClockRegister(uint8_t Register, uint8_t Value);

  std::optional<uint8_t> ReadClockRegister(uint8_t Register);
  bool I2cWrite(uint8_t Register, uint8_t Value);

  const UsbDevice& Device;
  LastError& Error;
  bool MayBeOnPage1 = false;  ///< After a sequence that broke off.
};

}  // namespace noxa::extio
