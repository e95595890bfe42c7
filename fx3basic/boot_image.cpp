#include "fx3basic/boot_image.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace noxa {
namespace {

constexpr size_t WordBytes = 4;

std::optional<uint32_t> TakeWord(std::span<const std::byte>& Rest) {
  if (Rest.size() < WordBytes) return std::nullopt;
  uint32_t Word;
  std::memcpy(&Word, Rest.data(), WordBytes);
  Rest = Rest.subspan(WordBytes);
  return Word;
}

DownloadResult Parse(std::span<const std::byte> Bytes, BootImage& Image) {
  if (Bytes.size() < 2 || std::memcmp(Bytes.data(), "CY", 2) != 0) {
    return DownloadResult::NoSignature;
  }
  auto Rest = Bytes.subspan(std::min(Bytes.size(), WordBytes));
  for (;;) {
    const auto Words = TakeWord(Rest);
    auto Address = TakeWord(Rest);
    if (!Words || !Address) return DownloadResult::BeyondImage;
    if (*Words == 0) {
      Image.EntryAddress = *Address;
      return DownloadResult::Done;
    }
    for (uint64_t Remaining = uint64_t{*Words} * WordBytes; Remaining > 0;) {
      const auto Length = static_cast<uint32_t>(std::min<uint64_t>(Remaining, BootChunk::MaxBytes));
      if (Length > Bytes.size()) return DownloadResult::ChunkTooLarge;
      if (Length > Rest.size()) return DownloadResult::BeyondImage;
      Image.Chunks.push_back({*Address, Rest.first(Length)});
      Rest = Rest.subspan(Length);
      *Address += Length;
      Remaining -= Length;
    }
  }
}

}  // namespace

BootImage ParseBootImage(std::span<const std::byte> Bytes) {
  BootImage Image;
  Image.Result = Parse(Bytes, Image);
  return Image;
}

}  // namespace noxa
