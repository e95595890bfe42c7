#pragma once

#include <windows.h>

namespace noxa::test {

/// Sends a loaded module's calls of an imported function to Replacement, until the module is
/// unloaded. False when it imports nothing of that name.
bool RedirectImport(HMODULE Module, const char* Name, void* Replacement);

template <class Function>
bool RedirectImport(HMODULE Module, const char* Name, Function* Replacement) {
  return RedirectImport(Module, Name, reinterpret_cast<void*>(Replacement));
}

}  // namespace noxa::test
