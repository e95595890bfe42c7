// The simulated bus behind the shipped libraries, the same way in both builds. Link bus_support.
#pragma once

#include <filesystem>

#include "platform/shared_library.h"
#include "standins/receiver/simulated_bus.h"

namespace noxa::test {

/// The bus of this process, as it is. From the first call on, the test program's own
/// platform::DeviceHandle leads to it too.
sim::Bus& SimulatedBus();

/// The same bus, cleared.
sim::Bus& EmptyBus();

/// Loads a library from BinFolder(), such as "ExtIOmc_NOXA_MIRUX.dll", with the bus as its USB
/// driver. Whoever else loads that file while it stays loaded gets it on the bus as well.
platform::SharedLibrary LoadOnBus(const std::filesystem::path& Name);

}  // namespace noxa::test
