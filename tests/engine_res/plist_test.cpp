// Property-list reader: a good file into a value tree, and bad files into
// clear errors with the line at fault.
#include <gtest/gtest.h>

#include <string>

#include "engine/res/plist.h"

using engine::parsePlist;
using engine::Value;

namespace {

std::string wrap(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

}  // namespace

TEST(Plist, ReadsEveryValueKind) {
  auto r = parsePlist(wrap(R"(<dict>
  <key>moves</key><integer>25</integer>
  <key>ratio</key><real>-0.5</real>
  <key>name</key><string>Level &amp; one</string>
  <key>empty</key><string/>
  <key>thief</key><true/>
  <key>ice</key><false/>
  <key>weights</key><array><integer>1</integer><integer>2</integer><dict/></array>
  <key>nested</key><dict><key>a</key><dict><key>b</key><string>deep</string></dict></dict>
</dict>)"),
                      "good.plist");
  ASSERT_TRUE(r.ok()) << r.error().text();
  const Value& v = r.value();
  EXPECT_EQ(v["moves"], Value(25));
  EXPECT_EQ(v["ratio"], Value(-0.5));
  EXPECT_EQ(v["name"].asString(), "Level & one");
  // A self-closing <string/> has to read as an empty string, equal to one built from "".
  EXPECT_EQ(v["empty"], Value(""));
  EXPECT_EQ(v["thief"], Value(true));
  EXPECT_EQ(v["ice"], Value(false));
  ASSERT_EQ(v["weights"].size(), 3u);
  EXPECT_EQ(v["weights"][1].asInt(), 2);
  EXPECT_TRUE(v["weights"][2].isDict());
  EXPECT_EQ(v["nested"]["a"]["b"].asString(), "deep");
  // Absent keys and indexes read as null with the caller's default.
  EXPECT_TRUE(v["missing"]["deeper"][3].isNull());
  EXPECT_EQ(v["missing"].asInt(7), 7);
}

// Only the value is compared, not the text in between, so the writer's layout may change freely as
// long as the reader gets the same tree back.
TEST(Plist, RoundTripsThroughTheWriter) {
  Value::Dict d;
  d["a"] = Value(3);
  // 2.25 has an exact binary form, so the comparison does not hinge on how many digits are
  // written.
  d["b"] = Value(2.25);
  // The < and & would be read as markup if written raw; this entry survives only if the writer
  // escapes them.
  d["c"] = Value(std::string("x<y & z"));
  d["d"] = Value(Value::Array{Value(true), Value(false), Value(Value::Dict{})});
  Value original(d);
  auto r = parsePlist(engine::writePlist(original));
  ASSERT_TRUE(r.ok()) << r.error().text();
  EXPECT_EQ(r.value(), original);
}

TEST(Plist, ValueConversionsAreLenient) {
  // Level tables written by hand often keep numbers as strings.
  EXPECT_EQ(Value("12").asInt(), 12);
  EXPECT_EQ(Value(" 3.5").asDouble(), 3.5);
  // Leading blanks are accepted, but trailing letters reject the whole string: the result is the
  // default -1, not the prefix 12.
  EXPECT_EQ(Value("12abc").asInt(-1), -1);
  EXPECT_EQ(Value(2.9).asInt(), 2);
  // Fractions are cut toward zero; rounding down would give -3 here.
  EXPECT_EQ(Value(-2.9).asInt(), -2);
  // Doubles beyond the int range stop at its end; a plain cast of 1e300 would be undefined
  // behaviour.
  EXPECT_EQ(Value(1e300).asInt(), 2147483647);
  EXPECT_TRUE(Value(1).asBool());
  // The default is true, so false can only come from the word itself being understood.
  EXPECT_FALSE(Value("false").asBool(true));
  EXPECT_EQ(Value(true).asInt(), 1);
  EXPECT_EQ(Value(2.5).asString(), "2.5");
  // 0.1 has no exact binary form, so printing at full precision would give 0.10000000000000001.
  EXPECT_EQ(Value(0.1).asString(), "0.1");
  EXPECT_EQ(Value(Value::Array{}).asInt(4), 4);
}

// One faulty document with the error it must give. The label also becomes part of the test's name,
// so it must stay unique once punctuation and blanks are replaced.
struct BadPlist {
  const char* label;
  std::string text;
  int line;             // expected line of the error
  const char* message;  // a piece of the expected message
};

class PlistErrors : public ::testing::TestWithParam<BadPlist> {};

TEST_P(PlistErrors, NameTheFileTheLineAndTheFault) {
  const BadPlist& c = GetParam();
  auto r = parsePlist(c.text, "bad.plist");
  ASSERT_FALSE(r.ok()) << c.label;
  EXPECT_EQ(r.error().file, "bad.plist");
  EXPECT_EQ(r.error().line, c.line) << r.error().text();
  EXPECT_NE(r.error().text().find(c.message), std::string::npos) << r.error().text();
  // A failed parse hands out null, not the part of the tree read before the fault.
  EXPECT_TRUE(r.value().isNull());
}

std::string deepNesting(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<array>";
  for (int i = 0; i < depth; ++i) s += "</array>";
  return wrap(s);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlistErrors,
    ::testing::Values(
        BadPlist{"unclosed element", wrap("<dict>\n<key>a</key>\n<string>x</dict>"), 5, "malformed XML"},
        BadPlist{"not XML at all", "moves = 25", 1, "malformed XML"},
        BadPlist{"duplicate key",
                 wrap("<dict>\n<key>a</key><integer>1</integer>\n<key>a</key><integer>2</integer>\n</dict>"), 5,
                 "duplicate key \"a\""},
        BadPlist{"key without value", wrap("<dict>\n<key>a</key>\n</dict>"), 4, "has no value"},
        BadPlist{"two keys in a row", wrap("<dict>\n<key>a</key>\n<key>b</key><true/>\n</dict>"), 4, "has no value"},
        BadPlist{"value without key", wrap("<dict>\n<integer>1</integer>\n</dict>"), 4, "without a <key>"},
        BadPlist{"integer holds a word", wrap("<dict>\n<key>moves</key><integer>ten</integer>\n</dict>"), 4,
                 "\"ten\" is not an integer"},
        BadPlist{"integer holds a real", wrap("<integer>2.5</integer>"), 3, "is not an integer"},
        BadPlist{"empty integer", wrap("<integer/>"), 3, "is not an integer"},
        BadPlist{"integer too large", wrap("<integer>99999999999999999999</integer>"), 3, "out of range"},
        BadPlist{"real holds a word", wrap("<real>fast</real>"), 3, "is not a real number"},
        BadPlist{"real is infinite", wrap("<real>1e999</real>"), 3, "is not a real number"},
        BadPlist{"unknown element", wrap("<dict>\n<key>a</key><number>1</number>\n</dict>"), 4, "unknown element"},
        BadPlist{"text in a container", wrap("<array>\nloose\n</array>"), 3, "text where only elements"},
        BadPlist{"boolean with content", wrap("<true>yes</true>"), 3, "holds no content"},
        BadPlist{"empty plist", wrap(""), 2, "holds no value"},
        BadPlist{"two roots", wrap("<dict/>\n<dict/>"), 4, "a second value"},
        BadPlist{"absurd nesting", deepNesting(100000), 3, "nesting deeper than"}),
    [](const ::testing::TestParamInfo<BadPlist>& info) {
      // Test names may hold only letters, digits and underscores, so "not XML at all" becomes
      // not_XML_at_all.
      std::string n = info.param.label;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Together with the absurd nesting row this pins the limit as inclusive: exactly kMaxPlistDepth
// arrays are read, and the <plist> around them does not use up a level.
TEST(Plist, NestingUpToTheLimitIsRead) {
  auto r = parsePlist(deepNesting(engine::kMaxPlistDepth));
  EXPECT_TRUE(r.ok()) << r.error().text();
}
