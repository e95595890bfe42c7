// What opens and closes the EEPROM's write lock. Both depend on the firmware: a build for real
// receivers puts the maker's rule into unlock_block.cpp.
#pragma once

#include <array>
#include <cstdint>

#include "common/eeprom_layout.h"

namespace noxa::extio {

extern const uint8_t RelockByte;

std::array<uint8_t, 32> ComputeUnlockBlock(const SerialBlock& SerialNumber);

}  // namespace noxa::extio
