/*
 * Keeps a file's header in step with the whole blocks that reached the disk. BlockCount gives both
 * the place of the next write and the sizes in the header, so Create resets it before anything is
 * written.
 */
#include "dsplib/audio/wav_writer.h"

#include <array>
#include <cstddef>
#include <utility>

namespace noxa {

WavWriter::Creation WavWriter::Create(std::string_view Name, const WavHeader& Header) {
  BlockCount = 0;
  BinaryFile Opened;
  if (!Opened.Open(Name, BinaryFile::Access::Create)) return Creation::CannotOpen;
  if (!Opened.CanSeek()) return Creation::CannotSeek;
  WavFile = std::move(Opened);
  WriteWavHeader(Header);
  return Creation::Done;
}

void WavWriter::Append(std::span<const std::byte> Blocks) noexcept {
  const size_t Written = WavFile.WriteAt(sizeof(WavHeader) + DataBytes(), Blocks);
  // Counts whole blocks only: with blocks of 6000 bytes, 15000 written add 2, and the next Append
  // overwrites the remaining 3000.
  BlockCount += Written / BlockBytes;
  if (Written < Blocks.size()) Failed = true;
}

void WavWriter::Close(const WavHeader& Header) noexcept {
  if (!WavFile.IsOpen()) return;
  // Cuts off such a remainder before the header states the size.
  if (Failed) WavFile.Shorten(sizeof(WavHeader) + DataBytes());
  WriteWavHeader(Header);
  if (!WavFile.Close()) Failed = true;
}

void WavWriter::ForgetNextFile() noexcept {
  constexpr std::array<std::byte, sizeof AuxiChunk::NextFilename> NoName{};
  constexpr uint64_t At = offsetof(WavHeader, Auxi) + offsetof(AuxiChunk, NextFilename);
  if (!WavFile.Reopen() || WavFile.WriteAt(At, NoName) < NoName.size()) Failed = true;
  if (!WavFile.Close()) Failed = true;
}

void WavWriter::WriteWavHeader(WavHeader Header) noexcept {
  // Header is a copy, so the caller's sizes stay as they were.
  Header.SetDataBytes(DataBytes());
  if (WavFile.WriteAt(0, std::as_bytes(std::span(&Header, 1))) < sizeof Header) Failed = true;
}

}  // namespace noxa
