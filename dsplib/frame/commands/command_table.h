#pragma once

#include <span>

#include "dsplib/frame/commands/command.h"
#include "dsplib/frame/dsp_library.h"

namespace noxa {

struct CommandRow {
  uint32_t Code;
  int (*Handler)(DspLibrary& Library, Command& Call);
};

using CommandRows = std::span<const CommandRow>;

// The command table, a topic at a time. Each file of handlers ends with its rows.
extern const CommandRows BroadcastCommands;
extern const CommandRows CalibrationCommands;
extern const CommandRows ControlCommands;
extern const CommandRows FrontEndCommands;
extern const CommandRows HardwareCommands;
extern const CommandRows HardwareInfoCommands;
extern const CommandRows ReceiverCommands;
extern const CommandRows RecordingCommands;
extern const CommandRows SpectrumCommands;

/// The handler's result; 0 for a code that has none.
int RunCommand(uint32_t Code, DspLibrary& Library, Command& Call);

/// The result of most commands that can fail.
constexpr int ZeroOrFailed(bool Succeeded) { return Succeeded ? 0 : -1; }

}  // namespace noxa
