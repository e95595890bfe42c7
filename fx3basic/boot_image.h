// The FX3's boot image: "CY", two control bytes, sections of {length in words, address, data} up to
// a length of 0, and the entry address. What follows that is not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace noxa {

enum class DownloadResult {
  Done = 0,
  Failed = 1,  ///< A request failed, the read-back differed, or no path was stored.
  NoSignature = 3,
  BeyondImage = 5,
  FileUnreadable = 6,
  ChunkTooLarge = 8,  ///< Larger than the whole image.
};

/// What one request writes to RAM.
struct BootChunk {
  static constexpr size_t MaxBytes = 2048;

  uint32_t Address;
  std::span<const std::byte> Data;
};

struct BootImage {
  std::vector<BootChunk> Chunks;  ///< Of a faulty image, those ahead of the fault.
  uint32_t EntryAddress = 0;
  DownloadResult Result = DownloadResult::Done;
};

/// Takes any bytes. The chunks point into them.
BootImage ParseBootImage(std::span<const std::byte> Bytes);

}  // namespace noxa
