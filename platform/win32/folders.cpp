#include "platform/folders.h"

#include <windows.h>
// These need the one above.
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/shared_library.h"

namespace noxa::platform {

std::filesystem::path ExecutableFolder() {
  wchar_t Path[MAX_PATH];
  const DWORD Length = GetModuleFileNameW(nullptr, Path, MAX_PATH);
  return Length < MAX_PATH ? std::filesystem::path(Path, Path + Length).parent_path() : L"";
}

std::filesystem::path DocumentsFolder() {
  // Looked up at run time, so that a system without it falls back on the older call.
  HRESULT(WINAPI * GetKnownFolderPath)(const GUID&, DWORD, HANDLE, PWSTR*) = nullptr;
  if (SharedLibrary("shell32.dll").Bind(GetKnownFolderPath, "SHGetKnownFolderPath")) {
    PWSTR Path = nullptr;
    const bool Found = SUCCEEDED(GetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &Path));
    const std::filesystem::path Folder = Found ? Path : L"";
    CoTaskMemFree(Path);
    return Folder;
  }
  wchar_t Path[MAX_PATH];
  const HRESULT Result = SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, Path);
  return Result == S_OK ? Path : L"";
}

}  // namespace noxa::platform
