/*
 * Checks, splits and joins 8-bit file names as plain text; IsSameFile alone asks the file system.
 */
#include "dsplib/audio/file_names.h"

#include <algorithm>
#include <filesystem>

#include "platform/text.h"

namespace noxa {

std::optional<std::string> WideToAnsiBuffer(std::u16string_view Name) {
  // A name of 1023 units still fits with its NUL. The test for an empty name also protects max,
  // which needs an element.
  if (Name.empty() || Name.size() >= FileNameBytes) return std::nullopt;
  if (std::ranges::max(Name) > 0xFF) return std::nullopt;
  return std::string(Name.begin(), Name.end());
}

std::string_view FilePart(std::string_view Name) {
  const size_t Separator = Name.find_last_of("\\/");
  return Separator == Name.npos ? Name : Name.substr(Separator + 1);
}

std::string BesideFile(std::string_view Name, std::string_view Sibling) {
  // "rec/a.wav" loses 5 characters and leaves "rec/"; a name without a folder leaves nothing.
  Name.remove_suffix(FilePart(Name).size());
  return std::string(Name).append(Sibling);
}

bool IsBareName(std::string_view Name) {
  return !Name.empty() && Name != ".." && Name.find_first_of("\\/:") == Name.npos;
}

bool IsSameFile(std::string_view Name, std::string_view Other) {
  std::error_code Ignored;
  return std::filesystem::equivalent(platform::AnsiPath(Name), platform::AnsiPath(Other), Ignored);
}

}  // namespace noxa
