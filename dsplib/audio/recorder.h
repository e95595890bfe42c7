#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "dsplib/audio/iq_writer.h"
#include "dsplib/audio/recording_files.h"
#include "primitives/fair_mutex.h"
#include "primitives/samples.h"

namespace noxa {

/// What there is to record at the moment of a command.
struct RecordingSource {
  std::optional<int> ChannelRate;  // Hz; nothing without channel 0
  size_t BlockSize;                // the frames of channel 0 in one pass
  bool TwoStreams;
  std::optional<RxInfo> Rx;
};

enum StartRecordingResult {
  RecordingStarted = 0,
  RecordingRefused = -1,
  RecordingCannotOpen = -2,
  RecordingCannotOpen2 = -4,
  RecordingNoMemory = -5,
  RecordingCannotSeek = -6,
  RecordingCannotSeek2 = -7
};

/// Records IQ or audio, one recording at a time. The two block functions are for the processing
/// thread, and all the rest for the thread that runs a command.
class Recorder {
 public:
  Recorder(FileReport& Report, FileGuard IsInUse) : Report(Report), IsInUse(std::move(IsInUse)) {}
  ~Recorder() { StopRecording(std::nullopt); }

  void SetRecHeader(const RecHeaderRecord& Record);
  void SetRecType(uint8_t Type) { Next.Type = Type; }
  void SetIqWriterBufferMs(uint16_t Ms) { Next.IqWriterBufferMs = Ms; }

  /// False when IQ is to be recorded and channel 0 is missing; the limits hold all the same.
  bool SetRecFileLimits(const RecFileLimitsRecord& Limits, const RecordingSource& Source);

  /// Not while recording.
  StartRecordingResult StartRecording(uint8_t Type, const std::string& Name,
                                      const RecordingSource& Source);

  /// Ends the recording, or reports one that has ended by itself.
  StopRecordingReply StopRecording(const std::optional<RxInfo>& Rx);

  /// Until then, every further stop repeats how many blocks the last recording left unwritten.
  void ForgetBlocksInHalf() { BlocksInHalf = 0; }

  /// Waits until the IQ that was handed to the writer is in its file.
  void Drain();

  /// Returns to the settings of start-up. Not while recording.
  void Reset();

  bool IsRecording() const { return Feeding && !Files->HasEnded(); }

  /// True also while a stopped recording still waits for its disk.
  bool IsWriting() const { return Files && !Files->HasEnded(); }

  /// The length of what is in the files. Only while recording.
  double TimeMs() const { return Files->TimeMs(); }

  void QueueIqRecordBlock(const IqStreams& Samples, const std::optional<RxInfo>& Rx) noexcept;
  void WriteAudioRecordBlock(std::span<const AudioFrame, AudioBlockFrames> Frames,
                             const std::optional<RxInfo>& Rx) noexcept;

 private:
  static constexpr uint32_t DefaultMaxFiles = 4;

  /// What the next recording starts with.
  struct Settings {
    RecHeaderRecord StoredRecHeader{};
    uint8_t Type = RecTypeIq;
    uint32_t MaxFileSizeMiB = 512;
    uint16_t IqWriterBufferMs = 200;
    size_t BlocksPerHalf = 0;  // 0: to be computed at the start
  };

  WavHeader FirstHeader(RecType Type, const RecordingSource& Source) const;
  size_t BlocksInWriterBuffer(const RecordingSource& Source) const;
  bool StartIqWriter(size_t StreamCount, const RecordingSource& Source);
  StartRecordingResult CreateFiles(const std::vector<std::string>& Names);
  void SetFeeding(bool On);

  FileReport& Report;
  const FileGuard IsInUse;
  Settings Next;
  std::atomic<uint32_t> MaxFiles = DefaultMaxFiles;  // a running audio recording follows it
  uint32_t BlocksInHalf = 0;                         // that the last recording left

  // The processing thread uses what follows only while it holds the lock and sees Feeding.
  FairMutex FeedMutex;
  bool Feeding = false;
  std::optional<RecordingFiles> Files;
  std::optional<IqWriter> Writer;  // only for IQ
  bool Stereo = false;
  std::array<std::byte, AudioBlockFrames * 2 * sizeof(int16_t)> RecStaging;
};

}  // namespace noxa
