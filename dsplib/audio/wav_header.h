// The header of a recording: RIFF/WAVE with an "auxi" chunk and the maker's "noxa" chunk.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "noxa/dsplib/recording.h"

namespace noxa {

/// The settings of receiver 0 of channel 0 that a recording remembers.
struct RxInfo {
  int32_t TuningFrequency;  // Hz from the channel's centre
  uint32_t BandWidth;       // Hz
  uint16_t Mode;            // DemodMode
};

using ChunkId = std::array<char, 4>;
inline constexpr ChunkId MakerTag = {'n', 'o', 'x', 'a'};

#pragma pack(push, 1)

/// The first bytes of a file, as they lie there. The samples follow.
struct WavHeader {
  ChunkId RiffId;
  uint32_t RiffSize;
  ChunkId FormType;
  ChunkId FmtId;
  uint32_t FmtSize;
  uint16_t FormatTag;
  uint16_t Channels;
  uint32_t SampleRate;  // Hz
  uint32_t ByteRate;
  int16_t BlockAlign;  // bytes in a frame
  uint16_t BitsPerSample;
  ChunkId AuxiId;
  uint32_t AuxiSize;
  AuxiChunk Auxi;
  ChunkId MakerId;
  uint32_t MakerSize;
  MakerChunk Maker;
  ChunkId DataId;
  uint32_t WavByteRec;

  void SetFormat(RecType Type, uint16_t ChannelCount, uint32_t Rate);

  /// Sets both size fields, which saturate just below 4 GiB.
  void SetDataBytes(uint64_t Bytes);

  /// Without a receiver the fields keep their values.
  void SetRxInfo(const std::optional<RxInfo>& Rx);

  /// A name that does not fit leaves the field empty: a part of it could name another file.
  void SetNextFilename(std::string_view Name);

  /// Empty when the field holds no name that ends inside it.
  std::string_view NextFilename() const;

  bool IsOwn() const { return MakerId == MakerTag && Maker.Valid == 1; }

  /// A RecType, or 2 or 3 in a file that no recorder made.
  uint8_t Type() const;

  /// True when a player must not store its tuning in the file.
  bool IsKeptAsIs() const;
};
static_assert(sizeof(WavHeader) == 316);

#pragma pack(pop)

/// A header with its chunks and the host's fields, but no format, times or sizes yet.
WavHeader InitWavHeader(const RecHeaderRecord& Record);

UtcTime UtcNow();

}  // namespace noxa
