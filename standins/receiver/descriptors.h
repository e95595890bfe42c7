// How a device presents itself to the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "standins/receiver/simulated_bus.h"

namespace noxa::sim {

/// The size of a bulk endpoint's packets.
uint16_t PacketBytes(UsbSpeed Speed);

/// The whole answer to a GET_DESCRIPTOR request.
Bytes Descriptor(const DeviceSetup& Setup, uint16_t ProductId, const Request& Sent);

std::u16string InterfacePath(const DeviceSetup& Setup, uint16_t ProductId, unsigned Port);

}  // namespace noxa::sim
