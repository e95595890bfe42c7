#include "fx3basic/firmware_loader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "common/control_transfer.h"
#include "common/maker_data.h"
#include "fx3basic/device_path.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace noxa {
namespace {

namespace fs = std::filesystem;

constexpr int PassesPerChunk = 3;
static_assert(BootChunk::MaxBytes <= MaxControlBytes);

VendorRequest RamRequest(uint32_t Address) { return VendorRequest::Wide(RequestBootRam, Address); }

bool WriteAndReadBack(const platform::DeviceHandle& Device, const BootChunk& Chunk) {
  std::array<std::byte, BootChunk::MaxBytes> Buffer;
  const auto ReadBack = std::span(Buffer).first(Chunk.Data.size());
  return VendorRequestOut(Device, RamRequest(Chunk.Address), Chunk.Data) &&
         VendorRequestIn(Device, RamRequest(Chunk.Address), ReadBack) &&
         std::ranges::equal(ReadBack, Chunk.Data);
}

/// Every pass is made, and only the last one counts.
bool WriteChunk(const platform::DeviceHandle& Device, const BootChunk& Chunk) {
  for (int Pass = 1; Pass < PassesPerChunk; ++Pass) WriteAndReadBack(Device, Chunk);
  return WriteAndReadBack(Device, Chunk);
}

DownloadResult DownloadBytes(std::span<const std::byte> Bytes, const platform::DeviceHandle& Device,
                             const BeforeStart& Starting) {
  const BootImage Image = ParseBootImage(Bytes);
  for (const BootChunk& Chunk : Image.Chunks) {
    if (!WriteChunk(Device, Chunk)) return DownloadResult::Failed;
  }
  if (Image.Result != DownloadResult::Done) return Image.Result;

  Starting();
  const bool Started = VendorRequestOut(Device, RamRequest(Image.EntryAddress));
  return Started ? DownloadResult::Done : DownloadResult::Failed;
}

/// Empty unless the whole file was read.
std::vector<std::byte> ReadImageFile(const fs::path& Path) {
  std::vector<std::byte> Bytes;
  std::error_code Error;
  const uintmax_t Size = fs::file_size(Path, Error);
  if (Error || Size > Bytes.max_size()) return {};
  Bytes.resize(static_cast<size_t>(Size));
  std::ifstream File(Path, std::ios::binary);
  if (!File.read(reinterpret_cast<char*>(Bytes.data()), std::ssize(Bytes))) return {};
  return Bytes;
}

std::optional<fs::path> AskImageFileName() {
  return platform::AskOpenFileName(u"Select image file to download into FX3 RAM",
                                   u"img Files (*.img)|*.img|All Files (*.*)|*.*|");
}

}  // namespace

DownloadResult DownloadFirmwareImage(const fs::path& Path, const platform::DeviceHandle& Device,
                                     const BeforeStart& Starting) {
  if (Path.empty()) return DownloadBytes(FirmwareImage(), Device, Starting);
  const std::vector<std::byte> Bytes = ReadImageFile(Path);
  return Bytes.empty() ? DownloadResult::FileUnreadable : DownloadBytes(Bytes, Device, Starting);
}

bool FirmwareLoader::SetOptions(uint32_t Option, const char* Path) {
  constexpr std::array Modes = {FirmwareEmbedded, FirmwareAskUser, FirmwareFromPath,
                                FirmwareEmbedded};
  const std::lock_guard Guard(Lock);
  FirmwareSourceMode = Modes[Option % Modes.size()];
  if (!Path || *Path == '\0') return true;
  if (strnlen(Path, MaxPathLength + 1) > MaxPathLength) return false;
  FirmwarePath = platform::AnsiPath(Path);
  return true;
}

DownloadResult FirmwareLoader::DownloadFirmwareByMode(const platform::DeviceHandle& Device,
                                                      const BeforeStart& Starting) {
  // A probe; a device that does not answer it is tried all the same.
  ReadVendorValue<uint8_t>(Device, RamRequest(0));
  const auto Path = TakeImagePath();
  return Path ? DownloadFirmwareImage(*Path, Device, Starting) : DownloadResult::Failed;
}

std::optional<fs::path> FirmwareLoader::TakeImagePath() {
  std::unique_lock Guard(Lock);
  const FirmwareSource Mode = std::exchange(FirmwareSourceMode, FirmwareEmbedded);
  if (Mode == FirmwareFromPath) {
    return FirmwarePath.empty() ? std::nullopt : std::optional(FirmwarePath);
  }
  Guard.unlock();
  return Mode == FirmwareAskUser ? AskImageFileName().value_or(fs::path()) : fs::path();
}

}  // namespace noxa
