// Wine has no driver for the receivers, so these play its part, and that of Plug and Play.
#pragma once

#include <windows.h>

#include <vector>

#include "standins/receiver/bus_driver.h"

namespace noxa::test {

/// Puts the simulated bus behind a module's calls of SetupAPI and of the device functions.
void RedirectDriver(HMODULE Module);

/// This process's windows of class "NotifyWindow".
std::vector<HWND> NotifyWindows();

/// From now on, those windows get WM_DEVICECHANGE for the bus.
void ForwardDeviceChanges(sim::BusDriver& Bus);

}  // namespace noxa::test
