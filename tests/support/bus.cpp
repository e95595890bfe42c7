/*
 * Loads the simulated bus once for the process and leads the libraries under test to it. The first
 * use of the bus connects it and, on Windows, redirects the test program's own driver calls;
 * LoadOnBus makes sure of that before it loads a library and redirects that one too.
 */
#include "tests/support/bus.h"

#include <stdexcept>

#include "tests/support/environment.h"

#ifdef _WIN32
#include "tests/support/win32/driver_redirection.h"
#endif

namespace noxa::test {
namespace {

platform::SharedLibrary Load(const std::filesystem::path& Name) {
  const platform::SharedLibrary Library(BinFolder() / Name);
  if (!Library) throw std::runtime_error("cannot load " + Name.string());
  return Library;
}

sim::Bus& Connect() {
  decltype(&sim::NoxaBusDriver) Driver = nullptr;
  // The temporary library object is gone after this statement, yet Driver is called next, so its
  // destructor must not unload the file.
  Load("NOXA_SimulatedBus.dll").Bind(Driver, "NoxaBusDriver");
  auto& Bus = static_cast<sim::Bus&>(*Driver());
#ifdef _WIN32
  RedirectDriver(GetModuleHandleW(nullptr));
  ForwardDeviceChanges(Bus);
#endif
  return Bus;
}

}  // namespace

sim::Bus& SimulatedBus() {
  // Connects on the first call only; if that throws, the next call tries again.
  static sim::Bus& Bus = Connect();
  return Bus;
}

sim::Bus& EmptyBus() {
  SimulatedBus().Clear();
  return SimulatedBus();
}

platform::SharedLibrary LoadOnBus(const std::filesystem::path& Name) {
  SimulatedBus();
  const platform::SharedLibrary Library = Load(Name);
#ifdef _WIN32
  RedirectDriver(GetModuleHandleW(Name.filename().c_str()));
#endif
  return Library;
}

}  // namespace noxa::test
