#pragma once

#include <cstdint>
#include <string_view>

namespace noxa::test {

/// The fields of a command's record, a letter each, in their order:
///
///   c  uint32_t ChannelIdx            r  uint32_t RxIdx, after its channel
///   b  uint8_t, a flag or a small one   w  uint16_t
///   i  int32_t or uint32_t            m  int32_t, a mode or another enumeration
///   f  float                          d  double
///   h  RecHeaderRecord                t  an 8-bit text with its NUL
///   n  a UTF-16 name with its NUL     N  a UTF-16 name after its uint32_t byte count
///
/// A command that reads no record has "". A code that is no command has "??", two fields of any
/// kind, which the library must leave unread.
std::string_view RecordLayout(uint32_t Code);

}  // namespace noxa::test
