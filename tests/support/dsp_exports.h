#pragma once

#include <cstring>
#include <ranges>
#include <stdexcept>
#include <string>
#include <vector>

#include "noxa/dsplib.h"
#include "platform/shared_library.h"
#include "tests/support/environment.h"

namespace noxa::test {

/// Fields one after another, as a record has them. A string or vector gives its elements alone, and
/// a literal its terminator too.
template <class... Fields>
std::string Pack(const Fields&... Values) {
  std::string Bytes;
  [[maybe_unused]] const auto Append = [&]<class T>(const T& Value) {
    if constexpr (std::ranges::contiguous_range<T>) {
      Bytes.append(reinterpret_cast<const char*>(std::data(Value)),
                   std::size(Value) * sizeof *std::data(Value));
    } else {
      Bytes.append(reinterpret_cast<const char*>(&Value), sizeof Value);
    }
  };
  (Append(Values), ...);
  return Bytes;
}

/// The field at Offset.
template <class T>
T Unpack(std::string_view Bytes, size_t Offset = 0) {
  if (Offset + sizeof(T) > Bytes.size()) throw std::out_of_range("too few bytes for the field");
  T Value;
  std::memcpy(&Value, Bytes.data() + Offset, sizeof Value);
  return Value;
}

struct Reply {
  int32_t Result;
  std::string Bytes;

  template <class T>
  T As(size_t Offset = 0) const {
    return Unpack<T>(Bytes, Offset);
  }
};

/// The built DSP library, loaded as a host loads it. It is shut down and unloaded with the object,
/// so that the next one starts from nothing.
class DspExports {
 public:
  explicit DspExports(const std::filesystem::path& Folder = BinFolder());
  DspExports(const DspExports&) = delete;
  DspExports& operator=(const DspExports&) = delete;
  ~DspExports();

  /// One command with the record Pack(Values...). The rest of the buffer holds Filler.
  template <class... Fields>
  Reply Send(uint32_t Code, const Fields&... Values) {
    return SendBytes(Code, Pack(Values...));
  }

  static constexpr char Filler = '\x5A';

  decltype(&::InitDspLib) InitDspLib = nullptr;
  decltype(&::DecodeCmdDspLib) DecodeCmdDspLib = nullptr;
  decltype(&::GetIppError) GetIppError = nullptr;

 private:
  Reply SendBytes(uint32_t Code, std::string Record);

  platform::SharedLibrary Library;
};

}  // namespace noxa::test
