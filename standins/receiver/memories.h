// The receiver's EEPROM, and the RAM that its boot loader fills.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>

#include "standins/receiver/simulated_bus.h"

namespace noxa::sim {

/// Addresses wrap at its end.
class Eeprom {
 public:
  /// As it leaves the factory.
  explicit Eeprom(const DeviceSetup& Setup);

  void Read(uint16_t Address, std::span<uint8_t> Data) const;
  void Write(uint16_t Address, std::span<const uint8_t> Data);

 private:
  Bytes Cells = Bytes(0x10000, 0xFF);
};

class Ram {
 public:
  void Read(uint32_t Address, std::span<uint8_t> Data) const;
  void Write(uint32_t Address, std::span<const uint8_t> Data);

 private:
  static constexpr uint32_t PageBytes = 4096;

  std::map<uint32_t, std::array<uint8_t, PageBytes>> Pages;  // those written, by number
};

}  // namespace noxa::sim
