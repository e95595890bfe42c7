#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace noxa {

/// The text in a fixed field: up to its first NUL, or all of it.
inline std::string_view FieldText(std::span<const char> Field) {
  return {Field.begin(), std::ranges::find(Field, '\0')};
}

/// A text that never allocates: what goes beyond MaxLength characters is cut off.
template <size_t MaxLength>
class BoundedText {
 public:
  BoundedText() = default;
  template <class... Texts>
  explicit BoundedText(const Texts&... Pieces) {
    Append(Pieces...);
  }

  template <class... Texts>
  void Assign(const Texts&... Pieces) {
    Length = 0;
    Append(Pieces...);
  }

  template <class... Texts>
  void Append(const Texts&... Pieces) {
    for (const std::string_view Piece : {std::string_view(Pieces)...}) {
      Length += Piece.copy(Characters.data() + Length, MaxLength - Length);
    }
  }

  operator std::string_view() const { return {Characters.data(), Length}; }

 private:
  std::array<char, MaxLength> Characters{};
  size_t Length = 0;
};

}  // namespace noxa
