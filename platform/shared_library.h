#pragma once

#include <filesystem>
#include <utility>

namespace noxa::platform {

/// A library loaded at run time. It stays loaded for the life of the process unless Unload is
/// called.
class SharedLibrary {
 public:
  SharedLibrary() = default;

  /// Loads a ".dll" file by its path or, given a bare name, by the system's search. Linux reads the
  /// ending as ".so", and looks for a bare name beside the calling library first.
  explicit SharedLibrary(const std::filesystem::path& Name);

  explicit operator bool() const { return Handle != nullptr; }

  /// Points Entry at an export, or at nothing when there is none.
  template <class Function>
  bool Bind(Function*& Entry, const char* Name) const {
    Entry = Handle ? reinterpret_cast<Function*>(Find(Name)) : nullptr;
    return Entry != nullptr;
  }

  void Unload();

 private:
  using AnyFunction = void();
  AnyFunction* Find(const char* Name) const;

  void* Handle = nullptr;
};

}  // namespace noxa::platform
