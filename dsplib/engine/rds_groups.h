#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace noxa {

/// The information words of an RDS group's four blocks.
struct RdsGroupWords {
  uint16_t A, B, C, D;
};

/// Finds the groups in a stream of RDS bits. One with any error is dropped whole.
class RdsGroupSync {
 public:
  /// Returns the group that this bit completes.
  std::optional<RdsGroupWords> RdsShiftBit(bool Bit) noexcept;

 private:
  std::array<uint32_t, 4> RdsBlockRegisters{};  // the last 104 bits, 26 in each, oldest first
  int RdsBitCountdown = 1;                      // bits until the next check
};

/// What a station has said of itself. Characters are as received, and NUL where none was.
struct WBFMStationRds {
  uint16_t PI = 0;
  std::array<char, 8> PS{};   // programme service name
  std::array<char, 64> RT{};  // radio text
  bool TextAB = false;

  /// Takes what a group of this station carries of name or text.
  void RdsDecodeGroup(const RdsGroupWords& Group) noexcept;
};

}  // namespace noxa
