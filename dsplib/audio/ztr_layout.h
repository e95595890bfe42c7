// The layout file, which lists the fields of the down-converter's EEPROM.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <vector>

namespace noxa {

/// One record a field: the line's values as bytes, 1 to 64 of them.
using ZtrLayout = std::vector<std::vector<uint8_t>>;

/// The records up to the first line that is not one.
ZtrLayout ReadDataFile(std::istream& File);

/// Reads the layout file if Folder lists one: from the current folder if it is there too, and else
/// from Folder.
std::optional<ZtrLayout> LoadZtrLayout(const std::filesystem::path& Folder);

}  // namespace noxa
