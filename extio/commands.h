#pragma once

#include <cstdint>

#include "extio/hardware_module.h"

namespace noxa::extio {

struct CommandReply {
  bool Ok = false;
  int32_t Length = 0;
};

/// Runs one ExtIoCommand. Size is what the host said of Data; only some commands go by it. Throws
/// when a command needs Data and there is none.
CommandReply RunCommand(HardwareModule& Module, int32_t Code, void* Data, int32_t Size);

}  // namespace noxa::extio
