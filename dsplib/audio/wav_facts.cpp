/*
 * Derives block counts, durations and playability from a header and the file's length. Sizes
 * depend on PlayFileType, so it is settled before any block is counted.
 */
#include "dsplib/audio/wav_facts.h"

#include <algorithm>

#include "primitives/samples.h"

namespace noxa {
namespace {

constexpr size_t MaxBlockBytes = 3'600'000;

}  // namespace

void WavFacts::ReadWavHeader(BinaryFile& File) {
  Header = {};
  File.ReadAt(0, std::as_writable_bytes(std::span(&Header, 1)));
  Check = Header.IsOwn() ? FileCheckOwn : FileCheckForeign;
  if (Header.IsOwn()) PlayFileType = Header.Type();
  if (PlayFileType > RecTypeAudio) return;

  PlayBlockCount = 0;
  DurationMs = 0;
  const uint64_t FileBytes = File.Size();
  // Each test guards the arithmetic below: the first two keep zero out of the divisions, the third
  // keeps the unsigned subtraction from wrapping. The counts then stay 0.
  if (Header.BlockAlign <= 0 || Header.SampleRate == 0 || FileBytes < sizeof Header) return;
  // The division drops an incomplete last block.
  PlayBlockCount = (FileBytes - sizeof Header) / BlockBytes();
  DurationMs = Saturate<int32_t>(BlocksToMs(PlayBlockCount, BlockFrames(), Header.SampleRate));
}

void WavFacts::SetUnreadable() {
  Check = FileCheckUnreadable;
  DurationMs = 0;
}

bool WavFacts::IsPlayable() const {
  if (Header.BlockAlign <= 0 || BlockBytes() > MaxBlockBytes) return false;
  if (PlayFileType == RecTypeIq) return IsChannelRate(Header.SampleRate);
  return PlayFileType == RecTypeAudio && Header.SampleRate == AudioRate;
}

size_t WavFacts::BlockFrames() const {
  return PlayFileType == RecTypeIq ? InputBlockSamples : AudioBlockFrames;
}

double WavFacts::BlocksIn(uint32_t TimeMs, double Rate) const {
  return TimeMs * Rate / static_cast<double>(BlockFrames()) / 1000.0;
}

double BlocksToMs(uint64_t Blocks, size_t BlockFrames, double Rate) {
  // For example, 100 blocks of 480 frames at 48000 Hz last 100 * 1000 * 480 / 48000 = 1000 ms.
  return static_cast<double>(Blocks) * 1000.0 * static_cast<double>(BlockFrames) / Rate;
}

}  // namespace noxa
