#include "platform/usb_driver.h"

#include <windows.h>
// After windows.h, which it needs.
#include <setupapi.h>

#include <algorithm>
#include <bit>
#include <utility>

namespace noxa::platform {
namespace {

SystemError LastError() { return static_cast<SystemError>(GetLastError()); }

SystemError AppendPath(HDEVINFO Set, SP_DEVICE_INTERFACE_DATA& Interface,
                       std::vector<std::u16string>& Paths) {
  using Detail = SP_DEVICE_INTERFACE_DETAIL_DATA_W;
  DWORD Bytes = 0;
  if (!SetupDiGetDeviceInterfaceDetailW(Set, &Interface, nullptr, 0, &Bytes, nullptr) &&
      GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    return LastError();
  }

  // The path runs on from the first record into the others, and zeros follow it.
  std::vector<Detail> Records(Bytes / sizeof(Detail) + 2);
  Records[0].cbSize = sizeof(Detail);
  if (!SetupDiGetDeviceInterfaceDetailW(Set, &Interface, Records.data(), Bytes, nullptr, nullptr)) {
    return LastError();
  }
  const auto* Start = reinterpret_cast<const std::byte*>(Records.data());
  Paths.emplace_back(reinterpret_cast<const char16_t*>(Start + offsetof(Detail, DevicePath)));
  return ErrorSuccess;
}

/// An overlapped record with its event. It must not go while it is pending.
class Overlapped {
 public:
  Overlapped() = default;
  Overlapped(const Overlapped&) = delete;
  Overlapped& operator=(const Overlapped&) = delete;
  ~Overlapped() {
    if (Event) CloseHandle(Event);
  }

  SystemError Submit(HANDLE Target, uint32_t Code, std::span<std::byte> In,
                     std::span<std::byte> Out) {
    Device = Target;
    const SystemError Verdict = Send(Code, In, Out);
    Last = {Verdict == ErrorIoPending || Verdict == ErrorSuccess ? ErrorIoIncomplete : Verdict, 0};
    if (Verdict == ErrorSuccess) Collect();
    return Verdict;
  }

  /// The event, and not the record, says when the system is done with both.
  IoResult Wait(DWORD Milliseconds) {
    if (IsPending() && WaitForSingleObject(Event, Milliseconds) == WAIT_OBJECT_0) Collect();
    return Last;
  }

  void Cancel() {
    if (!IsPending()) return;
    CancelIoEx(Device, &Record);
    Wait(INFINITE);
  }

 private:
  bool IsPending() const { return Last.Error == ErrorIoIncomplete; }

  SystemError Send(uint32_t Code, std::span<std::byte> In, std::span<std::byte> Out) {
    if (!Device) return ErrorInvalidHandle;
    if (!Event) return static_cast<SystemError>(ERROR_NO_SYSTEM_RESOURCES);
    Record = {};
    Record.hEvent = Event;
    const bool Done = DeviceIoControl(Device, Code, In.data(), In.size(), Out.data(), Out.size(),
                                      nullptr, &Record);
    return Done ? ErrorSuccess : LastError();
  }

  void Collect() {
    DWORD Bytes = 0;
    const bool Succeeded = GetOverlappedResult(Device, &Record, &Bytes, FALSE);
    Last = {Succeeded ? ErrorSuccess : LastError(), Bytes};
  }

  const HANDLE Event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE Device = nullptr;
  OVERLAPPED Record{};
  IoResult Last = {ErrorSuccess, 0};
};

}  // namespace

SystemError ListDeviceInterfaces(const Guid& Class, std::vector<std::u16string>& Paths) {
  Paths.clear();
  const auto ClassId = std::bit_cast<GUID>(Class);
  const HDEVINFO Set =
      SetupDiGetClassDevsW(&ClassId, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (Set == INVALID_HANDLE_VALUE) return LastError();
  const auto Destroy = [](HDEVINFO Owned) { SetupDiDestroyDeviceInfoList(Owned); };
  const std::unique_ptr<void, decltype(Destroy)> Owner(Set);

  SP_DEVICE_INTERFACE_DATA Interface{};
  Interface.cbSize = sizeof Interface;
  for (DWORD Index = 0; SetupDiEnumDeviceInterfaces(Set, nullptr, &ClassId, Index, &Interface);
       ++Index) {
    const SystemError Error = AppendPath(Set, Interface, Paths);
    if (Error != ErrorSuccess) return Error;
  }
  return GetLastError() == ERROR_NO_MORE_ITEMS ? ErrorSuccess : LastError();
}

SystemError DeviceHandle::Open(const std::u16string& Path) {
  Close();
  const HANDLE Opened = CreateFileW(
      reinterpret_cast<LPCWSTR>(Path.c_str()), GENERIC_READ | GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (Opened == INVALID_HANDLE_VALUE) return LastError();
  Handle = Opened;
  return ErrorSuccess;
}

void DeviceHandle::Close() {
  if (Handle) CloseHandle(std::exchange(Handle, nullptr));
}

// Without a record of its own, a request on an overlapped handle could be woken by another's end.
IoResult DeviceHandle::Control(uint32_t Code, std::span<std::byte> In,
                               std::span<std::byte> Out) const {
  Overlapped Request;
  Request.Submit(Handle, Code, In, Out);
  return Request.Wait(INFINITE);
}

struct OverlappedIo::State : Overlapped {};

OverlappedIo::OverlappedIo() : Request(std::make_unique<State>()) {}

OverlappedIo::~OverlappedIo() { Cancel(); }

SystemError OverlappedIo::Submit(const DeviceHandle& Device, uint32_t Code, std::span<std::byte> In,
                                 std::span<std::byte> Out) {
  return Request->Submit(Device.Handle, Code, In, Out);
}

bool OverlappedIo::Wait(std::chrono::milliseconds Limit) {
  const auto Milliseconds = static_cast<DWORD>(std::clamp<int64_t>(Limit.count(), 0, INFINITE - 1));
  return Request->Wait(Milliseconds).Error != ErrorIoIncomplete;
}

IoResult OverlappedIo::Result() { return Request->Wait(0); }

void OverlappedIo::Cancel() { Request->Cancel(); }

}  // namespace noxa::platform
