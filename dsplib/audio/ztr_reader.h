// Reads what the down-converter accessory ZTR says of itself.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace noxa {

struct ZtrInfo {
  std::string ZTRV1_IdString;
  int32_t DwConvFreq = 0;  // Hz
  bool Swap = false;
};

/// Fills Field with the accessory's EEPROM from Offset on; false when it cannot.
using ZtrEepromReader = std::function<bool(std::span<uint8_t> Field, size_t Offset)>;

/// FwVer is the receiver's hardware id; up to 1.0 there is no accessory, and the answer is empty.
/// None after a failure. Takes 20 ms a field.
std::optional<ZtrInfo> ReadZtrConfig(std::array<uint8_t, 2> FwVer,
                                     const ZtrEepromReader& ReadZtrEeprom);

}  // namespace noxa
