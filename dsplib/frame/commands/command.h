#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace noxa {

/// The host's buffer during one command. The reply overwrites the record, so a handler reads all
/// that it needs first. Touching a null buffer throws.
class Command {
 public:
  explicit Command(void* Data) : Data(static_cast<std::byte*>(Data)) {}

  /// The next field of the record.
  template <class T>
  T Read() {
    static_assert(std::is_trivially_copyable_v<T>);
    T Value;
    ReadBytes(std::as_writable_bytes(std::span(&Value, 1)));
    return Value;
  }

  bool ReadFlag() { return Read<uint8_t>() != 0; }
  void ReadBytes(std::span<std::byte> Bytes);

  /// Appends a field to the reply.
  template <class T>
  void Reply(const T& Value) {
    static_assert(std::is_trivially_copyable_v<T>);
    ReplyBytes(std::as_bytes(std::span(&Value, 1)));
  }

  void ReplyBytes(std::span<const std::byte> Bytes);

  /// The text and a NUL.
  void ReplyText(std::string_view Text);

  /// A 32-bit byte count, then the text without a terminator.
  void ReplyCountedText(std::u16string_view Text);

  /// Counts bytes as replied, and leaves them as the host sent them.
  void SkipReply(size_t Bytes) { ReplySize += Bytes; }

  uint32_t GetReplySize() const { return static_cast<uint32_t>(ReplySize); }

 private:
  std::byte* At(size_t Offset) const;

  std::byte* Data;
  size_t DataIdx = 0;
  size_t ReplySize = 0;
};

}  // namespace noxa
