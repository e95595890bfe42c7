#pragma once

#include <optional>

#include "extio/usb_device.h"
#include "noxa/extio.h"

namespace noxa::extio {

/// Opens the wanted receiver or, when none is named, the first one. Without a match Device ends up
/// closed, and the result is that of the last interface tried.
OpenSearchResult FindAndOpenDevice(const std::optional<DeviceSelection>& Wanted, UsbDevice& Device);

}  // namespace noxa::extio
