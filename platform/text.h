#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace noxa::platform {

/// Converts from the system's ANSI code page (Latin-1 on Linux), up to the first NUL.
std::u16string AnsiToWide(std::string_view Text);

/// What is not valid UTF-8 becomes U+FFFD.
std::u16string Utf8ToWide(std::string_view Text);

/// The file that the C runtime would open under this 8-bit name.
std::filesystem::path AnsiPath(std::string_view Name);

}  // namespace noxa::platform
