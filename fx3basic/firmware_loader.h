#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

#include "fx3basic/boot_image.h"
#include "noxa/fx3basic.h"
#include "platform/usb_driver.h"

namespace noxa {

/// Called once the image is in RAM, ahead of the request that makes the device leave the bus.
using BeforeStart = std::function<void()>;

/// Writes the file, or for an empty path the embedded image, into the RAM of a device in its boot
/// loader, and starts it. After a failure the device is still in the boot loader.
DownloadResult DownloadFirmwareImage(const std::filesystem::path& Path,
                                     const platform::DeviceHandle& Device,
                                     const BeforeStart& Starting);

/// Downloads from the source that the host has chosen. For any thread.
class FirmwareLoader {
 public:
  /// False for a path that is too long; the option holds all the same.
  bool SetOptions(uint32_t Option, const char* Path);

  /// Whatever comes of it, the next download is from the embedded image again.
  DownloadResult DownloadFirmwareByMode(const platform::DeviceHandle& Device,
                                        const BeforeStart& Starting);

 private:
  /// Empty for the embedded image; nothing when the stored path is wanted and there is none.
  std::optional<std::filesystem::path> TakeImagePath();

  std::mutex Lock;
  FirmwareSource FirmwareSourceMode = FirmwareEmbedded;
  std::filesystem::path FirmwarePath;
};

}  // namespace noxa
