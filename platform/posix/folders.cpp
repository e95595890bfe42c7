/*
 * Derives both folders from the process itself: the /proc link to its executable and its HOME
 * variable.
 */
#include "platform/folders.h"

#include <cstdlib>

namespace noxa::platform {

std::filesystem::path ExecutableFolder() {
  std::error_code Ignored;
  // A failed read gives an empty path, whose parent is empty too.
  return std::filesystem::read_symlink("/proc/self/exe", Ignored).parent_path();
}

std::filesystem::path DocumentsFolder() {
  const char* Home = std::getenv("HOME");
  return Home ? std::filesystem::path(Home) / "Documents" : "";
}

}  // namespace noxa::platform
