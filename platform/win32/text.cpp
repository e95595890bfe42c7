#include "platform/text.h"

#include <windows.h>

namespace noxa::platform {
namespace {

template <class WideString>
WideString ToWide(UINT CodePage, std::string_view Text) {
  const int Bytes = static_cast<int>(Text.size());
  const int Units = MultiByteToWideChar(CodePage, 0, Text.data(), Bytes, nullptr, 0);
  if (Units <= 0) return {};
  std::wstring Wide(Units, 0);
  if (MultiByteToWideChar(CodePage, 0, Text.data(), Bytes, Wide.data(), Units) != Units) return {};
  return {Wide.begin(), Wide.end()};
}

}  // namespace

std::u16string AnsiToWide(std::string_view Text) {
  return ToWide<std::u16string>(CP_ACP, Text.substr(0, Text.find('\0')));
}

std::u16string Utf8ToWide(std::string_view Text) { return ToWide<std::u16string>(CP_UTF8, Text); }

std::filesystem::path AnsiPath(std::string_view Name) { return ToWide<std::wstring>(CP_ACP, Name); }

}  // namespace noxa::platform
