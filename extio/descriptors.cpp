#include "extio/descriptors.h"

#include <vector>

#include "common/control_transfer.h"

namespace noxa::extio {
namespace {

enum DescriptorType : uint8_t {
  TypeDevice = 1,
  TypeConfiguration = 2,
  TypeString = 3,
  TypeEndpoint = 5,
  TypeCompanion = 0x30
};
enum StringIndex : uint8_t { LanguageList, Manufacturer, Product };

constexpr size_t DeviceBytes = 18;
constexpr size_t ConfigurationBytes = 9;
constexpr size_t EndpointBytes = 7;
constexpr size_t CompanionBytes = 6;
constexpr size_t StringBytes = 512 - sizeof(TransferHeader);

using Bytes = std::span<const uint8_t>;

uint16_t WordAt(Bytes Descriptor, size_t Offset) {
  return static_cast<uint16_t>(Descriptor[Offset] | Descriptor[Offset + 1] << 8);
}

bool StartsWith(Bytes Descriptor, DescriptorType Type, size_t Length) {
  return Descriptor.size() >= Length && Descriptor[0] >= Length && Descriptor[1] == Type;
}

/// What the device sent of the Length bytes asked for; empty after a failure.
std::vector<uint8_t> ReadDescriptor(const platform::DeviceHandle& Device, DescriptorType Type,
                                    size_t Length, uint8_t Index = 0, uint16_t Language = 0) {
  std::vector<uint8_t> Descriptor(Length);
  const auto Received =
      GetDescriptorRequest(Device, static_cast<uint16_t>(Type << 8 | Index), Language,
                           std::as_writable_bytes(std::span(Descriptor)));
  Descriptor.resize(Received.value_or(0));
  return Descriptor;
}

/// Following is what comes after the endpoint's descriptor.
void NoteEndpoint(Bytes Endpoint, Bytes Following, bool IsSuperSpeed, BulkEndpoints& Found) {
  constexpr uint8_t TransferTypeMask = 3, Bulk = 2, DirectionIn = 0x80;
  if ((Endpoint[3] & TransferTypeMask) != Bulk) return;
  const uint8_t Address = Endpoint[2];
  if (Address & DirectionIn) {
    Found.InAddress = Address;
    return;
  }
  const uint32_t wMaxPacketSize = WordAt(Endpoint, 4);
  const bool Bursts = IsSuperSpeed && StartsWith(Following, TypeCompanion, CompanionBytes);
  const uint32_t Packets = ((wMaxPacketSize >> 11 & 3) + 1) * (Bursts ? Following[2] + 1 : 1);
  Found.OutAddress = Address;
  Found.OutMaxTransferBytes = Packets * (wMaxPacketSize & 0x7FF);
}

}  // namespace

std::optional<DeviceSummary> ReadDeviceSummary(const platform::DeviceHandle& Device) {
  const auto Descriptor = ReadDescriptor(Device, TypeDevice, DeviceBytes);
  if (!StartsWith(Descriptor, TypeDevice, DeviceBytes)) return std::nullopt;

  uint32_t SpeedFlags = 0;
  const auto Buffer = WritableBytesOf(SpeedFlags);
  const platform::IoResult Speed = Device.Control(DriverGetSpeed, Buffer, Buffer);
  if (Speed.Error != platform::ErrorSuccess || Speed.Bytes != Buffer.size()) return std::nullopt;
  return DeviceSummary{.VendorId = WordAt(Descriptor, 8),
                       .ProductId = WordAt(Descriptor, 10),
                       .NumConfigurations = Descriptor[17],
                       .SpeedFlags = SpeedFlags};
}

std::optional<BulkEndpoints> ReadBulkEndpoints(const platform::DeviceHandle& Device,
                                               const DeviceSummary& Summary) {
  if (Summary.NumConfigurations != 1) return std::nullopt;
  const auto Head = ReadDescriptor(Device, TypeConfiguration, ConfigurationBytes);
  if (Head.size() != ConfigurationBytes) return std::nullopt;
  const size_t wTotalLength = WordAt(Head, 2);
  const auto Whole = ReadDescriptor(Device, TypeConfiguration, wTotalLength);
  if (Whole.size() != wTotalLength) return std::nullopt;
  return ParseConfiguration(Whole, Summary.SpeedFlags & SuperSpeed);
}

std::optional<BulkEndpoints> ParseConfiguration(Bytes Descriptor, bool IsSuperSpeed) {
  if (!StartsWith(Descriptor, TypeConfiguration, ConfigurationBytes)) return std::nullopt;
  if (const uint8_t bNumInterfaces = Descriptor[4]; bNumInterfaces != 1) return std::nullopt;

  BulkEndpoints Found;
  for (Bytes Rest = Descriptor; !Rest.empty();) {
    const size_t bLength = Rest[0];
    if (bLength < 2 || bLength > Rest.size()) return std::nullopt;
    const Bytes Entry = Rest.first(bLength);
    Rest = Rest.subspan(bLength);
    if (StartsWith(Entry, TypeEndpoint, EndpointBytes)) {
      NoteEndpoint(Entry, Rest, IsSuperSpeed, Found);
    }
  }
  if (Found.InAddress == 0 || Found.OutAddress == 0) return std::nullopt;
  return Found;
}

bool ReadsDeviceStrings(const platform::DeviceHandle& Device) {
  const auto Languages = ReadDescriptor(Device, TypeString, StringBytes, LanguageList);
  if (!StartsWith(Languages, TypeString, 4)) return false;
  const auto Reads = [&](StringIndex Index) {
    return !ReadDescriptor(Device, TypeString, StringBytes, Index, WordAt(Languages, 2)).empty();
  };
  return Reads(Manufacturer) && Reads(Product);
}

}  // namespace noxa::extio
