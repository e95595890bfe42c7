/*
 * Compares the UTF-16 that two converters make of narrow strings with known results, down to empty
 * and malformed input.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace noxa::platform {
namespace {

using namespace std::literals;

TEST(Text, AnsiEndsAtTheFirstNul) {
  EXPECT_EQ(AnsiToWide("caf\xE9\0more"sv), u"caf\u00E9");
  EXPECT_EQ(AnsiToWide(""), u"");
}

TEST(Text, Utf8IsDecodedAndWhatIsInvalidReplaced) {
  EXPECT_EQ(Utf8ToWide("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x93\xBB"), u"a\u00E9\u20AC\U0001F4FB");
  EXPECT_EQ(Utf8ToWide("caf\xE9.wav"), u"caf\uFFFD.wav");
  // C0 AF is an overlong form of the slash, which must not become one.
  EXPECT_EQ(Utf8ToWide("\xC0\xAF").find(u'/'), std::u16string::npos);
  EXPECT_EQ(Utf8ToWide(""), u"");
}

}  // namespace
}  // namespace noxa::platform
