/*
 * Answers without any window: a file request counts as cancelled, and an error becomes one line of
 * text.
 */
#include "platform/dialogs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace noxa::platform {

std::optional<std::filesystem::path> AskOpenFileName(std::u16string_view, std::u16string_view) {
  return std::nullopt;
}

void ReportWindowsError(const char* Label) noexcept {
  // Saved because fprintf may overwrite errno.
  const int Error = errno;
  std::fprintf(stderr, "%s failed with error %d: %s\n", Label, Error, std::strerror(Error));
  errno = Error;
}

}  // namespace noxa::platform
