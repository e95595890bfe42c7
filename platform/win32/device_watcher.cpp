#include "platform/device_watcher.h"

#include <windows.h>
// This needs the one above.
#include <dbt.h>

#include <atomic>
#include <bit>
#include <cstddef>
#include <new>

#include "platform/dialogs.h"
#include "platform/win32/active_object.h"

namespace noxa::platform {
namespace {

constexpr wchar_t WindowClassName[] = L"NotifyWindow";

/// Up to its NUL or the end of the notification, whichever comes first.
std::u16string_view InterfacePath(const DEV_BROADCAST_HDR& Header) {
  constexpr size_t Offset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
  if (Header.dbch_size < Offset) return {};
  const auto* Units = reinterpret_cast<const char16_t*>(&Header);
  const std::u16string_view Name(Units + Offset / sizeof *Units,
                                 (Header.dbch_size - Offset) / sizeof *Units);
  return Name.substr(0, Name.find(u'\0'));
}

/// Windows tells only windows about devices, so this keeps a hidden one on a thread of its own.
class NotifyWindow final : public DeviceWatcher, public ActiveObject {
 public:
  NotifyWindow(const Guid& Class, Listener& Target) : Class(Class), Target(Target) {}
  ~NotifyWindow() override { Kill(); }

  void WaitUntilReady(std::chrono::milliseconds Limit) const override {
    WaitForSingleObject(ReadyEvent.get(), static_cast<DWORD>(Limit.count()));
  }

 private:
  void Init() noexcept override {
    if (!RegisterWindowClass()) ReportWindowsError("RegisterClassEx");
    if (!CreateHiddenWindow()) return ReportWindowsError("CreateWindow: dllwindow hWnd");
    if (DoRegisterDeviceInterfaceToHwnd()) {
      SetEvent(ReadyEvent.get());
    } else {
      ReportWindowsError("DoRegisterDeviceInterfaceToHwnd");
    }
  }

  void Run() noexcept override {
    if (Notification) DispatchMessages();
    if (Window) DestroyWindow(Window);
    // The class would outlive the library, and stand in the way of loading it again.
    UnregisterClassW(WindowClassName, Instance());
  }

  void Flush() noexcept override {
    if (Notification && !UnregisterDeviceNotification(Notification)) {
      ReportWindowsError("UnregisterDeviceNotification");
    }
    // Only its own thread can destroy a window.
    if (const HWND Open = Window) PostMessageW(Open, WM_CLOSE, 0, 0);
  }

  bool RegisterWindowClass() const {
    WNDCLASSEXW WindowClass{};
    WindowClass.cbSize = sizeof WindowClass;
    WindowClass.style = CS_HREDRAW | CS_VREDRAW;
    WindowClass.lpfnWndProc = NotifyWindowProc;
    WindowClass.hInstance = Instance();
    WindowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW);
    WindowClass.lpszClassName = WindowClassName;
    return RegisterClassExW(&WindowClass) != 0;
  }

  bool CreateHiddenWindow() {
    Window = CreateWindowExW(0, WindowClassName, L"winTitle", WS_MINIMIZE, 0, 0, CW_USEDEFAULT, 0,
                             nullptr, nullptr, Instance(), nullptr);
    if (!Window) return false;
    SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(Window, SW_HIDE);
    UpdateWindow(Window);
    return true;
  }

  bool DoRegisterDeviceInterfaceToHwnd() {
    DEV_BROADCAST_DEVICEINTERFACE_W Filter{};
    Filter.dbcc_size = sizeof Filter;
    Filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    Filter.dbcc_classguid = std::bit_cast<GUID>(Class);
    Notification = RegisterDeviceNotificationW(Window, &Filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (!Notification) ReportWindowsError("RegisterDeviceNotification");
    return Notification != nullptr;
  }

  static void DispatchMessages() {
    MSG Message;
    while (const BOOL Result = GetMessageW(&Message, nullptr, 0, 0)) {
      if (Result == -1) return ReportWindowsError("GetMessage");
      TranslateMessage(&Message);
      DispatchMessageW(&Message);
    }
  }

  static LRESULT CALLBACK NotifyWindowProc(HWND Own, UINT Message, WPARAM Event, LPARAM Data) {
    auto* Self = reinterpret_cast<NotifyWindow*>(GetWindowLongPtrW(Own, GWLP_USERDATA));
    if (!Self) return DefWindowProcW(Own, Message, Event, Data);
    switch (Message) {
      case WM_DEVICECHANGE:
        Self->OnDeviceChange(Event, reinterpret_cast<const DEV_BROADCAST_HDR*>(Data));
        return 0;
      case WM_PAINT: {
        PAINTSTRUCT Paint;
        BeginPaint(Own, &Paint);
        EndPaint(Own, &Paint);
        return 0;
      }
      case WM_CLOSE:
        DestroyWindow(Own);
        return 0;
      case WM_DESTROY:
        Self->Window = nullptr;
        PostQuitMessage(0);
        return 0;
      default:
        return DefWindowProcW(Own, Message, Event, Data);
    }
  }

  void OnDeviceChange(WPARAM Event, const DEV_BROADCAST_HDR* Header) {
    if (Event != DBT_DEVICEARRIVAL || !Header) return;
    if (Header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE) {
      Target.OnArrival(InterfacePath(*Header));
    }
  }

  const Guid Class;
  Listener& Target;
  const OwnedHandle ReadyEvent{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::atomic<HWND> Window = nullptr;
  std::atomic<HDEVNOTIFY> Notification = nullptr;
};

}  // namespace

std::unique_ptr<DeviceWatcher> DeviceWatcher::Create(const Guid& Class, Listener& Target) noexcept {
  std::unique_ptr<NotifyWindow> Watcher(new (std::nothrow) NotifyWindow(Class, Target));
  if (!Watcher || !Watcher->Start()) return nullptr;
  return Watcher;
}

}  // namespace noxa::platform
