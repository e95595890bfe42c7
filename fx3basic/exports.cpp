#include <cstdio>
#include <cstring>
#include <exception>

#include "common/device_identity.h"
#include "fx3basic/usb_library.h"
#include "noxa/fx3basic.h"
#include "platform/module_reference.h"

using namespace noxa;

namespace {

constexpr int VersionMajor = 1, VersionMinor = 7, VersionPatch = 2;

platform::ProcessWide<UsbLibrary> Library;

/// Keeps exceptions from the host, and the library whole should the process exit during the call.
template <class Call>
int32_t Guarded(const Call& Body) noexcept {
  const platform::ModuleReference InUse;
  try {
    return Body();
  } catch (const std::exception&) {
    return Fx3Error;
  }
}

}  // namespace

int32_t NOXA_API InitBasicLibUsb_fx3(char* VersionText) {
  if (!VersionText) return Fx3Ok;
  std::snprintf(VersionText, Fx3VersionTextBytes, "%d.%d.%d", VersionMajor, VersionMinor,
                VersionPatch);
  return Fx3Ok;
}

uint8_t NOXA_API IsDllProcessON() { return Library->IsWatching(); }

int32_t NOXA_API FindDeviceCount_fx3() { return Guarded(CountDeviceInterfaces); }

int32_t NOXA_API FindDeviceInfo_fx3(int32_t Index, uint16_t* VendorId, uint16_t* ProductId) {
  if (!VendorId || !ProductId) return Fx3Error;
  return Guarded([&] { return Library->FindDeviceInfo(Index, *VendorId, *ProductId); });
}

int32_t NOXA_API ReadSN_fx3(int32_t Index, uint8_t* Reply) {
  if (!Reply) return Fx3Error;
  const std::span<uint8_t, Fx3SerialReplyBytes> Bytes(Reply, Fx3SerialReplyBytes);
  return Guarded([&] { return Library->ReadSerial(Index, Bytes); });
}

int32_t NOXA_API SetFwUpdateToRamOptions_fx3(uint32_t Option, const char* Path) {
  return Guarded([&] { return Library->SetFirmwareOptions(Option, Path) ? Fx3Ok : Fx3Error; });
}

int32_t NOXA_API ResetDevice_fx3(int32_t Index, const char* SerialNumber) {
  if (!SerialNumber) return Fx3Error;
  // One character more than any device has is enough to differ.
  const std::string_view Serial(SerialNumber, strnlen(SerialNumber, sizeof(SerialBlock) + 1));
  return Guarded([&] { return Library->ResetDevice(Index, Serial); });
}
