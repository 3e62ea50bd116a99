// Text crossing to and from the host VM's UTF-16 strings.
#include <gtest/gtest.h>

#include <string>

#include "engine/vm/utf16.h"

namespace {

using engine::vm::utf16ToUtf8;
using engine::vm::utf8ToUtf16;

// Both texts are string objects and not pointers, so a case can hold a NUL inside; InnerNul passes
// its length of 3 for that reason.
struct Utf8Case {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

class Utf8ToUtf16Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16Test, Converts) { EXPECT_EQ(utf8ToUtf16(GetParam().utf8), GetParam().utf16); }

// An ill-formed sequence becomes a single U+FFFD, however many bytes it spans: two in CutShort,
// three in EncodedSurrogate, four in BeyondUnicode. The literal in StrayContinuation is split
// because "\x80b" would read the b as another hex digit.
INSTANTIATE_TEST_SUITE_P(Vm, Utf8ToUtf16Test,
                         ::testing::Values(Utf8Case{"Ascii", "{\"a\":1}", u"{\"a\":1}"},
                                           Utf8Case{"Accent", "caf\xC3\xA9", u"caf\u00e9"},
                                           Utf8Case{"BeyondBasicPlane", "\xF0\x9F\x8D\x85", u"\U0001F345"},
                                           Utf8Case{"InnerNul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                                           Utf8Case{"StrayContinuation",
                                                    "a\x80"
                                                    "b",
                                                    u"a\uFFFDb"},
                                           Utf8Case{"Overlong", "\xC0\xAF", u"\uFFFD"},
                                           Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD"},
                                           Utf8Case{"CutShort", "ab\xE2\x82", u"ab\uFFFD"},
                                           Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16ToUtf8, PairsJoinAndLoneSurrogatesAreReplaced) {
  // U+1F345 is stored as the pair D83C DF45, and the two units must join into one four-byte
  // sequence.
  const std::u16string pair = u"x\U0001F345y";
  EXPECT_EQ(utf16ToUtf8(pair.data(), pair.size()), "x\xF0\x9F\x8D\x85y");
  // The same two halves, now with a letter between them. Neither has its partner next to it, so
  // each becomes EF BF BD and the letters stay.
  const char16_t lone[] = {u'a', 0xD83C, u'b', 0xDF45};
  EXPECT_EQ(utf16ToUtf8(lone, 4),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  const std::u16string accent = u"caf\u00e9";
  EXPECT_EQ(utf16ToUtf8(accent.data(), accent.size()), "caf\xC3\xA9");
}

}  // namespace
