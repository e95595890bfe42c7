/*
 * Finds the build's folders, gives a test a scratch folder as its current one, and reads, writes
 * and polls for it.
 */
#include "tests/support/environment.h"

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace noxa::test {

namespace fs = std::filesystem;

// Under Wine the root of the machine is drive Z.
fs::path BinFolder() { return OnWindows ? "Z:" BIN_FOLDER : BIN_FOLDER; }
fs::path TestFolder() { return OnWindows ? "Z:" TEST_FOLDER : TEST_FOLDER; }

ScratchFolder::ScratchFolder() {
  std::random_device Random;
  do {
    // create_directory returns false for a name that is taken, and the loop then draws another, so
    // the folder is always new.
    Folder = fs::temp_directory_path() / ("noxa-" + std::to_string(Random()));
  } while (!fs::create_directory(Folder));
  fs::current_path(Folder);
}

ScratchFolder::~ScratchFolder() {
  std::error_code Ignored;
  // The folder is left first, because Windows does not remove a current directory. The error codes
  // keep a failure from throwing out of the destructor.
  fs::current_path(Previous, Ignored);
  fs::remove_all(Folder, Ignored);
}

std::string ReadFile(const fs::path& Path) {
  std::ostringstream Bytes;
  // A file that cannot be opened gives an empty string, just as an empty file does.
  Bytes << std::ifstream(Path, std::ios::binary).rdbuf();
  return Bytes.str();
}

void WriteFile(const fs::path& Path, std::string_view Bytes) {
  std::ofstream(Path, std::ios::binary) << Bytes;
}

bool Eventually(const std::function<bool()>& Condition, std::chrono::seconds Limit) {
  const auto End = std::chrono::steady_clock::now() + Limit;
  // The condition is tested before the time, so it is tried at least once whatever the limit.
  while (!Condition()) {
    if (std::chrono::steady_clock::now() > End) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace noxa::test
