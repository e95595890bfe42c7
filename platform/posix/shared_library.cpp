#include "platform/shared_library.h"

#include <dlfcn.h>

namespace noxa::platform {
namespace {

std::filesystem::path FindOwnFolder() {
  Dl_info Self{};
  if (dladdr(reinterpret_cast<void*>(&FindOwnFolder), &Self) == 0) return {};
  std::error_code Ignored;
  return std::filesystem::absolute(Self.dli_fname, Ignored).parent_path();
}

// Taken at load, since the library's path may be relative to a current folder that changes later.
const std::filesystem::path OwnFolder = FindOwnFolder();

}  // namespace

SharedLibrary::SharedLibrary(const std::filesystem::path& Name) {
  const auto File = std::filesystem::path(Name).replace_extension(".so");
  if (!File.has_parent_path()) Handle = dlopen((OwnFolder / File).c_str(), RTLD_NOW);
  if (!Handle) Handle = dlopen(File.c_str(), RTLD_NOW);
}

void SharedLibrary::Unload() {
  if (Handle) dlclose(std::exchange(Handle, nullptr));
}

SharedLibrary::AnyFunction* SharedLibrary::Find(const char* Name) const {
  return reinterpret_cast<AnyFunction*>(dlsym(Handle, Name));
}

}  // namespace noxa::platform
