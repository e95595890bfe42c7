/*
 * Fills and serves two byte stores. A new Eeprom starts with cells of 0xFF, over which its
 * constructor writes a parameter block and the accessory's fields through the same Write that
 * later callers use. Ram instead keeps a map of pages that grows as they are written.
 */
#include "standins/receiver/memories.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "standins/receiver/wire.h"

namespace noxa::sim {
namespace {

constexpr uint16_t ParametersAddress = 0x4000;

std::array<uint8_t, 128> FactoryParameters(const DeviceSetup& Setup) {
  constexpr size_t SerialCopy = 0x00, Version = 0x4C, Serial = 0x50, SerialBytes = 32;
  std::array<uint8_t, 128> Block{};
  for (const size_t Offset : {SerialCopy, Serial}) {
    std::ranges::copy(Setup.Serial.substr(0, SerialBytes), &Block[Offset]);
  }
  std::ranges::copy(Setup.HardwareId, &Block[Version]);
  return Block;
}

std::array<uint8_t, 29> AccessoryFields() {
  constexpr size_t Check = 15, Frequency = 20, Swap = 24;
  static_assert(sizeof AccessoryId == Check + 1);
  std::array<uint8_t, 29> Fields{};
  std::copy_n(AccessoryId, Check, Fields.begin());
  // The check byte is the XOR of the 15 characters before it, and stands where the text's
  // terminating zero would be.
  Fields[Check] = std::accumulate(&Fields[0], &Fields[Check], uint8_t{0}, std::bit_xor<uint8_t>());
  WriteLittleEndian(std::span(Fields).subspan(Frequency, 4), AccessoryFrequency);
  Fields[Swap] = AccessorySwap;
  return Fields;
}

}  // namespace

Eeprom::Eeprom(const DeviceSetup& Setup) {
  Write(ParametersAddress, FactoryParameters(Setup));
  Write(ZtrEepromBase, AccessoryFields());
}

void Eeprom::Read(uint16_t Address, std::span<uint8_t> Data) const {
  // The 16-bit Address goes from 0xFFFF to 0, which keeps the index within the 65536 cells.
  for (uint8_t& Byte : Data) Byte = Cells[Address++];
}

void Eeprom::Write(uint16_t Address, std::span<const uint8_t> Data) {
  for (const uint8_t Byte : Data) Cells[Address++] = Byte;
}

void Ram::Read(uint32_t Address, std::span<uint8_t> Data) const {
  for (uint8_t& Byte : Data) {
    const auto Page = Pages.find(Address / PageBytes);
    // A page that was never written reads as zeros, and reading does not create it.
    Byte = Page == Pages.end() ? 0 : Page->second[Address % PageBytes];
    ++Address;
  }
}

void Ram::Write(uint32_t Address, std::span<const uint8_t> Data) {
  for (const uint8_t Byte : Data) {
    // The first write to a page creates it, filled with zeros. Address 0x1FFF is byte 4095 of page
    // 1, and the byte after it opens page 2.
    Pages[Address / PageBytes][Address % PageBytes] = Byte;
    ++Address;
  }
}

}  // namespace noxa::sim
