/*
 * Turns a programme's name and text into RDS groups, and groups into samples of their data signal.
 * EncodeRdsProgramme interleaves name and text groups, whose words get their check words from
 * EncodeRdsGroup. RdsWaveform works out one symbol shape when it is built; from then on StartBit
 * sums the overlapping symbols once a bit, and Next just reads between the points of that sum.
 */
#include "standins/signals/rds_encoder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace noxa::signals {
namespace {

constexpr size_t BlockBits = 26, CheckBits = 10, GroupBits = 4 * BlockBits;
constexpr uint32_t Generator = 0x5B9;  // x^10 + x^8 + x^7 + x^5 + x^4 + x^3 + 1
constexpr uint32_t OffsetA = 0x0FC, OffsetB = 0x198, OffsetC = 0x168, OffsetCPrime = 0x350,
                   OffsetD = 0x1B4;

// Fields of a group's second word.
constexpr unsigned TypeName = 0x0000, TypeText = 0x2000, VersionBBit = 0x0800, TextFlagBit = 0x0010;

constexpr size_t NameSegments = 4, MaxTextSegments = 16;
constexpr uint16_t NoAlternativeFrequencies = 0xE0CD;

// The check word is the remainder of a division without carries, with the offset word added by
// exclusive or. Word 1 with OffsetA: 0x400 ^ 0x5B9 leaves 0x1B9, and 0x1B9 ^ 0x0FC is 0x145, so
// the block is 0x545.
uint32_t EncodeBlock(uint16_t Word, uint32_t Offset) {
  const uint32_t Shifted = uint32_t{Word} << CheckBits;
  uint32_t Remainder = Shifted;
  for (size_t Bit = BlockBits - 1; Bit >= CheckBits; --Bit) {
    if (Remainder >> Bit & 1) Remainder ^= Generator << (Bit - CheckBits);
  }
  return Shifted | (Remainder ^ Offset);
}

uint16_t CharacterPair(const std::string& Text, size_t Pair) {
  const auto At = [&](size_t Index) { return uint8_t(Index < Text.size() ? Text[Index] : ' '); };
  return uint16_t(At(2 * Pair) << 8 | At(2 * Pair + 1));
}

RdsGroup NameGroup(const RdsProgramme& Programme, size_t Segment) {
  const auto Header = uint16_t(TypeName | (Programme.VersionB ? VersionBBit : 0) | Segment);
  const uint16_t Third = Programme.VersionB ? Programme.Pi : NoAlternativeFrequencies;
  return EncodeRdsGroup({Programme.Pi, Header, Third, CharacterPair(Programme.Name, Segment)});
}

RdsGroup TextGroup(const RdsProgramme& Programme, size_t Segment) {
  const auto Header = uint16_t(TypeText | (Programme.TextFlag ? TextFlagBit : 0) | Segment);
  if (Programme.VersionB) {
    return EncodeRdsGroup({Programme.Pi, uint16_t(Header | VersionBBit), Programme.Pi,
                           CharacterPair(Programme.Text, Segment)});
  }
  return EncodeRdsGroup({Programme.Pi, Header, CharacterPair(Programme.Text, 2 * Segment),
                         CharacterPair(Programme.Text, 2 * Segment + 1)});
}

/// The impulse response of the shaping filter cos(pi f / 4), with time in bits and f in bit rates.
double ShapedImpulse(double Time) {
  // At times of 1/8 either side of 0, numerator and divisor are both 0, and pi / 4 is the limit.
  // The constructor's grid of 1/64 bit hits these times exactly.
  const double Divisor = 1 - 64 * Time * Time;
  return Divisor == 0 ? std::numbers::pi / 4 : std::cos(4 * std::numbers::pi * Time) / Divisor;
}

}  // namespace

RdsGroup EncodeRdsGroup(const std::array<uint16_t, 4>& Words) {
  return {EncodeBlock(Words[0], OffsetA), EncodeBlock(Words[1], OffsetB),
          EncodeBlock(Words[2], Words[1] & VersionBBit ? OffsetCPrime : OffsetC),
          EncodeBlock(Words[3], OffsetD)};
}

std::vector<RdsGroup> EncodeRdsProgramme(const RdsProgramme& Programme) {
  const size_t SegmentLength = Programme.VersionB ? 2 : 4;
  const size_t TextSegments =
      std::min((Programme.Text.size() + SegmentLength - 1) / SegmentLength, MaxTextSegments);
  std::vector<RdsGroup> Groups;
  // Ten characters in version A make 3 text segments, yet 4 rounds run so that the name is whole.
  // With more than 4 text segments the name starts again at its first.
  for (size_t Segment = 0; Segment < std::max(NameSegments, TextSegments); ++Segment) {
    Groups.push_back(NameGroup(Programme, Segment % NameSegments));
    if (Segment < TextSegments) Groups.push_back(TextGroup(Programme, Segment));
  }
  return Groups;
}

RdsWaveform::RdsWaveform(std::vector<RdsGroup> Groups, double BitsPerSample)
    : Groups(std::move(Groups)), BitsPerSample(BitsPerSample) {
  for (size_t Point = 0; Point < Symbol.size(); ++Point) {
    const double Time = double(Point) / PointsPerBit - SpanBits / 2.0;
    Symbol[Point] = ShapedImpulse(Time + 0.25) - ShapedImpulse(Time - 0.25);
  }
  const double Peak = std::ranges::max(Symbol);
  for (double& Value : Symbol) Value /= Peak;
}

double RdsWaveform::Next() {
  if (Groups.empty()) return 0;
  // As BitsPerSample is below 1, a sample crosses at most one bit boundary. Position then stays
  // below 1, so Point + 1 is at most 64, the last index of Points.
  Position += BitsPerSample;
  if (Position >= 1) {
    Position -= 1;
    StartBit();
  }
  const double Place = Position * PointsPerBit;
  const auto Point = size_t(Place);
  return Points[Point] + (Points[Point + 1] - Points[Point]) * (Place - double(Point));
}

void RdsWaveform::StartBit() {
  // Bit 130 is the first of block 1 in group 1, and a block goes out from its top bit down. A 1
  // flips Level and a 0 keeps it.
  const uint32_t Block = Groups[NextBit / GroupBits][NextBit % GroupBits / BlockBits];
  if (Block >> (BlockBits - 1 - NextBit % BlockBits) & 1) Level = !Level;
  NextBit = (NextBit + 1) % (Groups.size() * GroupBits);

  std::shift_right(Signs.begin(), Signs.end(), 1);
  Signs[0] = Level ? 1 : -1;
  Points.fill(0);
  // The oldest symbol, of age 7, ends at 7 * 64 + 64 = 512, the last index of Symbol.
  for (size_t Age = 0; Age < SpanBits; ++Age) {
    for (size_t Point = 0; Point < Points.size(); ++Point) {
      Points[Point] += Signs[Age] * Symbol[Age * PointsPerBit + Point];
    }
  }
}

}  // namespace noxa::signals
