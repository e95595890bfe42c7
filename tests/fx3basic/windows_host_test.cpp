// What the exports meet on Windows only: the file dialog, and the form of device notifications.
#include <windows.h>
// These need the one above.
#include <commdlg.h>
#include <dbt.h>

#include <future>

#include "tests/fx3basic/basic_usb.h"
#include "tests/support/win32/driver_redirection.h"
#include "tests/support/win32/import_redirection.h"

namespace noxa::test {
namespace {

// Null makes AnswerDialog act as if the user had cancelled; otherwise this is the path that the
// dialog hands back.
const wchar_t* UsersChoice;

// Takes the place of GetOpenFileNameW in the module under test, so that no dialog opens. It checks
// what the module asked for before it answers.
BOOL WINAPI AnswerDialog(OPENFILENAMEW* Dialog) {
  constexpr wchar_t Filter[] = L"img Files (*.img)\0*.img\0All Files (*.*)\0*.*\0";
  // Compares the whole array with its embedded and closing NULs, where a string comparison would
  // end at the first of them.
  EXPECT_TRUE(std::equal(std::begin(Filter), std::end(Filter), Dialog->lpstrFilter));
  EXPECT_STREQ(Dialog->lpstrTitle, L"Select image file to download into FX3 RAM");
  EXPECT_TRUE(Dialog->nFilterIndex == 1 && Dialog->nMaxFile == 256);
  EXPECT_TRUE(Dialog->Flags == OFN_EXPLORER && !Dialog->hwndOwner);
  if (UsersChoice) lstrcpyW(Dialog->lpstrFile, UsersChoice);
  return UsersChoice != nullptr;
}

TEST_F(BasicUsb, DownloadsTheFileThatTheUserPicksOrElseTheEmbeddedImage) {
  const ScratchFolder Folder;
  ASSERT_TRUE(RedirectImport(GetModuleHandleA(BasicUsbFile), "GetOpenFileNameW", AnswerDialog));
  WriteFile(L"\u03A9.img", SmallImage);
  sim::Device& Receiver = Bus.Add();
  const std::pair<const wchar_t*, uint32_t> Cases[] = {{L"\u03A9.img", SmallImageEntry},
                                                       {nullptr, 0x40003000}};
  for (const auto& [Choice, EntryAddress] : Cases) {
    UsersChoice = Choice;
    // The reset sends the receiver back to its boot loader, so that the second pass has to
    // download an image as well.
    ASSERT_EQ(ResetDevice(0, "SIM00001"), 0);
    EXPECT_EQ(SetFwOptions(1, nullptr), 0);
    Visit(0);
    EXPECT_EQ(Receiver.State().EntryAddress, EntryAddress);
  }
}

/// The path is followed by digits that do not belong to the notification, and by no NUL.
void Notify(WPARAM Event, DWORD DeviceType, std::wstring_view Path) {
  constexpr size_t HeaderUnits = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) / 2;
  std::wstring Units = std::wstring(HeaderUnits, 0).append(Path);
  auto* Header = reinterpret_cast<DEV_BROADCAST_HDR*>(Units.append(L"0629").data());
  // The size is in bytes and ends with the path, so the digits 0629 lie just outside it.
  Header->dbch_size = (HeaderUnits + Path.size()) * 2;
  Header->dbch_devicetype = DeviceType;
  const HWND Window = NotifyWindows().at(0);
  EXPECT_EQ(SendMessageW(Window, WM_DEVICECHANGE, Event, reinterpret_cast<LPARAM>(Header)), 0);
}

TEST_F(BasicUsb, TakesOnlyArrivalsOfInterfacesAndReadsThemWithinTheirSize) {
  constexpr wchar_t Running[] = LR"(\\?\USB#VID_F0A7&PID_0628#A#{class})";
  // The second path breaks off before the product digits. Reading on into the 0629 behind it would
  // make it look like the first.
  const std::pair<std::wstring_view, int> Cases[] = {{LR"(\\?\USB#VID_F0A7&PID_0629#A#{class})", 0},
                                                     {LR"(\\?\USB#VID_F0A7&PID_)", -1}};
  for (const auto& [Arrived, Result] : Cases) {
    sim::Device& Receiver = Bus.Add();
    Receiver.SetConditions({.OnRestart = sim::Restart::NeverComesBack});
    // ResetDevice blocks until the boot loader arrives or its time is up, so it runs on another
    // thread while this one sends the notifications.
    auto Reset = std::async(std::launch::async, ResetDevice, 0, "SIM00001");
    ASSERT_TRUE(Eventually([&] { return !Receiver.State().Present; }));
    Notify(DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE, Running);
    Notify(DBT_DEVICEARRIVAL, DBT_DEVTYP_PORT, Running);
    Notify(DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, Arrived);
    EXPECT_EQ(Reset.get(), Result);
  }
}

}  // namespace
}  // namespace noxa::test
