// How the simulated parts read and write bytes, and how they refuse what is malformed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace noxa::sim {

/// Something that no correct host sends. The bus notes it, and the request fails.
struct Violation : std::runtime_error {
  using runtime_error::runtime_error;
};

inline void Require(bool Holds, const char* Complaint) {
  if (!Holds) throw Violation(Complaint);
}

/// Of up to four bytes.
inline uint32_t ReadLittleEndian(std::span<const uint8_t> Field) {
  uint32_t Value = 0;
  for (size_t Index = 0; Index < Field.size(); ++Index)
    Value |= uint32_t{Field[Index]} << 8 * Index;
  return Value;
}

inline void WriteLittleEndian(std::span<uint8_t> Field, uint32_t Value) {
  for (uint8_t& Byte : Field) {
    Byte = static_cast<uint8_t>(Value);
    Value >>= 8;
  }
}

}  // namespace noxa::sim
