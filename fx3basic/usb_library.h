#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fx3basic/arrivals.h"
#include "fx3basic/firmware_loader.h"
#include "fx3basic/serial_table.h"
#include "noxa/fx3basic.h"

namespace noxa {

/// What lies behind the exports of noxa/fx3basic.h. For any thread.
class UsbLibrary {
 public:
  bool IsWatching() const { return Arrived.IsWatching(); }
  bool SetFirmwareOptions(uint32_t Option, const char* Path) {
    return Firmware.SetOptions(Option, Path);
  }

  Fx3Result FindDeviceInfo(int Index, uint16_t& VendorId, uint16_t& ProductId);
  Fx3Result ReadSerial(int Index, std::span<uint8_t, Fx3SerialReplyBytes> Reply);
  Fx3Result ResetDevice(int Index, std::string_view Serial);

 private:
  /// Takes a device in the boot loader, and gives the path under which it came back running.
  std::optional<std::u16string> StartFirmware(const std::u16string& Path);

  SerialTable Serials;
  FirmwareLoader Firmware;
  Arrivals Arrived;

  /// Guards PathList, and lets one device restart at a time. Recursive, since the file dialog runs
  /// the host's message handlers, which may call in again.
  std::recursive_mutex DiscoveryLock;

  /// Kept through one pass over the indexes, because a device that restarts changes its place.
  std::vector<std::u16string> PathList;
};

}  // namespace noxa
