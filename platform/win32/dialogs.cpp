#include "platform/dialogs.h"

#include <windows.h>
// This needs the one above.
#include <commdlg.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace noxa::platform {

std::optional<std::filesystem::path> AskOpenFileName(std::u16string_view Title,
                                                     std::u16string_view Filter) {
  const std::wstring TitleText(Title.begin(), Title.end());
  std::wstring FilterList(Filter.begin(), Filter.end());
  std::ranges::replace(FilterList, L'|', L'\0');
  wchar_t Path[256] = {};

  OPENFILENAMEW Dialog{};
  Dialog.lStructSize = sizeof Dialog;
  Dialog.lpstrFilter = FilterList.c_str();
  Dialog.nFilterIndex = 1;
  Dialog.lpstrFile = Path;
  Dialog.nMaxFile = std::size(Path);
  Dialog.lpstrTitle = TitleText.c_str();
  Dialog.Flags = OFN_EXPLORER;
  if (!GetOpenFileNameW(&Dialog)) return std::nullopt;
  return Path;
}

void ReportWindowsError(const char* Label) noexcept {
  const DWORD Error = GetLastError();
  wchar_t Reason[512] = {};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Error,
                 MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), Reason, std::size(Reason), nullptr);

  wchar_t Text[1025];  // all that wsprintfW ever writes
  wsprintfW(Text, L"%hs failed with error %d: %s", Label, Error, Reason);
  MessageBoxW(nullptr, Text, L"Error", MB_OK);
  SetLastError(Error);
}

}  // namespace noxa::platform
