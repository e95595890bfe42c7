// The transmitting side of the Radio Data System, after IEC 62106.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace noxa::signals {

inline constexpr double RdsBitRate = 1187.5;  // bit/s

/// Four blocks of 26 bits: an information word, then its check word.
using RdsGroup = std::array<uint32_t, 4>;

/// Adds the check words. Bit 11 of the second word marks version B, whose third offset word is C'.
RdsGroup EncodeRdsGroup(const std::array<uint16_t, 4>& Words);

struct RdsProgramme {
  uint16_t Pi = 0;
  std::string Name{};  // padded with blanks to 8 characters
  std::string Text{};  // up to 64 characters, 32 in version B; padded to a whole segment
  bool VersionB = false;
  bool TextFlag = false;  // A/B: a change tells receivers to clear their text
};

/// One round of the groups that carry a programme: types 0 and 2 in turn.
std::vector<RdsGroup> EncodeRdsProgramme(const RdsProgramme& Programme);

/// Sends groups round and round as differentially coded, shaped biphase symbols.
class RdsWaveform {
 public:
  /// Silent without groups. A sample is shorter than a bit.
  RdsWaveform(std::vector<RdsGroup> Groups, double BitsPerSample);

  /// The next sample of the data signal, which peaks at about 1.
  double Next();

 private:
  static constexpr size_t SpanBits = 8;  // a symbol's tails are 70 dB down beyond this
  static constexpr size_t PointsPerBit = 64;

  void StartBit();

  std::vector<RdsGroup> Groups;
  double BitsPerSample;
  std::array<double, SpanBits * PointsPerBit + 1> Symbol;
  size_t NextBit = 0;
  bool Level = false;
  std::array<double, SpanBits> Signs{};           // of the symbols still sounding, newest first
  std::array<double, PointsPerBit + 1> Points{};  // their sum during the current bit
  double Position = 0;                            // within that bit, 0 to 1
};

}  // namespace noxa::signals
