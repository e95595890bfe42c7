// Which devices are there, and which receiver each one is.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/eeprom_layout.h"
#include "platform/usb_driver.h"

namespace noxa {

/// The paths of the interfaces under the receivers' driver; nothing when they cannot be listed.
std::optional<std::vector<std::u16string>> ListDevicePaths();

/// The number of those interfaces, or -1.
int CountDeviceInterfaces();

bool IsAcceptedPid(std::span<const uint16_t> PidList, uint16_t Pid);

/// The text of a serial block: up to its first NUL, or all of it.
std::string_view SerialText(std::span<const char, sizeof(SerialBlock)> Block);

std::optional<SerialBlock> ReadSerialBlock(const platform::DeviceHandle& Device);

using HardwareIdBytes = std::array<uint8_t, 2>;
std::optional<HardwareIdBytes> ReadHardwareId(const platform::DeviceHandle& Device);

}  // namespace noxa
