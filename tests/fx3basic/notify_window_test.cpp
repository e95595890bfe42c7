// The hidden window's thread, from loading to unloading, watched through the library's imports.
#include <windows.h>
// This needs the one above.
#include <dbt.h>

#include <atomic>
#include <bit>
#include <mutex>

#include "tests/fx3basic/basic_usb.h"
#include "tests/support/win32/driver_redirection.h"
#include "tests/support/win32/import_redirection.h"

namespace noxa::test {
namespace {

// Must be the library's own class name, or the check for a leftover class would pass whatever
// happened.
constexpr wchar_t ClassName[] = L"NotifyWindow";

/// While this exists no new thread begins to run, as inside a host's own DllMain.
class LoaderLock {
 public:
  LoaderLock() {
    const platform::SharedLibrary System("ntdll.dll");
    System.Bind(Lock, "LdrLockLoaderLock");
    System.Bind(Unlock, "LdrUnlockLoaderLock");
    Lock(0, nullptr, &Cookie);
  }
  ~LoaderLock() { Unlock(0, Cookie); }

 private:
  LONG(WINAPI* Lock)(ULONG, ULONG*, ULONG_PTR*);
  LONG(WINAPI* Unlock)(ULONG, ULONG_PTR);
  ULONG_PTR Cookie = 0;
};

/// What the replaced imports have seen.
struct {
  std::atomic<HANDLE> Thread;
  std::atomic<bool> Looping, Paused, Terminated;
  std::mutex Lock;
  std::vector<std::wstring> Boxes;
} Seen;

void PauseUntilReleased() {
  Seen.Paused = true;
  while (Seen.Paused) Sleep(1);
}

ATOM WINAPI NoteThread(const WNDCLASSEXW* Class) {
  // The library's window thread makes this call, and a handle of its own lets the test wait for
  // the thread's end after the library is gone.
  Seen.Thread = OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId());
  return RegisterClassExW(Class);
}

BOOL WINAPI NoteLoop(MSG* Message, HWND Window, UINT First, UINT Last) {
  Seen.Looping = true;
  return GetMessageW(Message, Window, First, Last);
}

BOOL WINAPI NoteTermination(HANDLE Thread, DWORD Code) {
  Seen.Terminated = true;
  return TerminateThread(Thread, Code);
}

int WINAPI NoteBox(HWND Owner, LPCWSTR Text, LPCWSTR Title, UINT Type) {
  EXPECT_TRUE(!Owner && Type == MB_OK && Title == std::wstring(L"Error"));
  const std::lock_guard Guard(Seen.Lock);
  Seen.Boxes.push_back(Text);
  // A message box may change the last error, so two messages in a row must both still tell of
  // error 5.
  SetLastError(0);
  return IDOK;
}

// In a 32-bit program a WINAPI function takes its arguments off the stack itself, so Arguments
// must match the replaced import in number and size.
template <int Result, class... Arguments>
int WINAPI Deny(Arguments...) {
  SetLastError(ERROR_ACCESS_DENIED);
  return Result;
}

struct Import {
  template <class Function>
  Import(const char* Name, Function* Replacement)
      : Name(Name), Replacement(reinterpret_cast<void*>(Replacement)) {}

  const char* Name;
  void* Replacement;
};

const Import NoNotifications("RegisterDeviceNotificationW", Deny<0, HANDLE, void*, DWORD>);

class NotifyWindow : public testing::Test {
 protected:
  void Load(std::vector<Import> Imports = {}) {
    Seen.Looping = Seen.Terminated = false;
    Seen.Boxes.clear();
    // The defaults go first, so that a test's own replacement of the same import is applied after
    // them and stays.
    Imports.insert(Imports.begin(), {{"RegisterClassExW", NoteThread},
                                     {"GetMessageW", NoteLoop},
                                     {"TerminateThread", NoteTermination},
                                     {"MessageBoxW", NoteBox}});
    // Without the lock the library's new thread could call an import before it is redirected.
    const LoaderLock HoldsThreadBack;
    Module = LoadLibraryW((BinFolder() / BasicUsbFile).make_preferred().c_str());
    for (const Import& Each : Imports) {
      ASSERT_TRUE(RedirectImport(Module, Each.Name, Each.Replacement)) << Each.Name;
    }
  }

  static void Await(const std::atomic<bool>& Flag) {
    ASSERT_TRUE(Eventually([&] { return Flag.load(); }));
  }

  static void ExpectLibraryAndThreadGone() {
    ASSERT_TRUE(Eventually([] { return !IsBasicUsbLoaded(); }));
    const HANDLE Thread = Seen.Thread.exchange(nullptr);
    // The thread may still be on its way out once the library is gone. If no thread was noted, the
    // handle is null and the wait fails the test.
    EXPECT_EQ(WaitForSingleObject(Thread, 60'000), WAIT_OBJECT_0);
    CloseHandle(Thread);
  }

  void ExpectNothingLeft() {
    ExpectLibraryAndThreadGone();
    EXPECT_FALSE(Seen.Terminated) << "the time limit ran out";
    EXPECT_TRUE(NotifyWindows().empty());
    WNDCLASSW Class;
    // Windows does not remove a class when the DLL that registered it is unloaded, so it must have
    // been unregistered before. Module serves only as a number here.
    EXPECT_FALSE(GetClassInfoW(Module, ClassName, &Class));
  }

  HMODULE Module = nullptr;
};

HDEVNOTIFY WINAPI CheckFilter(HANDLE Window, void* Filter, DWORD Flags) {
  const auto& Wanted = *static_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(Filter);
  EXPECT_TRUE(Window == NotifyWindows().at(0) && Flags == DEVICE_NOTIFY_WINDOW_HANDLE);
  // The size is 4 + 4 + 4 + 16 bytes and one 2-byte character, padded from 30 to 32.
  EXPECT_TRUE(Wanted.dbcc_size == 32 && Wanted.dbcc_devicetype == 5);
  EXPECT_TRUE(std::bit_cast<platform::Guid>(Wanted.dbcc_classguid) == DeviceInterfaceGuid);
  return RegisterDeviceNotificationW(Window, Filter, Flags);
}

TEST_F(NotifyWindow, IsHiddenAndGoesWithTheLibrary) {
  Load({{"RegisterDeviceNotificationW", CheckFilter}});
  Await(Seen.Looping);
  const HWND Window = NotifyWindows().at(0);
  EXPECT_FALSE(IsWindowVisible(Window));
  // The call returns only when the window's thread has handled the message, which shows that the
  // thread still responds.
  EXPECT_EQ(SendMessageW(Window, WM_PAINT, 0, 0), 0);
  FreeLibrary(Module);
  ExpectNothingLeft();
  EXPECT_TRUE(Seen.Boxes.empty());
}

TEST_F(NotifyWindow, UnloadsAtAnyMomentAndLoadsAgain) {
  for (DWORD Cycle = 0; Cycle < 24 && !HasFailure(); ++Cycle) {
    Load();
    Sleep(Cycle);
    FreeLibrary(Module);
    ExpectNothingLeft();
    EXPECT_TRUE(Seen.Boxes.empty());
  }
}

TEST_F(NotifyWindow, UnloadsBeforeItsThreadHasBegun) {
  {
    // Load takes and releases the same lock inside; the lock counts its owner's holds, so the
    // thread is held back until this one ends.
    const LoaderLock HoldsThreadBack;
    Load();
    FreeLibrary(Module);
  }
  ExpectNothingLeft();
}

BOOL WINAPI PauseThenTakeLoaderLock(HWND) {
  PauseUntilReleased();
  const LoaderLock Taken;
  return TRUE;
}

int WINAPI PauseInBox(HWND, LPCWSTR Text, LPCWSTR, UINT) {
  // The second text begins with "DoRegister", so only the first box pauses; nobody would release a
  // second pause.
  if (std::wstring_view(Text).starts_with(L"Register")) PauseUntilReleased();
  return IDOK;
}

TEST_F(NotifyWindow, UnloadsDuringItsSetUpAndDuringAMessageBox) {
  for (const std::vector<Import>& Imports :
       {std::vector<Import>{{"UpdateWindow", PauseThenTakeLoaderLock}},
        std::vector<Import>{NoNotifications, {"MessageBoxW", PauseInBox}}}) {
    Load(Imports);
    Await(Seen.Paused);
    // Has to return while the thread is still paused, as the pause ends only on the next line.
    FreeLibrary(Module);
    Seen.Paused = false;
    ExpectNothingLeft();
  }
}

ATOM WINAPI RegisterButDeny(const WNDCLASSEXW* Class) {
  // The class really is registered while the library is told otherwise, and it must still be gone
  // after unloading.
  NoteThread(Class);
  return static_cast<ATOM>(Deny<0>());
}

TEST_F(NotifyWindow, ShowsEachFailureInAMessageBox) {
  const struct {
    Import Failing;
    std::vector<std::wstring> Labels;
  } Cases[] = {
      {{"RegisterClassExW", RegisterButDeny}, {L"RegisterClassEx"}},
      {{"CreateWindowExW", Deny<0, int, int, int, int, int, int, int, int, int, int, int, int>},
       {L"CreateWindow: dllwindow hWnd"}},
      {NoNotifications, {L"RegisterDeviceNotification", L"DoRegisterDeviceInterfaceToHwnd"}},
      {{"GetMessageW", Deny<-1, MSG*, HWND, UINT, UINT>}, {L"GetMessage"}},
      {{"UnregisterDeviceNotification", Deny<0, HDEVNOTIFY>}, {L"UnregisterDeviceNotification"}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Failing.Name);
    Load({Case.Failing});
    // With some failures the thread ends before it ever loops. As long as no thread is noted the
    // handle is null, the wait gives WAIT_FAILED, and the polling goes on.
    ASSERT_TRUE(Eventually([] { return Seen.Looping || !WaitForSingleObject(Seen.Thread, 0); }));
    const auto IsProcessOn = GetProcAddress(Module, "_IsDllProcessON@0");
    EXPECT_EQ(std::bit_cast<decltype(IsDllProcessON)*>(IsProcessOn)(), 1);
    FreeLibrary(Module);
    ExpectNothingLeft();

    std::vector<std::wstring> Texts = Case.Labels;
    for (std::wstring& Text : Texts) Text += L" failed with error 5: Access denied.\r\n";
    // Compared after unloading, since the last case fails only then.
    EXPECT_EQ(Seen.Boxes, Texts);
  }
}

LRESULT WINAPI HangForGood(const MSG*) { return SleepEx(INFINITE, FALSE); }

TEST_F(NotifyWindow, EndsAThreadThatForeignCodeHoldsUp) {
  Load({{"DispatchMessageW", HangForGood}});
  Await(Seen.Looping);
  FreeLibrary(Module);
  ExpectLibraryAndThreadGone();
  EXPECT_TRUE(Seen.Terminated);
  // A terminated thread cannot clean up its class, so the test does it for whatever loads the
  // library next.
  UnregisterClassW(ClassName, Module);
}

// Turns a forced end of the thread at process exit into exit status 1.
BOOL WINAPI FailTheProgram(HANDLE, DWORD) { return TerminateProcess(GetCurrentProcess(), 1); }

// The last test of its program, whose exit status is the verdict.
TEST_F(NotifyWindow, LetsTheProcessExitWithoutUnloading) {
  Load({{"TerminateThread", FailTheProgram}});
  Await(Seen.Looping);
}

}  // namespace
}  // namespace noxa::test
