#pragma once

#include <cstddef>
#include <cstdint>

#include "dsplib/audio/binary_file.h"
#include "dsplib/audio/wav_header.h"

namespace noxa {

/// What the headers read so far have told. A header may hold anything: only IsPlayable vouches for
/// its format.
struct WavFacts {
  WavHeader Header{};
  FileCheck Check = FileCheckOwn;
  uint8_t PlayFileType = RecTypeIq;  // of the last own file; a foreign one is taken to be the same
  uint64_t PlayBlockCount = 0;
  int32_t DurationMs = 0;

  /// The counts follow the file's length, not its size fields, so that a file that was never closed
  /// or is larger than 4 GiB plays to its end.
  void ReadWavHeader(BinaryFile& File);

  void SetUnreadable();

  bool IsPlayable() const;

  size_t BlockFrames() const;
  size_t BlockBytes() const { return BlockFrames() * Header.BlockAlign; }
  uint64_t OffsetOf(uint64_t Block) const { return sizeof(WavHeader) + Block * BlockBytes(); }

  /// The place of a time in the file, in blocks and their fraction.
  double BlocksIn(uint32_t TimeMs, double Rate) const;
};

/// How long these blocks last.
double BlocksToMs(uint64_t Blocks, size_t BlockFrames, double Rate);

}  // namespace noxa
