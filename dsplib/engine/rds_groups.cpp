/*
 * Finds groups in the bit stream by their check bits alone, then stores the text they carry.
 * RdsShiftBit keeps the newest 104 bits and returns four words once all four syndromes fit.
 * RdsDecodeGroup goes by the group's type and writes its characters where the segment number
 * points.
 */
#include "dsplib/engine/rds_groups.h"

#include <span>

namespace noxa {
namespace {

constexpr int BlockBits = 26, CheckBits = 10, GroupBits = 4 * BlockBits;
constexpr uint32_t BlockMask = (1u << BlockBits) - 1;

/// The parity-check matrix of IEC 62106, one row a bit, the first bit sent first.
constexpr std::array<uint16_t, BlockBits> RdsParityMatrix = {
    0x200, 0x100, 0x080, 0x040, 0x020, 0x010, 0x008, 0x004, 0x002, 0x001, 0x2DC, 0x16E, 0x0B7,
    0x287, 0x39F, 0x313, 0x355, 0x376, 0x1BB, 0x201, 0x3DC, 0x1EE, 0x0F7, 0x2A7, 0x38F, 0x31B};

constexpr unsigned SyndromeA = 0x3D8, SyndromeB = 0x3D4, SyndromeC = 0x25C, SyndromeCPrime = 0x3CC,
                   SyndromeD = 0x258;

// Fields of block B.
constexpr int TypeShift = 12, TypeName = 0, TypeText = 2;
constexpr unsigned VersionB = 0x0800, TextFlag = 0x0010, NameSegment = 0x3, TextSegment = 0xF;

// Xors the matrix rows of the set bits; the block's highest bit picks row 0.
unsigned RdsSyndrome(uint32_t Block) {
  unsigned Syndrome = 0;
  for (int Row = 0; Row < BlockBits; ++Row) {
    Syndrome ^= RdsParityMatrix[Row] * (Block >> (BlockBits - 1 - Row) & 1);
  }
  return Syndrome;
}

uint16_t InformationWord(uint32_t Block) { return uint16_t(Block >> CheckBits); }

void StorePair(std::span<char> Text, size_t Pair, uint16_t Word) {
  Text[2 * Pair] = char(Word >> 8);
  Text[2 * Pair + 1] = char(Word);
}

}  // namespace

std::optional<RdsGroupWords> RdsGroupSync::RdsShiftBit(bool Bit) noexcept {
  auto& [A, B, C, D] = RdsBlockRegisters;
  uint32_t Carry = Bit;
  // Goes from D back to A, so that the bit pushed out of one block enters the block before it.
  for (uint32_t* Block : {&D, &C, &B, &A}) {
    const uint32_t Shifted = *Block << 1 | Carry;
    *Block = Shifted & BlockMask;
    Carry = Shifted >> BlockBits;
  }
  if (--RdsBitCountdown > 0) return std::nullopt;

  const bool Whole = RdsSyndrome(A) == SyndromeA && RdsSyndrome(B) == SyndromeB &&
                     (RdsSyndrome(C) == SyndromeC || RdsSyndrome(C) == SyndromeCPrime) &&
                     RdsSyndrome(D) == SyndromeD;
  // After a whole group the next check waits 104 bits. After a failure the check is repeated at
  // each further bit until the blocks line up again.
  RdsBitCountdown = Whole ? GroupBits : 1;
  if (!Whole) return std::nullopt;
  return RdsGroupWords{InformationWord(A), InformationWord(B), InformationWord(C),
                       InformationWord(D)};
}

void WBFMStationRds::RdsDecodeGroup(const RdsGroupWords& Group) noexcept {
  const int Type = Group.B >> TypeShift;
  if (Type == TypeName) StorePair(PS, Group.B & NameSegment, Group.D);
  if (Type != TypeText) return;

  // A flipped flag announces a new text, so the remains of the old one are cleared.
  if (const bool Flag = Group.B & TextFlag; Flag != TextAB) {
    RT = {};
    TextAB = Flag;
  }
  const size_t Segment = Group.B & TextSegment;
  // With segment 3, version B fills characters 6 and 7 from D, and the other version fills 12 to
  // 15 from C and D.
  if (Group.B & VersionB) {
    StorePair(RT, Segment, Group.D);
  } else {
    StorePair(RT, 2 * Segment, Group.C);
    StorePair(RT, 2 * Segment + 1, Group.D);
  }
}

}  // namespace noxa
