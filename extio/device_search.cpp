#include "extio/device_search.h"

#include "build_settings.h"
#include "common/device_identity.h"

namespace noxa::extio {
namespace {

constexpr uint16_t PidList[] = {ProductIdMirux};

OpenSearchResult Match(const std::optional<DeviceSelection>& Wanted, const DeviceSummary& Summary,
                       const platform::DeviceHandle& Handle) {
  if (!IsAcceptedPid(PidList, Summary.ProductId)) return OpenWrongIds;
  if (!Wanted) return Summary.VendorId == MakerVendorId ? OpenFound : OpenWrongIds;
  if (Summary.VendorId != Wanted->VendorId || Summary.ProductId != Wanted->ProductId) {
    return OpenWrongIds;
  }
  const std::optional<SerialBlock> Serial = ReadSerialBlock(Handle);
  if (!Serial) return OpenIoError;
  return SerialText(*Serial) == SerialText(Wanted->SerialNumber) ? OpenFound : OpenWrongSerial;
}

OpenSearchResult TryInterface(const std::u16string& Path,
                              const std::optional<DeviceSelection>& Wanted, UsbDevice& Device) {
  if (const auto Error = Device.Handle.Open(Path); Error != platform::ErrorSuccess) {
    return Error == platform::ErrorAccessDenied ? OpenInUse : OpenIoError;
  }
  const std::optional<DeviceSummary> Summary = ReadDeviceSummary(Device.Handle);
  if (!Summary) return OpenBadDescriptor;
  if (const auto Result = Match(Wanted, *Summary, Device.Handle); Result != OpenFound) {
    return Result;
  }

  const std::optional<BulkEndpoints> Endpoints = ReadBulkEndpoints(Device.Handle, *Summary);
  if (!Endpoints || !ReadsDeviceStrings(Device.Handle)) return OpenBadDescriptor;
  Device.Path = Path;
  Device.SpeedFlags = Summary->SpeedFlags;
  Device.Endpoints = *Endpoints;
  return OpenFound;
}

}  // namespace

OpenSearchResult FindAndOpenDevice(const std::optional<DeviceSelection>& Wanted,
                                   UsbDevice& Device) {
  OpenSearchResult Result = OpenNoDevice;
  for (const std::u16string& Path : ListDevicePaths().value_or(std::vector<std::u16string>())) {
    Result = TryInterface(Path, Wanted, Device);
    if (Result == OpenFound) break;
    Device.Handle.Close();
    if (Result == OpenIoError || Result == OpenBadDescriptor) break;
  }
  return Result;
}

}  // namespace noxa::extio
