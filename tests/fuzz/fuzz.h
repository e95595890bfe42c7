// What the fuzz targets share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

/// Each target defines it; libFuzzer calls it, or else replay.cpp.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace noxa::test {

/// An input, taken apart from the front. Beyond its end every field is 0.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* Data, size_t Size) : Rest(reinterpret_cast<const char*>(Data), Size) {}

  bool IsEmpty() const { return Rest.empty(); }

  /// At most Count bytes.
  std::string_view TakeBytes(size_t Count = std::string_view::npos) {
    const std::string_view Bytes = Rest.substr(0, Count);
    Rest.remove_prefix(Bytes.size());
    return Bytes;
  }

  template <class T = uint8_t>
  T Take() {
    T Value{};
    TakeBytes(sizeof Value).copy(reinterpret_cast<char*>(&Value), sizeof Value);
    return Value;
  }

  template <class T, size_t Count>
  T& Pick(T (&Choices)[Count]) {
    return Choices[Take() % Count];
  }

 private:
  std::string_view Rest;
};

/// Ends the program as a sanitizer would, so that the input is kept.
inline void Check(bool Holds, const char* Invariant) {
  if (Holds) return;
  std::fprintf(stderr, "ERROR: it does not hold that %s\n", Invariant);
  std::abort();
}

}  // namespace noxa::test
