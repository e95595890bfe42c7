#pragma once

#include <filesystem>

namespace noxa::platform {

/// The folder of the host program; empty when the system does not tell.
std::filesystem::path ExecutableFolder();

/// The user's Documents folder; empty when the system does not tell.
std::filesystem::path DocumentsFolder();

}  // namespace noxa::platform
