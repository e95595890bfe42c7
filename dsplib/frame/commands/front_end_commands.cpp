// The commands that clean a whole channel, ahead of its spectrum and its receivers.
#include <cmath>

#include "dsplib/frame/commands/command_table.h"

namespace noxa {
namespace {

// On counts only when it is exactly 1; any other value switches the notch off. Which comes from
// the row, not from the record.
template <int Which>
int CmdSetNotch(DspLibrary& Library, Command& Call) {
  const auto Record = Call.Read<NotchRecord>();
  if (const auto Channel = Library.Channels.FindChannel(Record.ChannelIdx)) {
    Channel->SetNotch(Which, Record.On == 1, Record.Frequency, Record.BandWidth);
  }
  return 0;
}

int CmdSetNoiseBlanker(DspLibrary& Library, Command& Call) {
  const auto Record = Call.Read<NoiseBlankerRecord>();
  // A higher strength gives a lower threshold, on a logarithmic scale: 0 gives (1 - log10(1)) * 10
  // = 10, and 1000 gives (1 - log10(10)) * 10 = 0. The factor 9.0 also keeps the division out of
  // integer arithmetic.
  const float Threshold = (1 - std::log10(float(1 + Record.Strength * 9.0 / 1000))) * 10;
  if (const auto Channel = Library.Channels.FindChannel(Record.ChannelIdx)) {
    Channel->SetNoiseBlanker(Record.On != 0, Threshold);
  }
  return 0;
}

constexpr CommandRow Rows[] = {
    {DspCmdSetNotch1, CmdSetNotch<1>},
    {DspCmdSetNotch2, CmdSetNotch<2>},
    {DspCmdSetNoiseBlanker, CmdSetNoiseBlanker},
};

}  // namespace

constinit const CommandRows FrontEndCommands = Rows;

}  // namespace noxa
