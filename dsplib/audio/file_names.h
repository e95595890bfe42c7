// File names are 8-bit texts, in which both "\" and "/" end a folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace noxa {

inline constexpr size_t FileNameBytes = 1024;  // with the NUL

/// A host's file name as 8-bit text, unit for unit. Nothing when it is empty or too long, or has a
/// unit above 255, whose low byte would name another file.
std::optional<std::string> WideToAnsiBuffer(std::u16string_view Name);

/// What follows the last folder.
std::string_view FilePart(std::string_view Name);

/// The name of the file Sibling in the folder of the file Name.
std::string BesideFile(std::string_view Name, std::string_view Sibling);

/// True for a name that cannot lead out of its folder.
bool IsBareName(std::string_view Name);

/// True when both exist and are one file, however they are spelt or linked.
bool IsSameFile(std::string_view Name, std::string_view Other);

}  // namespace noxa
