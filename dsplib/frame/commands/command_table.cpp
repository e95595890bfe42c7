/*
 * Looks a code up in one topic after another and runs the first handler that matches.
 */
#include "dsplib/frame/commands/command_table.h"

namespace noxa {
namespace {

// The table holds addresses because those are constant expressions here, while the spans' values
// are not.
constexpr const CommandRows* CommandTable[] = {
    &BroadcastCommands, &CalibrationCommands, &ControlCommands,
    &FrontEndCommands,  &HardwareCommands,    &HardwareInfoCommands,
    &ReceiverCommands,  &RecordingCommands,   &SpectrumCommands,
};

}  // namespace

int RunCommand(uint32_t Code, DspLibrary& Library, Command& Call) {
  for (const CommandRows* Topic : CommandTable) {
    const auto Row = std::ranges::find(*Topic, Code, &CommandRow::Code);
    if (Row != Topic->end()) return Row->Handler(Library, Call);
  }
  return 0;
}

}  // namespace noxa
