#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "dsplib/audio/binary_file.h"
#include "dsplib/audio/wav_header.h"

namespace noxa {

/// Writes one file, which holds whole blocks only, whatever fails.
class WavWriter {
 public:
  enum class Creation { Done, CannotOpen, CannotSeek };

  explicit WavWriter(size_t BlockBytes) : BlockBytes(BlockBytes) {}

  /// The header goes out first, with sizes of 0, so that a file cut short by a crash still plays.
  /// When the file cannot be had, the one closed last can still be amended.
  Creation Create(std::string_view Name, const WavHeader& Header);

  /// What the disk does not take is lost, and later blocks follow those that it took.
  void Append(std::span<const std::byte> Blocks) noexcept;

  /// Writes the header again, with the sizes of what the file holds. Nothing when no file is open.
  void Close(const WavHeader& Header) noexcept;

  /// Clears the name of the next file in the file closed last, when no such file was made after
  /// all.
  void ForgetNextFile() noexcept;

  bool IsOpen() const { return WavFile.IsOpen(); }
  uint64_t FileBlockCount() const { return BlockCount; }

  /// True once a write has failed, to this file or an earlier one.
  bool HasFailed() const { return Failed; }

 private:
  void WriteWavHeader(WavHeader Header) noexcept;
  uint64_t DataBytes() const { return BlockCount * BlockBytes; }

  size_t BlockBytes;
  BinaryFile WavFile;
  uint64_t BlockCount = 0;
  bool Failed = false;
};

}  // namespace noxa
