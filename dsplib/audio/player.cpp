#include "dsplib/audio/player.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "dsplib/audio/file_names.h"
#include "dsplib/audio/wav_samples.h"

namespace noxa {
namespace {

void SaveRxInfoToWav(BinaryFile& WavFile, WavHeader& Header, const RxInfo& Rx) {
  Header.SetRxInfo(Rx);
  // Only up to the last field that changed, so that even a file that ends inside its header keeps
  // its length.
  const auto Chunk = std::as_bytes(std::span(&Header.Maker, 1));
  WavFile.WriteAt(offsetof(WavHeader, Maker), Chunk.first(offsetof(MakerChunk, HostByteA)));
}

}  // namespace

void Player::GetWavFileInfo(std::string_view Name) {
  const std::lock_guard Lock(Mutex);
  if (BinaryFile Source; Source.Open(Name, BinaryFile::Access::Read)) {
    File.ReadWavHeader(Source);
  } else {
    File.SetUnreadable();
  }
  Report.ShowFacts(File);
  PlayPosition = 0;
}

void Player::AdoptFacts(const WavFacts& Facts) {
  const std::lock_guard Lock(Mutex);
  if (PlayerState == PlayRecPlaying) return;
  File = Facts;
  Report.ShowFacts(File);
}

bool Player::StartPlayback(std::string_view Name) {
  const std::lock_guard Lock(Mutex);
  if (PlayerState == PlayRecPlaying) return true;
  const bool Started = Play(Name);
  if (Started) Report.ShowFacts(File);
  if (PlayerState != PlayRecPaused) {
    FullFileName = Name;
    Report.ShowName(Name);
  }
  return Started;
}

bool Player::ResumePlayback() {
  const std::lock_guard Lock(Mutex);
  return PlayerState == PlayRecPlaying || Play(FullFileName);
}

void Player::PausePlayback(const std::optional<RxInfo>& Rx) {
  const std::lock_guard Lock(Mutex);
  if (PlayerState != PlayRecPlaying) return;
  CloseFile(Rx);
  PlayerState = PlayRecPaused;
}

void Player::StopPlayback(const std::optional<RxInfo>& Rx) {
  const std::lock_guard Lock(Mutex);
  if (PlayerState != PlayRecIdle) End(Rx);
}

void Player::SetPlaybackPosition(uint32_t TimeMs, int ChannelRate) {
  const std::lock_guard Lock(Mutex);
  if (File.PlayFileType > RecTypeAudio) return;
  const auto Block = static_cast<uint64_t>(File.BlocksIn(TimeMs, RateOfBlocks(ChannelRate)));
  if (Block < File.PlayBlockCount) PlayPosition = Block;
}

std::optional<PlayedBlock> Player::ReadPlaybackBlock(std::span<Complex, InputBlockSamples> Buffer,
                                                     const std::optional<RxInfo>& Rx) noexcept {
  const std::lock_guard Lock(Mutex);
  if (PlayerState != PlayRecPlaying) return std::nullopt;

  const bool HasBlock = PlayPosition < File.PlayBlockCount || FollowChain(Rx);
  if (!HasBlock ||
      WavFile.ReadAt(File.OffsetOf(PlayPosition), std::span(Staging).first(File.BlockBytes())) <
          File.BlockBytes()) {
    End(Rx);
    return std::nullopt;
  }
  ++PlayPosition;

  const PlayedBlock Block{static_cast<RecType>(File.PlayFileType),
                          static_cast<int>(File.Header.SampleRate),
                          Buffer.first(File.BlockFrames())};
  if (Block.Type == RecTypeIq) {
    DecodeIq(Staging, Block.Samples);
  } else {
    DecodeAudio(Staging, File.Header.Channels == 2, Block.Samples);
  }
  return Block;
}

void Player::Reset() {
  const std::lock_guard Lock(Mutex);
  FullFileName.clear();
  File = {};
  PlayPosition = 0;
}

PlayRecState Player::State() const {
  const std::lock_guard Lock(Mutex);
  return PlayerState;
}

double Player::TimeMs(int ChannelRate) const {
  const std::lock_guard Lock(Mutex);
  if (PlayerState == PlayRecIdle) return 0;
  return BlocksToMs(PlayPosition, File.BlockFrames(), RateOfBlocks(ChannelRate));
}

WavFacts Player::LastRead() const {
  const std::lock_guard Lock(Mutex);
  return File;
}

bool Player::Holds(std::string_view Name) const {
  const std::lock_guard Lock(Mutex);
  return PlayerState != PlayRecIdle && IsSameFile(FullFileName, Name);
}

// The header is read again from the open file: the one read last may be another file's.
bool Player::Play(std::string_view Name) {
  BinaryFile Opened;
  if (!Opened.Open(Name, BinaryFile::Access::Update)) return false;
  WavFacts Facts = File;
  Facts.ReadWavHeader(Opened);
  if (!Facts.IsPlayable()) return false;

  File = Facts;
  SizeStaging();
  WavFile = std::move(Opened);
  PlayerState = PlayRecPlaying;
  return true;
}

/// Moves on to the next file that has a block. False when the recording has none.
bool Player::FollowChain(const std::optional<RxInfo>& Rx) noexcept {
  try {
    std::set<std::string> EmptyFiles;
    while (OpenNextFile(Rx)) {
      if (File.PlayBlockCount > 0) return true;
      if (!EmptyFiles.insert(FullFileName).second) break;
    }
  } catch (const std::exception&) {
    // Out of memory: the playback ends here.
  }
  return false;
}

bool Player::OpenNextFile(const std::optional<RxInfo>& Rx) {
  // In a foreign file, samples lie where the name would be.
  if (File.Check != FileCheckOwn || !IsBareName(File.Header.NextFilename())) return false;
  CloseFile(Rx);
  PlayPosition = 0;
  FullFileName = BesideFile(FullFileName, File.Header.NextFilename());
  Report.ShowName(FullFileName);

  if (WavFile.Open(FullFileName, BinaryFile::Access::Update)) {
    File.ReadWavHeader(WavFile);
  } else {
    File.SetUnreadable();
  }
  Report.ShowFacts(File);
  if (File.Check != FileCheckOwn || !File.IsPlayable()) {
    WavFile.Close();
    return false;
  }
  SizeStaging();
  return true;
}

void Player::CloseFile(const std::optional<RxInfo>& Rx) noexcept {
  const bool OwnIq = File.Check == FileCheckOwn && File.PlayFileType == RecTypeIq;
  if (Rx && WavFile.IsOpen() && OwnIq && !File.Header.IsKeptAsIs()) {
    SaveRxInfoToWav(WavFile, File.Header, *Rx);
    Report.ShowRxInfo(*Rx);
  }
  WavFile.Close();
}

void Player::End(const std::optional<RxInfo>& Rx) noexcept {
  CloseFile(Rx);
  PlayPosition = 0;
  PlayerState = PlayRecIdle;
}

// A foreign file's blocks can be shorter than what is decoded; the rest is then silence.
void Player::SizeStaging() {
  Staging.assign(std::max(File.BlockBytes(), File.BlockFrames() * IqFrameBytes), std::byte{0});
}

double Player::RateOfBlocks(int ChannelRate) const {
  return File.PlayFileType == RecTypeIq ? ChannelRate : AudioRate;
}

}  // namespace noxa
