#include "platform/shared_library.h"

#include <windows.h>

namespace noxa::platform {

SharedLibrary::SharedLibrary(const std::filesystem::path& Name)
    : Handle(LoadLibraryW(std::filesystem::path(Name).make_preferred().c_str())) {}

void SharedLibrary::Unload() {
  if (Handle) FreeLibrary(static_cast<HMODULE>(std::exchange(Handle, nullptr)));
}

SharedLibrary::AnyFunction* SharedLibrary::Find(const char* Name) const {
  return reinterpret_cast<AnyFunction*>(GetProcAddress(static_cast<HMODULE>(Handle), Name));
}

}  // namespace noxa::platform
