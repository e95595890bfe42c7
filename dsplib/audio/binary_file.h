#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>

namespace noxa {

/// A file that is read and written at 64-bit offsets. Nothing is buffered: what a write reports as
/// written is with the operating system, and outlives the process.
class BinaryFile {
 public:
  enum class Access {
    Read,    ///< An ordinary file that exists: no folder or device.
    Update,  ///< The same, for writing too.
    Create,  ///< For writing; an existing file is emptied.
    Extend   ///< For writing at the end; an existing file is kept.
  };

  bool Open(std::string_view Name, Access Wanted);

  /// Opens the file named last once more, as Update, in the folder where it was then.
  bool Reopen() noexcept;

  /// False when the system reports a write error only now.
  bool Close() noexcept;

  bool IsOpen() const { return Stream.is_open(); }
  bool CanSeek() noexcept { return SeekTo(0); }
  uint64_t Size() noexcept;

  /// Both return the number of bytes transferred.
  size_t ReadAt(uint64_t Offset, std::span<std::byte> Bytes) noexcept;
  size_t WriteAt(uint64_t Offset, std::span<const std::byte> Bytes) noexcept;

  /// Drops what lies beyond this length.
  void Shorten(uint64_t Length) noexcept;

 private:
  bool OpenPath(std::ios::openmode Mode) noexcept;
  bool SeekTo(uint64_t Offset) noexcept;

  std::filesystem::path Path;  // absolute, since the host may change the current folder
  std::fstream Stream;
};

}  // namespace noxa
