/*
 * Turns the command line into an Options record in one pass from left to right. An option that
 * takes a value pulls in the argument after it, and a repeated one replaces the earlier value. The
 * first argument that does not fit ends the pass with a std::runtime_error, and combinations are
 * checked after the loop.
 */
#include "options.h"

#include <charconv>
#include <stdexcept>

// The extern declaration in options.h is what makes this constant visible to other files.
const char Usage[] = R"(Receives a station, shows it as it goes, and keeps its audio as a WAV file.

  --frequency HZ   the station (default: 98.5e6; the simulated band also has AM at 7.25e6
                   and USB at 7.2e6)
  --mode MODE      wbfm (default), nfm, am, sam, usb, lsb or cw
  --config N       the hardware configuration, from 0 (192 kS/s) to 6 (24.576 MS/s); default: 1
  --seconds S      how long to listen (default: 6, or all of a recording); Ctrl-C ends sooner
  --record-iq      keep the IQ samples instead of the audio
  --play FILE      listen to a recording instead, tuned as it was recorded
  --folder DIR     where the WAV file goes
  --help           show this
)";

namespace {

constexpr ModeChoice Modes[] = {{"wbfm", DemodModeWbfm, 180000}, {"nfm", DemodModeNfm, 16000},
                                {"am", DemodModeAm, 9000},       {"sam", DemodModeSam, 9000},
                                {"usb", DemodModeUsb, 2700},     {"lsb", DemodModeLsb, 2700},
                                {"cw", DemodModeCw, 500}};

double ParseNumber(const std::string& Option, const std::string& Text, uint32_t Highest) {
  // Stays -1 when the text is empty or too large for a double, so the range test refuses it.
  double Value = -1;
  const char* End = Text.data() + Text.size();
  if (std::from_chars(Text.data(), End, Value).ptr == End && Value >= 0 && Value <= Highest) {
    return Value;
  }
  throw std::runtime_error(Option + " takes a number from 0 to " + std::to_string(Highest));
}

ModeChoice ParseMode(const std::string& Name) {
  for (const ModeChoice& Choice : Modes) {
    if (Name == Choice.Name) return Choice;
  }
  throw std::runtime_error("there is no mode " + Name + "; --help lists them");
}

}  // namespace

Options ParseOptions(std::span<char*> Arguments) {
  Options Chosen;
  for (size_t Index = 0; Index < Arguments.size(); ++Index) {
    const std::string Option = Arguments[Index];
    const auto Value = [&] {
      // Moving the loop's own Index skips the value, so --play --help takes --help as a file name.
      if (++Index == Arguments.size()) throw std::runtime_error(Option + " needs a value");
      return std::string(Arguments[Index]);
    };
    if (Option == "--help") {
      Chosen.Help = true;
    } else if (Option == "--frequency") {
      // The cast drops a fraction: 98.5e6 becomes 98500000, 7.9 becomes 7.
      Chosen.Frequency = uint32_t(ParseNumber(Option, Value(), 499'999'999));
    } else if (Option == "--mode") {
      Chosen.Mode = ParseMode(Value());
    } else if (Option == "--config") {
      Chosen.Configuration = uint32_t(ParseNumber(Option, Value(), 6));
    } else if (Option == "--seconds") {
      Chosen.Seconds = ParseNumber(Option, Value(), 1'000'000);
    } else if (Option == "--record-iq") {
      Chosen.RecordIq = true;
    } else if (Option == "--play") {
      Chosen.Play = Value();
    } else if (Option == "--folder") {
      Chosen.Folder = Value();
    } else {
      throw std::runtime_error("there is no option " + Option + "; --help lists them");
    }
  }
  // The two can come in either order, so the test waits for the last argument.
  if (Chosen.RecordIq && !Chosen.Play.empty()) {
    throw std::runtime_error("--record-iq and --play do not go together");
  }
  return Chosen;
}
