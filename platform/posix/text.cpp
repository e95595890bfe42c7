/*
 * Converts 8-bit text to UTF-16. The UTF-8 conversion takes one code point at a time off the front
 * of the view and splits those above 0xFFFF into surrogate pairs, while the Latin-1 conversion
 * widens each byte unchanged.
 */
#include "platform/text.h"

#include <bit>

namespace noxa::platform {
namespace {

constexpr char32_t Replacement = 0xFFFD;

/// Removes one character from the front of a text that is not empty.
char32_t TakeUtf8(std::string_view& Text) {
  const auto Lead = static_cast<unsigned char>(Text.front());
  Text.remove_prefix(1);
  const int Length = std::countl_one(Lead);
  if (Length == 0) return Lead;
  // One leading 1 bit marks a stray continuation byte.
  if (Length == 1 || Length > 4) return Replacement;

  char32_t Code = Lead & (0x7F >> Length);
  for (int Index = 1; Index < Length; ++Index) {
    // The offending byte stays in the text and starts the next character: C3 41 gives U+FFFD, then
    // "A".
    if (Text.empty() || (Text.front() & 0xC0) != 0x80) return Replacement;
    Code = Code << 6 | (Text.front() & 0x3F);
    Text.remove_prefix(1);
  }
  constexpr char32_t SmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool Surrogate = Code >= 0xD800 && Code <= 0xDFFF;
  // Overlong forms fail here: C0 80 decodes to 0, but two bytes must encode at least 0x80.
  return Code < SmallestOfLength[Length] || Code > 0x10FFFF || Surrogate ? Replacement : Code;
}

}  // namespace

std::u16string AnsiToWide(std::string_view Text) {
  std::u16string Wide;
  for (const unsigned char Byte : Text.substr(0, Text.find('\0'))) Wide += Byte;
  return Wide;
}

std::u16string Utf8ToWide(std::string_view Text) {
  std::u16string Wide;
  while (!Text.empty()) {
    const char32_t Code = TakeUtf8(Text);
    if (Code < 0x10000) {
      Wide += static_cast<char16_t>(Code);
    } else {
      // U+1F600 becomes D83D DE00.
      Wide += static_cast<char16_t>(0xD800 + ((Code - 0x10000) >> 10));
      Wide += static_cast<char16_t>(0xDC00 + (Code & 0x3FF));
    }
  }
  return Wide;
}

std::filesystem::path AnsiPath(std::string_view Name) { return Name; }

}  // namespace noxa::platform
