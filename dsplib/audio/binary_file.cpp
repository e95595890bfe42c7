/*
 * Reads and writes a file at given offsets through an unbuffered fstream. Open keeps the absolute
 * path, which Reopen and Shorten use later. Each transfer first goes through SeekTo, which also
 * clears the error state, so one failed or short transfer does not block the next.
 */
#include "dsplib/audio/binary_file.h"

#include <algorithm>

#include "platform/text.h"

namespace noxa {
namespace {

static_assert(sizeof(std::streamoff) == 8);

std::ios::openmode ModeOf(BinaryFile::Access Wanted) {
  using enum BinaryFile::Access;
  if (Wanted == Read) return std::ios::in;
  if (Wanted == Update) return std::ios::in | std::ios::out;
  // Plain out empties an existing file, whereas app keeps it.
  return Wanted == Create ? std::ios::out : std::ios::app;
}

}  // namespace

bool BinaryFile::Open(std::string_view Name, Access Wanted) {
  Close();
  std::error_code Ignored;
  Path = std::filesystem::absolute(platform::AnsiPath(Name), Ignored);
  return OpenPath(ModeOf(Wanted));
}

bool BinaryFile::Reopen() noexcept {
  Close();
  return !Path.empty() && OpenPath(ModeOf(Access::Update));
}

// The buffer is closed directly because it returns the result. A file that is not open counts as
// closed well.
bool BinaryFile::Close() noexcept { return !IsOpen() || Stream.rdbuf()->close(); }

uint64_t BinaryFile::Size() noexcept {
  // A failed seek gives -1, which becomes 0.
  return std::max<std::streamoff>(Stream.rdbuf()->pubseekoff(0, std::ios::end), 0);
}

size_t BinaryFile::ReadAt(uint64_t Offset, std::span<std::byte> Bytes) noexcept {
  if (!SeekTo(Offset)) return 0;
  return Stream.read(reinterpret_cast<char*>(Bytes.data()), std::ssize(Bytes)).gcount();
}

// In a file opened with Extend, the system appends whatever the offset says.
size_t BinaryFile::WriteAt(uint64_t Offset, std::span<const std::byte> Bytes) noexcept {
  if (!SeekTo(Offset)) return 0;
  // The stream itself would not tell how much of a failed write arrived.
  return Stream.rdbuf()->sputn(reinterpret_cast<const char*>(Bytes.data()), std::ssize(Bytes));
}

void BinaryFile::Shorten(uint64_t Length) noexcept {
  std::error_code Ignored;
  // The test matters because resize_file would lengthen a shorter file.
  if (Size() > Length) std::filesystem::resize_file(Path, Length, Ignored);
}

bool BinaryFile::OpenPath(std::ios::openmode Mode) noexcept {
  std::error_code Ignored;
  // Create and Extend lack the in flag and may name a file that does not exist yet.
  if ((Mode & std::ios::in) && !std::filesystem::is_regular_file(Path, Ignored)) return false;

  // Must come before open to take effect dependably.
  Stream.rdbuf()->pubsetbuf(nullptr, 0);
  Stream.open(Path, Mode | std::ios::binary);
  return IsOpen();
}

bool BinaryFile::SeekTo(uint64_t Offset) noexcept {
  Stream.clear();
  return !Stream.seekp(static_cast<std::streamoff>(Offset)).fail();
}

}  // namespace noxa
