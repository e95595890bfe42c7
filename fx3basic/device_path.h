// The fields of a device path, \\?\usb#vid_VVVV&pid_PPPP#instance#{class}. Any text may be given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace noxa {

inline constexpr size_t MaxPathLength = 259;

/// 0 unless the field is four hexadecimal digits.
uint16_t ParseVid(std::u16string_view Path);
uint16_t ParsePid(std::u16string_view Path);

/// The instance text, or an empty one. It is given in lower case, since Windows spells a path one
/// way in its list of devices and another way when the device arrives.
std::u16string ExtractPathSerial(std::u16string_view Path);

}  // namespace noxa
