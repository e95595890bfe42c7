#include "standins/receiver/usb_bus.h"

namespace noxa::sim {

// Libraries may use the bus up to the last moment of the process, from threads that outlive main.
BusDriver* NoxaBusDriver() {
  static UsbBus* const TheBus = new UsbBus;
  return TheBus;
}

}  // namespace noxa::sim
