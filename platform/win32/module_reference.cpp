#include "platform/module_reference.h"

#include <windows.h>

namespace noxa::platform {

void* ModuleReference::Acquire() {
  HMODULE Module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&Count),
                     &Module);
  return Module;
}

void ModuleReference::Release(void* Module) {
  if (Module) FreeLibrary(static_cast<HMODULE>(Module));
}

}  // namespace noxa::platform
