// The command line of the console host.
#pragma once

#include <noxa/dsplib.h>

#include <optional>
#include <span>
#include <string>

struct ModeChoice {
  const char* Name;
  DemodMode Mode;
  int32_t BandWidth;  // Hz
};

struct Options {
  bool Help = false;
  std::optional<uint32_t> Frequency;  // Hz
  std::optional<ModeChoice> Mode;
  uint32_t Configuration = 1;
  std::optional<double> Seconds;
  bool RecordIq = false;
  std::string Play;
  std::string Folder = ".";
};

extern const char Usage[];

/// Throws a message for the user.
Options ParseOptions(std::span<char*> Arguments);
