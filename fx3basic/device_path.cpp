#include "fx3basic/device_path.h"

#include <algorithm>

namespace noxa {
namespace {

constexpr size_t VidPosition = 12;
constexpr size_t PidPosition = 21;
constexpr size_t IdDigits = 4;

char16_t ToLower(char16_t Unit) {
  return Unit >= u'A' && Unit <= u'Z' ? static_cast<char16_t>(Unit - u'A' + u'a') : Unit;
}

uint16_t ParseId(std::u16string_view Path, size_t Position) {
  constexpr std::u16string_view HexDigits = u"0123456789abcdef";
  if (Path.size() < Position + IdDigits) return 0;
  size_t Id = 0;
  for (const char16_t Unit : Path.substr(Position, IdDigits)) {
    const size_t Digit = HexDigits.find(ToLower(Unit));
    if (Digit == HexDigits.npos) return 0;
    Id = Id * HexDigits.size() + Digit;
  }
  return static_cast<uint16_t>(Id);
}

std::u16string_view AfterHash(std::u16string_view Text) {
  const size_t Hash = Text.find(u'#');
  return Hash == Text.npos ? u"" : Text.substr(Hash + 1);
}

}  // namespace

uint16_t ParseVid(std::u16string_view Path) { return ParseId(Path, VidPosition); }
uint16_t ParsePid(std::u16string_view Path) { return ParseId(Path, PidPosition); }

std::u16string ExtractPathSerial(std::u16string_view Path) {
  const std::u16string_view Rest = AfterHash(AfterHash(Path));
  const size_t End = Rest.find(u'#');
  if (End == Rest.npos) return {};
  std::u16string Instance(Rest.substr(0, std::min(End, MaxPathLength)));
  std::ranges::transform(Instance, Instance.begin(), ToLower);
  return Instance;
}

}  // namespace noxa
