#include "extio/unlock_block.h"

#include <algorithm>

namespace noxa::extio {

const uint8_t RelockByte = 0;

std::array<uint8_t, 32> ComputeUnlockBlock(const SerialBlock& SerialNumber) {
  std::array<uint8_t, 32> Block;
  std::ranges::transform(SerialNumber, Block.begin(),
                         [](char Byte) { return static_cast<uint8_t>(~Byte); });
  return Block;
}

}  // namespace noxa::extio
