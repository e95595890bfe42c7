#include "dsplib/audio/recording_files.h"

#include <algorithm>
#include <utility>

#include "dsplib/audio/file_names.h"

namespace noxa {
namespace {

constexpr size_t FileNumberDigits = 3;

}  // namespace

RecordingFiles::RecordingFiles(Settings Wanted, FileReport& Report)
    : Report(Report),
      IsInUse(std::move(Wanted.IsInUse)),
      BlockFrames(Wanted.BlockFrames),
      BlockBytes(BlockFrames * Wanted.Header.BlockAlign),
      SampleRate(Wanted.Header.SampleRate),
      MaxBlocksPerFile(std::max<uint64_t>((uint64_t{Wanted.MaxFileSizeMiB} << 20) / BlockBytes, 1)),
      Header(Wanted.Header) {}

WavWriter::Creation RecordingFiles::AddStream(const std::string& FirstName) {
  Streams.push_back({FirstName, {}, WavWriter(BlockBytes)});
  return Create(Streams.back().Writer, FirstName);
}

void RecordingFiles::Append(size_t StreamIdx, std::span<const std::byte> Blocks) noexcept {
  WavWriter& Writer = Streams[StreamIdx].Writer;
  Writer.Append(Blocks);
  NoteWriteErrors();
  if (Writer.FileBlockCount() > FileBlockCount) {
    TotalBlockCount += Writer.FileBlockCount() - FileBlockCount;
    FileBlockCount = Writer.FileBlockCount();
  }
}

void RecordingFiles::RollOver(uint32_t MaxFiles, const std::optional<RxInfo>& Rx) noexcept {
  const bool MayGoOn = ++FileIndex < MaxFiles;
  bool WentOn = false;
  try {
    if (MayGoOn) {
      NameNextFiles();
      CloseFiles(Rx);
      WentOn = CreateNextFiles();
    }
  } catch (const std::exception&) {
    // Out of memory: the next files cannot be had either.
  }
  ForgetNextNames();
  if (WentOn) return;
  RecorderStatus |= MayGoOn ? RecorderOpenFailed : RecorderFileLimit;
  Close(Rx);
}

void RecordingFiles::Close(const std::optional<RxInfo>& Rx) noexcept {
  if (Ended) return;
  CloseFiles(Rx);
  Ended = true;
}

double RecordingFiles::TimeMs() const {
  return BlocksToMs(TotalBlockCount, BlockFrames, SampleRate);
}

// The numbers count from 1, whichever the host gave the first file. That one is skipped, or the
// recording would overwrite its own beginning.
void RecordingFiles::NameNextFiles() {
  ++FileNumber;
  if (IsSameFile(NumberedName(Streams.front()), Streams.front().FirstName)) ++FileNumber;
  for (Stream& Each : Streams) Each.NextName = NumberedName(Each);
}

std::string RecordingFiles::NumberedName(const Stream& Of) const {
  std::string Number = std::to_string(FileNumber);
  if (Number.size() < FileNumberDigits) Number.insert(0, FileNumberDigits - Number.size(), '0');
  return Of.FirstName.substr(0, Of.FirstName.size() - FileNumberChars) + Number + ".wav";
}

bool RecordingFiles::CreateNextFiles() {
  Header.Auxi.StartTime = Header.Auxi.StopTime;
  FileBlockCount = 0;
  Report.ShowHeader(Header);
  Report.ShowName(Streams.front().NextName);
  return std::ranges::all_of(Streams, [&](Stream& Each) {
    return Create(Each.Writer, Each.NextName) == WavWriter::Creation::Done;
  });
}

// A closed file names its successor before that is made. Where none was made, whatever comes to
// stand at the name is not this recording's, and a player that ran on into it would store its
// tuning there.
void RecordingFiles::ForgetNextNames() noexcept {
  for (Stream& Each : Streams) {
    if (!Each.NextName.empty() && !Each.Writer.IsOpen()) Each.Writer.ForgetNextFile();
    Each.NextName.clear();
  }
  NoteWriteErrors();
}

WavWriter::Creation RecordingFiles::Create(WavWriter& Writer, const std::string& Name) {
  if (IsInUse(Name)) return WavWriter::Creation::CannotOpen;
  const WavWriter::Creation Result = Writer.Create(Name, Header);
  NoteWriteErrors();
  return Result;
}

void RecordingFiles::CloseFiles(const std::optional<RxInfo>& Rx) noexcept {
  if (Streams.empty() || !Streams.front().Writer.IsOpen()) return;
  Header.Auxi.StopTime = UtcNow();
  Header.SetRxInfo(Rx);
  for (Stream& Each : Streams) {
    WavHeader Chained = Header;
    Chained.SetNextFilename(FilePart(Each.NextName));
    Each.Writer.Close(Chained);
  }
  NoteWriteErrors();
  Report.ShowHeader(Header);
}

void RecordingFiles::NoteWriteErrors() noexcept {
  for (size_t Index = 0; Index < Streams.size(); ++Index) {
    if (Streams[Index].Writer.HasFailed()) {
      RecorderStatus |= Index == 0 ? RecorderWriteError : RecorderWriteError2;
    }
  }
}

}  // namespace noxa
