#include "tests/support/win32/import_redirection.h"

#include <cstddef>
#include <string_view>

namespace noxa::test {
namespace {

template <class T>
T* At(HMODULE Module, DWORD Offset) {
  return reinterpret_cast<T*>(reinterpret_cast<std::byte*>(Module) + Offset);
}

void** FindSlot(HMODULE Module, std::string_view Name) {
  const auto* Headers = At<IMAGE_NT_HEADERS>(Module, At<IMAGE_DOS_HEADER>(Module, 0)->e_lfanew);
  const DWORD Imports =
      Headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;

  for (auto* From = At<IMAGE_IMPORT_DESCRIPTOR>(Module, Imports); From->Name; ++From) {
    void** Slot = At<void*>(Module, From->FirstThunk);
    for (auto* Entry = At<DWORD>(Module, From->OriginalFirstThunk); *Entry; ++Entry, ++Slot) {
      if (IMAGE_SNAP_BY_ORDINAL(*Entry)) continue;
      if (Name == At<char>(Module, *Entry + offsetof(IMAGE_IMPORT_BY_NAME, Name))) return Slot;
    }
  }
  return nullptr;
}

}  // namespace

bool RedirectImport(HMODULE Module, const char* Name, void* Replacement) {
  void** Slot = FindSlot(Module, Name);
  DWORD Protection = 0;
  if (!Slot || !VirtualProtect(Slot, sizeof *Slot, PAGE_READWRITE, &Protection)) return false;
  InterlockedExchangePointer(Slot, Replacement);
  return VirtualProtect(Slot, sizeof *Slot, Protection, &Protection);
}

}  // namespace noxa::test
