// In place of libFuzzer: runs a target once on each file that is named by its full path.
#include <vector>

#include "tests/fuzz/fuzz.h"
#include "tests/support/environment.h"

int main(int Count, char** Arguments) {
  using namespace noxa::test;
  Check(Count > 1, "there is an input");
  for (const char* Name : std::span(Arguments, Count).subspan(1)) {
    std::fprintf(stderr, "%s\n", Name);
    Check(std::filesystem::is_regular_file(Name), "the input is a file");
    const std::string File = ReadFile(Name);
    const std::vector<uint8_t> Bytes(File.begin(), File.end());  // with no terminator to stray into
    LLVMFuzzerTestOneInput(Bytes.data(), Bytes.size());
  }
}
