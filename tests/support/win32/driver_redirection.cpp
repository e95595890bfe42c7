#include "tests/support/win32/driver_redirection.h"

#include <dbt.h>
#include <setupapi.h>

#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/bus.h"
#include "tests/support/win32/import_redirection.h"

namespace noxa::test {
namespace {

using PathList = std::vector<std::u16string>;

// The bus's handles lie above all that the system gives out. So closing another handle needs no
// lock, which a thread killed at process exit might hold.
constexpr uintptr_t FirstHandle = 0x4000'0000;

std::optional<sim::Handle> OnBus(HANDLE Object) {
  const auto Value = reinterpret_cast<uintptr_t>(Object);
  if (Value < FirstHandle || Value >= 2 * FirstHandle) return std::nullopt;
  return Value - FirstHandle;
}

/// The test program's own imports are redirected too, so they do not lead to the system.
template <class Function>
Function* SystemFunction(const char* Name) {
  const auto Address = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), Name);
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(Address));
}

const auto SystemCreateFile = SystemFunction<decltype(CreateFileW)>("CreateFileW");
const auto SystemCloseHandle = SystemFunction<decltype(CloseHandle)>("CloseHandle");

BOOL Fail(DWORD Error) {
  SetLastError(Error);
  return FALSE;
}

HANDLE NoHandle(DWORD Error) {
  SetLastError(Error);
  return INVALID_HANDLE_VALUE;
}

size_t BytesWithNul(const std::u16string& Path) { return (Path.size() + 1) * sizeof(char16_t); }

HDEVINFO WINAPI GetClassDevices(const GUID* Class, PCWSTR, HWND, DWORD Flags) {
  if (Flags != (DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)) return NoHandle(ERROR_INVALID_FLAGS);
  auto Paths = std::make_unique<PathList>();
  const DWORD Error = SimulatedBus().ListInterfaces(std::bit_cast<platform::Guid>(*Class), *Paths);
  return Error == ERROR_SUCCESS ? Paths.release() : NoHandle(Error);
}

BOOL WINAPI EnumerateInterfaces(HDEVINFO Set, PSP_DEVINFO_DATA, const GUID*, DWORD Index,
                                PSP_DEVICE_INTERFACE_DATA Interface) {
  if (Interface->cbSize != sizeof *Interface) return Fail(ERROR_INVALID_USER_BUFFER);
  if (Index >= static_cast<PathList*>(Set)->size()) return Fail(ERROR_NO_MORE_ITEMS);
  Interface->Reserved = Index;
  return TRUE;
}

BOOL WINAPI GetInterfaceDetail(HDEVINFO Set, PSP_DEVICE_INTERFACE_DATA Interface,
                               PSP_DEVICE_INTERFACE_DETAIL_DATA_W Detail, DWORD Bytes,
                               PDWORD Required, PSP_DEVINFO_DATA) {
  constexpr size_t PathOffset = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath);
  constexpr DWORD SystemRecordBytes = 6;  // 32-bit Windows packs the record
  const std::u16string& Path = static_cast<PathList*>(Set)->at(Interface->Reserved);
  if (Required) *Required = PathOffset + BytesWithNul(Path);
  if (Bytes < PathOffset + BytesWithNul(Path)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  if (Detail->cbSize != SystemRecordBytes) return Fail(ERROR_INVALID_USER_BUFFER);
  std::memcpy(reinterpret_cast<std::byte*>(Detail) + PathOffset, Path.c_str(), BytesWithNul(Path));
  return TRUE;
}

BOOL WINAPI DestroyDeviceList(HDEVINFO Set) {
  delete static_cast<PathList*>(Set);
  return TRUE;
}

// Tests give devices any path, so a device is told from a file by how it is opened.
HANDLE WINAPI OpenObject(LPCWSTR Name, DWORD Access, DWORD Sharing, LPSECURITY_ATTRIBUTES Security,
                         DWORD Creation, DWORD Flags, HANDLE Template) {
  if (Access != (GENERIC_READ | GENERIC_WRITE) || Sharing != (FILE_SHARE_READ | FILE_SHARE_WRITE) ||
      Creation != OPEN_EXISTING || !(Flags & FILE_FLAG_OVERLAPPED)) {
    return SystemCreateFile(Name, Access, Sharing, Security, Creation, Flags, Template);
  }
  sim::Handle Opened = 0;
  const DWORD Error = SimulatedBus().Open(reinterpret_cast<const char16_t*>(Name), Opened);
  return Error == ERROR_SUCCESS ? reinterpret_cast<HANDLE>(FirstHandle + Opened) : NoHandle(Error);
}

BOOL WINAPI CloseObject(HANDLE Object) {
  if (!OnBus(Object)) return SystemCloseHandle(Object);
  SimulatedBus().Close(*OnBus(Object));
  return TRUE;
}

/// Does what the kernel does, so that the system's own GetOverlappedResult finds the result.
void Complete(void* Context, platform::IoResult Result) {
  constexpr DWORD StatusOfError = 0xC007'0000;
  auto& Record = *static_cast<OVERLAPPED*>(Context);
  const HANDLE Event = Record.hEvent;
  Record.InternalHigh = Result.Bytes;
  Record.Internal = Result.Error == platform::ErrorSuccess ? 0 : StatusOfError | Result.Error;
  SetEvent(Event);
}

BOOL WINAPI ControlDevice(HANDLE Device, DWORD Code, LPVOID In, DWORD InBytes, LPVOID Out,
                          DWORD OutBytes, LPDWORD, LPOVERLAPPED Record) {
  if (!OnBus(Device)) return Fail(ERROR_INVALID_HANDLE);
  if (!Record || !ResetEvent(Record->hEvent)) return Fail(ERROR_INVALID_PARAMETER);
  Record->Internal = STATUS_PENDING;
  const DWORD Verdict =
      SimulatedBus().Submit(*OnBus(Device), Code, {static_cast<std::byte*>(In), InBytes},
                            {static_cast<std::byte*>(Out), OutBytes}, {Complete, Record});

  // A driver may answer at once or later. The speed, which it knows by itself, comes at once.
  constexpr DWORD SpeedCode = 0x22004C;
  return Code == SpeedCode && Record->Internal == 0 ? TRUE : Fail(Verdict);
}

BOOL WINAPI CancelRequest(HANDLE Device, LPOVERLAPPED Record) {
  if (!OnBus(Device)) return Fail(ERROR_INVALID_HANDLE);
  SimulatedBus().Cancel(*OnBus(Device), Record);
  return TRUE;
}

/// Takes those of this process only, since other tests run at the same time.
BOOL CALLBACK CollectNotifyWindow(HWND Window, LPARAM List) {
  DWORD Process = 0;
  GetWindowThreadProcessId(Window, &Process);
  wchar_t Class[32] = {};
  GetClassNameW(Window, Class, std::size(Class));
  if (Process == GetCurrentProcessId() && std::wstring_view(Class) == L"NotifyWindow") {
    reinterpret_cast<std::vector<HWND>*>(List)->push_back(Window);
  }
  return TRUE;
}

class DeviceChangeSender final : public sim::BusListener {
  void OnArrival(const std::u16string& Path) override { Send(DBT_DEVICEARRIVAL, Path); }
  void OnRemoval(const std::u16string& Path) override { Send(DBT_DEVICEREMOVECOMPLETE, Path); }

  static void Send(WPARAM Change, const std::u16string& Path) {
    using Broadcast = DEV_BROADCAST_DEVICEINTERFACE_W;
    constexpr size_t PathOffset = offsetof(Broadcast, dbcc_name);
    const Broadcast Head = {PathOffset + BytesWithNul(Path),
                            DBT_DEVTYP_DEVICEINTERFACE,
                            0,
                            std::bit_cast<GUID>(DeviceInterfaceGuid),
                            {}};
    std::vector<std::byte> Message(Head.dbcc_size);
    std::memcpy(&Message[0], &Head, PathOffset);
    std::memcpy(&Message[PathOffset], Path.c_str(), BytesWithNul(Path));

    for (const HWND Window : NotifyWindows()) {
      SendMessageW(Window, WM_DEVICECHANGE, Change, reinterpret_cast<LPARAM>(Message.data()));
    }
  }
};

}  // namespace

void RedirectDriver(HMODULE Module) {
  RedirectImport(Module, "SetupDiGetClassDevsW", GetClassDevices);
  RedirectImport(Module, "SetupDiEnumDeviceInterfaces", EnumerateInterfaces);
  RedirectImport(Module, "SetupDiGetDeviceInterfaceDetailW", GetInterfaceDetail);
  RedirectImport(Module, "SetupDiDestroyDeviceInfoList", DestroyDeviceList);
  RedirectImport(Module, "CreateFileW", OpenObject);
  RedirectImport(Module, "CloseHandle", CloseObject);
  RedirectImport(Module, "DeviceIoControl", ControlDevice);
  RedirectImport(Module, "CancelIoEx", CancelRequest);
}

std::vector<HWND> NotifyWindows() {
  std::vector<HWND> Windows;
  EnumWindows(CollectNotifyWindow, reinterpret_cast<LPARAM>(&Windows));
  return Windows;
}

void ForwardDeviceChanges(sim::BusDriver& Bus) {
  static DeviceChangeSender Sender;
  Bus.Subscribe(Sender);
}

}  // namespace noxa::test
