// The parameter block in the receiver's EEPROM.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/control_transfer.h"

namespace noxa {

/// A serial number, padded with NULs. One of full length has no NUL.
using SerialBlock = std::array<char, 32>;

struct EepromParams {
  SerialBlock SerialCopy;
  int32_t FreqOffset;                ///< Hz, as the host gave it.
  int32_t FreqOffsetConv;            ///< Hz, added to the system clock.
  std::array<float, 9> OffsetValue;  ///< The terms of the level calibration, dB.
  std::array<uint8_t, 2> HwVersion;  ///< Major, minor.
  std::array<uint8_t, 2> Padding;
  SerialBlock SerialNumber;
  std::array<uint8_t, 16> Reserved;
};
static_assert(sizeof(EepromParams) == 128);

inline constexpr uint16_t EepromParamsAddress = 0x4000;
inline constexpr uint16_t SerialNumberAddress =
    EepromParamsAddress + offsetof(EepromParams, SerialNumber);
static_assert(SerialNumberAddress == 0x4050);

/// The wIndex of every request that concerns the EEPROM.
inline constexpr uint16_t EepromIndex = 1;

/// Reads as an IN request, and writes as an OUT request.
constexpr VendorRequest EepromRequest(uint16_t Address) {
  return {RequestEeprom, Address, EepromIndex};
}

}  // namespace noxa
