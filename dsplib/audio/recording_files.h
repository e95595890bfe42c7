#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dsplib/audio/file_report.h"
#include "dsplib/audio/wav_writer.h"

namespace noxa {

/// The length of "000.wav", with which the name of a recording's first file ends.
inline constexpr size_t FileNumberChars = 7;

/// Tells of a file that must not be overwritten. Any thread may ask.
using FileGuard = std::function<bool(std::string_view Name)>;

/// The files of one recording: for each of its streams a chain of numbered files, which begin and
/// end together. One thread at a time writes; the const members are for any thread.
class RecordingFiles {
 public:
  struct Settings {
    WavHeader Header;
    size_t BlockFrames;
    uint32_t MaxFileSizeMiB;
    FileGuard IsInUse;
  };

  RecordingFiles(Settings Wanted, FileReport& Report);

  /// Creates the first file of a further stream.
  WavWriter::Creation AddStream(const std::string& FirstName);

  /// How many more blocks the current files take.
  uint64_t Room() const { return MaxBlocksPerFile - FileBlockCount; }

  /// Adds whole blocks, at most Room(), to one stream.
  void Append(size_t StreamIdx, std::span<const std::byte> Blocks) noexcept;

  /// Closes the current files and creates the next, or ends the recording when it cannot. A file
  /// names only a successor that was made.
  void RollOver(uint32_t MaxFiles, const std::optional<RxInfo>& Rx) noexcept;

  /// Ends the recording, unless it has ended by itself.
  void Close(const std::optional<RxInfo>& Rx) noexcept;

  bool HasEnded() const { return Ended; }
  uint32_t Status() const { return RecorderStatus; }
  uint64_t BlocksWritten() const { return TotalBlockCount; }
  double TimeMs() const;

 private:
  struct Stream {
    std::string FirstName;
    std::string NextName;  // only while the files roll over
    WavWriter Writer;
  };

  void NameNextFiles();
  std::string NumberedName(const Stream& Of) const;
  bool CreateNextFiles();
  void ForgetNextNames() noexcept;
  WavWriter::Creation Create(WavWriter& Writer, const std::string& Name);
  void CloseFiles(const std::optional<RxInfo>& Rx) noexcept;
  void NoteWriteErrors() noexcept;

  FileReport& Report;
  const FileGuard IsInUse;
  const size_t BlockFrames;
  const size_t BlockBytes;
  const uint32_t SampleRate;
  const uint64_t MaxBlocksPerFile;

  WavHeader Header;
  std::vector<Stream> Streams;
  uint32_t FileIndex = 0;
  uint32_t FileNumber = 0;      // in the current names; ahead of FileIndex once one was skipped
  uint64_t FileBlockCount = 0;  // of the stream that lost least

  std::atomic<uint64_t> TotalBlockCount = 0;
  std::atomic<uint32_t> RecorderStatus = 0;
  std::atomic<bool> Ended = false;
};

}  // namespace noxa
