/*
 * Moves bytes between a handler's variables and the host's buffer, with separate positions for
 * reading and replying that both start at 0.
 */
#include "dsplib/frame/commands/command.h"

#include <algorithm>
#include <stdexcept>

namespace noxa {

void Command::ReadBytes(std::span<std::byte> Bytes) {
  std::copy_n(At(DataIdx), Bytes.size(), Bytes.begin());
  DataIdx += Bytes.size();
}

void Command::ReplyBytes(std::span<const std::byte> Bytes) {
  std::ranges::copy(Bytes, At(ReplySize));
  ReplySize += Bytes.size();
}

void Command::ReplyText(std::string_view Text) {
  ReplyBytes(std::as_bytes(std::span(Text)));
  Reply('\0');
}

// The count is in bytes, not characters: a text of two UTF-16 units is preceded by 4.
void Command::ReplyCountedText(std::u16string_view Text) {
  const auto Bytes = std::as_bytes(std::span(Text));
  Reply(static_cast<uint32_t>(Bytes.size()));
  ReplyBytes(Bytes);
}

std::byte* Command::At(size_t Offset) const {
  if (!Data) throw std::invalid_argument("the command needs a buffer");
  return Data + Offset;
}

}  // namespace noxa
