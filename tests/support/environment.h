// Where tests find the libraries, keep their files and wait for other threads.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace noxa::test {

#ifdef _WIN32
inline constexpr bool OnWindows = true;  // and so under emulation: keep signals short
#else
inline constexpr bool OnWindows = false;
#endif

/// The shipped libraries and the stand-ins.
std::filesystem::path BinFolder();

/// The test programs and the libraries that only they need.
std::filesystem::path TestFolder();

/// A new, empty folder that is the current one while the object exists, and is then removed.
class ScratchFolder {
 public:
  ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const std::filesystem::path& Path() const { return Folder; }

 private:
  std::filesystem::path Previous = std::filesystem::current_path();
  std::filesystem::path Folder;
};

std::string ReadFile(const std::filesystem::path& Path);
void WriteFile(const std::filesystem::path& Path, std::string_view Bytes);

/// Polls until the condition holds; false when it never does. The limit is for a loaded machine.
bool Eventually(const std::function<bool()>& Condition,
                std::chrono::seconds Limit = std::chrono::seconds(60));

}  // namespace noxa::test
