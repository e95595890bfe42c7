/*
 * Lists the receivers' device interfaces and reads what identifies one receiver. The reading
 * functions need an opened device and give nothing when the transfer fails or is short.
 */
#include "common/device_identity.h"

#include <algorithm>

#include "build_settings.h"

namespace noxa {

std::optional<std::vector<std::u16string>> ListDevicePaths() {
  std::vector<std::u16string> Paths;
  if (platform::ListDeviceInterfaces(DeviceInterfaceGuid, Paths) != platform::ErrorSuccess) {
    return std::nullopt;
  }
  return Paths;
}

int CountDeviceInterfaces() {
  const auto Paths = ListDevicePaths();
  // Zero means that the listing worked and found none.
  return Paths ? static_cast<int>(Paths->size()) : -1;
}

bool IsAcceptedPid(std::span<const uint16_t> PidList, uint16_t Pid) {
  // Zero is refused even when the list contains it.
  return Pid != 0 && std::ranges::find(PidList, Pid) != PidList.end();
}

std::string_view SerialText(std::span<const char, sizeof(SerialBlock)> Block) {
  // The view points into Block and must not outlive it.
  return {Block.begin(), std::ranges::find(Block, '\0')};
}

std::optional<SerialBlock> ReadSerialBlock(const platform::DeviceHandle& Device) {
  return ReadVendorValue<SerialBlock>(Device, EepromRequest(SerialNumberAddress));
}

std::optional<HardwareIdBytes> ReadHardwareId(const platform::DeviceHandle& Device) {
  return ReadVendorValue<HardwareIdBytes>(Device, {RequestHardwareId});
}

}  // namespace noxa
