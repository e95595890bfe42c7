#include "dsplib/audio/wav_writer.h"

namespace noxa {

WavWriter::Creation WavWriter::Create(std::string_view Name, const WavHeader& Header) {
  BlockCount = 0;
  if (!WavFile.Open(Name, BinaryFile::Access::Create)) return Creation::CannotOpen;
  if (!WavFile.CanSeek()) {
    WavFile.Close();
    return Creation::CannotSeek;
  }
  WriteWavHeader(Header);
  return Creation::Done;
}

void WavWriter::Append(std::span<const std::byte> Blocks) noexcept {
  const size_t Written = WavFile.WriteAt(sizeof(WavHeader) + DataBytes(), Blocks);
  BlockCount += Written / BlockBytes;
  if (Written < Blocks.size()) Failed = true;
}

void WavWriter::Close(const WavHeader& Header) noexcept {
  if (!WavFile.IsOpen()) return;
  if (Failed) WavFile.Shorten(sizeof(WavHeader) + DataBytes());
  WriteWavHeader(Header);
  if (!WavFile.Close()) Failed = true;
}

void WavWriter::WriteWavHeader(WavHeader Header) noexcept {
  Header.SetDataBytes(DataBytes());
  if (WavFile.WriteAt(0, std::as_bytes(std::span(&Header, 1))) < sizeof Header) Failed = true;
}

}  // namespace noxa
