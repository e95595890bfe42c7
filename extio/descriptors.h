// USB descriptors as a device sends them. No length in them is trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/usb_driver.h"

namespace noxa::extio {

/// What tells devices apart.
struct DeviceSummary {
  uint16_t VendorId;
  uint16_t ProductId;
  uint8_t NumConfigurations;
  uint32_t SpeedFlags;
};

struct BulkEndpoints {
  uint8_t InAddress = 0;
  uint8_t OutAddress = 0;
  uint32_t OutMaxTransferBytes = 0;
};

std::optional<DeviceSummary> ReadDeviceSummary(const platform::DeviceHandle& Device);

/// Nothing unless the device has one configuration, as ParseConfiguration wants it.
std::optional<BulkEndpoints> ReadBulkEndpoints(const platform::DeviceHandle& Device,
                                               const DeviceSummary& Summary);

/// Nothing unless the descriptor is well formed, with one interface and a bulk endpoint each way.
std::optional<BulkEndpoints> ParseConfiguration(std::span<const uint8_t> Descriptor,
                                                bool IsSuperSpeed);

/// Whether the device gives the names of its manufacturer and product.
bool ReadsDeviceStrings(const platform::DeviceHandle& Device);

}  // namespace noxa::extio
