/*
 * Tells whether the library is still mapped into this process, and unloads it for the tests,
 * waiting until the mapping is gone.
 */
#include "tests/fx3basic/basic_usb.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace noxa::test {

bool IsBasicUsbLoaded() {
#ifdef _WIN32
  return GetModuleHandleA(BasicUsbFile) != nullptr;
#else
  return ReadFile("/proc/self/maps").find("NOXA_basic_USB_FX3.so") != std::string::npos;
#endif
}

void BasicUsb::UnloadLibrary() {
  Library.Unload();
  EXPECT_TRUE(Eventually([] { return !IsBasicUsbLoaded(); }));
}

}  // namespace noxa::test
