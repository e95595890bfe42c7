// Each of these blocks until the user has answered.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace noxa::platform {

/// The system's open-file dialog. Filter holds pairs of a description and a pattern, each ended by
/// '|'. Nothing when the user cancels or the dialog fails, as it always does on Linux.
std::optional<std::filesystem::path> AskOpenFileName(std::u16string_view Title,
                                                     std::u16string_view Filter);

/// Shows the calling thread's last system error, which it leaves as it is, in a message box; on
/// Linux in a line on standard error. Label names what failed.
void ReportWindowsError(const char* Label) noexcept;

}  // namespace noxa::platform
