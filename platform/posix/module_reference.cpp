/*
 * Pins the library through the dynamic loader's own reference count.
 */
#include "platform/module_reference.h"

#include <dlfcn.h>

namespace noxa::platform {

void* ModuleReference::Acquire() {
  Dl_info Self{};
  // RTLD_NOLOAD loads nothing: it only adds a reference to the library whose image holds Count.
  return dladdr(&Count, &Self) ? dlopen(Self.dli_fname, RTLD_NOW | RTLD_NOLOAD) : nullptr;
}

void ModuleReference::Release(void* Module) {
  if (Module) dlclose(Module);
}

}  // namespace noxa::platform
