#pragma once

#include <algorithm>
#include <charconv>
#include <string_view>

namespace noxa {

/// Reads words and numbers as scanf does, but whatever the host's locale. What cannot be read
/// leaves its variable as it was.
class TextScanner {
 public:
  explicit TextScanner(std::string_view Text) : Text(Text) {}

  void ReadWord(std::string_view& Word) {
    SkipSpace();
    if (Text.empty()) return;
    Word = Text.substr(0, Text.find_first_of(Space));
    Text.remove_prefix(Word.size());
  }

  template <class Number>
  void Read(Number& Value) {
    SkipSpace();
    if (Text.starts_with('+')) Text.remove_prefix(1);
    const char* End = std::from_chars(Text.data(), Text.data() + Text.size(), Value).ptr;
    Text.remove_prefix(End - Text.data());
  }

 private:
  static constexpr std::string_view Space = " \t\n\v\f\r";

  void SkipSpace() { Text.remove_prefix(std::min(Text.find_first_not_of(Space), Text.size())); }

  std::string_view Text;
};

}  // namespace noxa
