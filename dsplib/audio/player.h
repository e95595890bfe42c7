#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dsplib/audio/binary_file.h"
#include "dsplib/audio/file_report.h"
#include "dsplib/audio/wav_facts.h"
#include "primitives/fair_mutex.h"
#include "primitives/samples.h"

namespace noxa {

struct PlayedBlock {
  RecType Type;
  int SampleRate;              // Hz
  std::span<Complex> Samples;  // an input block of IQ, or an audio block
};

/// Hands out a recording block by block, from file to file along its chain. Any thread.
///
/// Whatever closes an own IQ file takes receiver 0's settings, and stores them in it.
class Player {
 public:
  explicit Player(FileReport& Report) : Report(Report) {}

  /// Reads a file's header, and rewinds. Not while playing.
  void GetWavFileInfo(std::string_view Name);

  /// Takes a header that someone else has read as the last one read, unless a file plays.
  void AdoptFacts(const WavFacts& Facts);

  /// Both play from the current position, and do nothing while a file plays. False, with the state
  /// as before, when the file cannot be opened for writing too, or cannot be played.
  bool StartPlayback(std::string_view Name);
  bool ResumePlayback();

  void PausePlayback(const std::optional<RxInfo>& Rx);
  void StopPlayback(const std::optional<RxInfo>& Rx);

  /// A time beyond the file's end changes nothing.
  void SetPlaybackPosition(uint32_t TimeMs, int ChannelRate);

  /// Reads the next block into the buffer. Nothing when no file plays, or the recording ends here.
  std::optional<PlayedBlock> ReadPlaybackBlock(std::span<Complex, InputBlockSamples> Buffer,
                                               const std::optional<RxInfo>& Rx) noexcept;

  /// Forgets every file. Only while stopped.
  void Reset();

  /// PlayRecIdle, PlayRecPlaying or PlayRecPaused.
  PlayRecState State() const;
  double TimeMs(int ChannelRate) const;
  WavFacts LastRead() const;

  /// True for the file that plays or is paused.
  bool Holds(std::string_view Name) const;

 private:
  bool Play(std::string_view Name);
  bool FollowChain(const std::optional<RxInfo>& Rx) noexcept;
  bool OpenNextFile(const std::optional<RxInfo>& Rx);
  void CloseFile(const std::optional<RxInfo>& Rx) noexcept;
  void End(const std::optional<RxInfo>& Rx) noexcept;
  void SizeStaging();
  double RateOfBlocks(int ChannelRate) const;

  FileReport& Report;
  mutable FairMutex Mutex;
  PlayRecState PlayerState = PlayRecIdle;
  std::string FullFileName;
  BinaryFile WavFile;         // open only while playing
  WavFacts File;              // of WavFile while playing
  uint64_t PlayPosition = 0;  // the next block
  std::vector<std::byte> Staging;
};

}  // namespace noxa
