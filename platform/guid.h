/*
 * A 16-byte identifier in the layout of a Windows GUID, compared field by field.
 */
#pragma once

#include <array>
#include <cstdint>

namespace noxa::platform {

struct Guid {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  std::array<uint8_t, 8> Data4;

  bool operator==(const Guid&) const = default;
};
static_assert(sizeof(Guid) == 16);

}  // namespace noxa::platform
