#include "fx3basic/usb_library.h"

#include <algorithm>
#include <utility>

#include "build_settings.h"
#include "common/device_identity.h"
#include "fx3basic/device_path.h"

namespace noxa {
namespace {

using DevicePaths = std::vector<std::u16string>;

constexpr uint16_t PidList[] = {ProductIdDrimo, ProductIdMirux};
static_assert(sizeof(SerialBlock) + sizeof(HardwareIdBytes) == Fx3SerialReplyBytes);

bool IsDeviceIndex(int Index) { return Index >= 0 && Index < MaxDevices; }

bool IsAccepted(std::u16string_view Path) {
  return ParseVid(Path) == MakerVendorId && IsAcceptedPid(PidList, ParsePid(Path));
}

Fx3Result ListDevices(DevicePaths& Paths) {
  auto Present = ListDevicePaths();
  if (!Present) return Fx3Error;
  Paths = std::move(*Present);
  return Paths.empty() ? Fx3NoDevice : Fx3Ok;
}

Fx3Result Open(platform::DeviceHandle& Device, const std::u16string& Path) {
  return Device.Open(Path) == platform::ErrorSuccess ? Fx3Ok : Fx3Error;
}

Fx3Result OpenByIndex(platform::DeviceHandle& Device, int Index) {
  DevicePaths Paths;
  if (const Fx3Result Result = ListDevices(Paths)) return Result;
  if (Index >= std::ssize(Paths)) return Fx3Error;
  return IsAccepted(Paths[Index]) ? Open(Device, Paths[Index]) : Fx3WrongIds;
}

Fx3Result OpenByInstance(platform::DeviceHandle& Device, std::u16string_view Instance) {
  DevicePaths Paths;
  if (const Fx3Result Result = ListDevices(Paths)) return Result;
  // Other models may share the driver, and come before the receiver: they are passed over, as the
  // hardware module passes them over when it opens one.
  for (const std::u16string& Path : Paths) {
    if (IsAccepted(Path) && ExtractPathSerial(Path) == Instance) return Open(Device, Path);
  }
  return Fx3Error;
}

}  // namespace

Fx3Result UsbLibrary::FindDeviceInfo(int Index, uint16_t& VendorId, uint16_t& ProductId) {
  VendorId = ProductId = 0;
  const std::lock_guard Guard(DiscoveryLock);
  // An error ends the pass, so the list is put back only where the pass goes on.
  DevicePaths Paths = std::exchange(PathList, {});
  if (!IsDeviceIndex(Index)) return Fx3Error;
  if (const Fx3Result Result = Paths.empty() ? ListDevices(Paths) : Fx3Ok) return Result;
  if (Index >= std::ssize(Paths)) return Fx3Error;

  const std::u16string& Path = Paths[Index];
  const uint16_t Pid = ParsePid(Path);
  if (ParseVid(Path) != MakerVendorId || (Pid != ProductIdMirux && Pid != ProductIdBootLoader)) {
    PathList = std::move(Paths);
    return Fx3WrongIds;
  }
  const auto Running = Pid == ProductIdMirux ? Path : StartFirmware(Path);
  if (!Running || !Serials.Store(Index, ExtractPathSerial(*Running))) return Fx3Error;

  VendorId = ParseVid(*Running);
  ProductId = ParsePid(*Running);
  if (Index + 1 < std::ssize(Paths)) PathList = std::move(Paths);
  return Fx3Ok;
}

std::optional<std::u16string> UsbLibrary::StartFirmware(const std::u16string& Path) {
  platform::DeviceHandle Device;
  if (Open(Device, Path) != Fx3Ok) return std::nullopt;
  if (Firmware.DownloadFirmwareByMode(Device, [&] { Arrived.Expect(); }) != DownloadResult::Done) {
    return std::nullopt;
  }
  const auto Arrival = Arrived.Wait();
  return Arrival && ParsePid(*Arrival) == ProductIdMirux ? Arrival : std::nullopt;
}

Fx3Result UsbLibrary::ReadSerial(int Index, std::span<uint8_t, Fx3SerialReplyBytes> Reply) {
  if (!IsDeviceIndex(Index)) return Fx3Error;
  if (const int Count = CountDeviceInterfaces(); Count < 1) {
    Serials.PassTurn();
    return Count < 0 ? Fx3Error : Fx3NoDevice;
  }
  const auto Instance = Serials.Take(Index);
  if (!Instance) return Fx3Error;

  platform::DeviceHandle Device;
  if (const Fx3Result Result = OpenByInstance(Device, *Instance)) return Result;
  const auto Block = ReadSerialBlock(Device);
  if (!Block) return Fx3RequestFailed;
  const auto HardwareId = ReadHardwareId(Device);
  if (!HardwareId) return Fx3RequestFailed;

  const auto Digits = std::ranges::copy(*Block, Reply.begin()).out;
  std::ranges::transform(*HardwareId, Digits, [](uint8_t Byte) { return Byte + '0'; });
  return Fx3Ok;
}

Fx3Result UsbLibrary::ResetDevice(int Index, std::string_view Serial) {
  if (!IsDeviceIndex(Index)) return Fx3Error;
  const std::lock_guard Guard(DiscoveryLock);
  platform::DeviceHandle Device;
  if (const Fx3Result Result = OpenByIndex(Device, Index)) return Result;
  const auto Block = ReadSerialBlock(Device);
  if (!Block || SerialText(*Block) != Serial) return Fx3RequestFailed;

  // A device may restart before it has answered, so the wait follows a failed request too.
  Arrived.Expect();
  const bool Sent = VendorRequestIn(Device, {RequestEnterBootLoader});
  const auto Arrival = Arrived.Wait();
  return Sent && Arrival && ParsePid(*Arrival) == ProductIdBootLoader ? Fx3Ok : Fx3Error;
}

}  // namespace noxa
