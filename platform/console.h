#pragma once

#include <cstdarg>
#include <cstdio>

namespace noxa::platform {

/// Writes to the host's standard output at once: several messages have no line end to flush them.
[[gnu::format(__printf__, 1, 2)]] inline void Print(const char* Format, ...) {
  va_list Arguments;
  va_start(Arguments, Format);
  std::vprintf(Format, Arguments);
  va_end(Arguments);
  std::fflush(stdout);
}

}  // namespace noxa::platform
