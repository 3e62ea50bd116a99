/*
 * Feeds single lines to the script parser, with no game or runner object behind it, and checks
 * what comes out. The lines are parsed against the runner's own command table, so a change to a
 * command there shows up here. Accepted lines have their arguments written back as text and
 * compared with a table; refused ones must give a reason containing a known fragment. The last
 * test covers the formatter that turns microseconds into the seconds shown in traces.
 */
#include "game/sim/script.h"
#include "game/sim/runner.h"

#include <gtest/gtest.h>

namespace {

using sim::ParsedLine;

// When name is null the line must parse to nothing, and args is not looked at.
struct GoodLine {
  const char* line;
  const char* name;  // command expected, or nullptr for a skipped line
  std::string args;  // the parsed arguments, written back as text
};

// The kind tells which field of an argument holds the value, so only that one is read. Times get a
// "us" suffix and indexes a '#', so that an argument parsed as the wrong kind shows: "press
// Button_3 2" gives "Button_3 #2", where a cell would give a plain 2. Coordinates come out with
// the six decimals of std::to_string.
std::string argsText(const sim::Command& c) {
  std::string out;
  for (const sim::Arg& a : c.args) {
    if (!out.empty()) out += ' ';
    switch (a.kind) {
      case sim::ArgKind::Cell: out += std::to_string(a.cell); break;
      case sim::ArgKind::Dir: out += a.dir; break;
      case sim::ArgKind::Coord: out += std::to_string(a.coord); break;
      case sim::ArgKind::Seconds: out += std::to_string(a.micros) + "us"; break;
      case sim::ArgKind::Index: out += '#' + std::to_string(a.index); break;
      case sim::ArgKind::Key:
      case sim::ArgKind::Name:
      case sim::ArgKind::Json: out += a.text; break;
    }
  }
  return out;
}

class GoodLines : public testing::TestWithParam<GoodLine> {};

TEST_P(GoodLines, Parse) {
  const GoodLine& g = GetParam();
  // The 7 is arbitrary; it only has to come back in the command.
  ParsedLine p = sim::parseScriptLine(g.line, 7, sim::Runner::commands());
  if (!g.name) {
    EXPECT_EQ(p.kind, ParsedLine::Empty) << p.error;
    // A skipped line has no command to inspect, so the checks below must not run for it.
    return;
  }
  // Has to be an ASSERT, since the next line follows the def pointer, which only a parsed command
  // is expected to have.
  ASSERT_EQ(p.kind, ParsedLine::Ok) << p.error;
  EXPECT_STREQ(p.command.def->name, g.name);
  EXPECT_EQ(p.command.line, 7);
  EXPECT_EQ(argsText(p.command), g.args);
}

// A '#' inside the JSON string stays part of the value, while one after the value starts a
// comment. A carriage return at the end is dropped, so scripts with Windows line ends work. Times
// round to the nearest microsecond, so 0.00000049 s, 0.49 us, becomes 0. The largest wait, 1e9 s,
// is 1e15 us and needs 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Script, GoodLines,
    testing::Values(GoodLine{"", nullptr, ""}, GoodLine{"   \t ", nullptr, ""}, GoodLine{"# a comment", nullptr, ""},
                    GoodLine{"   # indented comment", nullptr, ""}, GoodLine{"\r", nullptr, ""},
                    GoodLine{"swap 3 4 d", "swap", "3 4 d"}, GoodLine{"swap 0 19 w\r", "swap", "0 19 w"},
                    GoodLine{"\tswap  2\t8  s   # trailing comment", "swap", "2 8 s"},
                    GoodLine{"drag 1.5 -2 300 400.25", "drag", "1.500000 -2.000000 300.000000 400.250000"},
                    GoodLine{"tap 400 640", "tap", "400.000000 640.000000"}, GoodLine{"wait 0.1", "wait", "100000us"},
                    GoodLine{"wait 2", "wait", "2000000us"}, GoodLine{"wait .5", "wait", "500000us"},
                    GoodLine{"wait 3.", "wait", "3000000us"},
                    GoodLine{"wait 0.0166667", "wait", "16667us"},  // rounds to the microsecond
                    GoodLine{"wait 0.00000049", "wait", "0us"},
                    GoodLine{"wait 1000000000", "wait", "1000000000000000us"}, GoodLine{"settle", "settle", ""},
                    GoodLine{"settle 30", "settle", "30000000us"}, GoodLine{"settle # default bound", "settle", ""},
                    GoodLine{"key back", "key", "back"},
                    GoodLine{"host {\"a\": [1, 2], \"b\": \"x # y\"}", "host", "{\"a\": [1, 2], \"b\": \"x # y\"}"},
                    GoodLine{"host {\"a\":1}   # from the shop", "host", "{\"a\":1}"}, GoodLine{"host 5", "host", "5"},
                    GoodLine{"dump", "dump", ""}, GoodLine{"press btn", "press", "btn"},
                    GoodLine{"press Button_3 2  # the third one", "press", "Button_3 #2"}, GoodLine{"ui", "ui", ""}));

struct BadLine {
  const char* line;
  const char* message;  // the reason must contain this
};

class BadLines : public testing::TestWithParam<BadLine> {};

TEST_P(BadLines, Refused) {
  const BadLine& b = GetParam();
  ParsedLine p = sim::parseScriptLine(b.line, 3, sim::Runner::commands());
  // The kind is checked first because the reason only means something on a refused line.
  ASSERT_EQ(p.kind, ParsedLine::Error) << b.line;
  EXPECT_NE(p.error.find(b.message), std::string::npos) << p.error;
}

// Numbers are plain decimals: exponents, hex, nan and inf are refused, though strtod would take
// them. Cells stop at 19 here whatever the board's size; the runner makes the check against the
// real board. A '#' glued to a word, as in "d#", does not start a comment.
INSTANTIATE_TEST_SUITE_P(
    Script, BadLines,
    testing::Values(BadLine{"swpa 1 2 d", "unknown command \"swpa\""}, BadLine{"SWAP 1 2 d", "unknown command"},
                    BadLine{"swap 1 2", "missing a direction"}, BadLine{"swap 1 2 x", "got \"x\""},
                    BadLine{"swap 1 2 dd", "got \"dd\""}, BadLine{"swap 20 2 d", "got \"20\""},
                    BadLine{"swap -1 2 d", "got \"-1\""}, BadLine{"swap 1.5 2 d", "got \"1.5\""},
                    BadLine{"swap 1 2 d d", "unexpected \"d\""}, BadLine{"swap 1 2 d#", "got \"d#\""},
                    BadLine{"drag 1 2 3", "usage: drag X1 Y1 X2 Y2"}, BadLine{"tap 1e3 4", "got \"1e3\""},
                    BadLine{"tap nan 4", "got \"nan\""}, BadLine{"tap inf 4", "got \"inf\""},
                    BadLine{"tap 0x10 4", "got \"0x10\""}, BadLine{"tap . 4", "got \".\""},
                    BadLine{"tap 1 2 3", "unexpected \"3\""}, BadLine{"wait", "missing a number of seconds"},
                    BadLine{"wait -1", "cannot be negative"}, BadLine{"wait 1000000000.1", "at most 1e9"},
                    BadLine{"wait 99999999999", "at most 1e9"}, BadLine{"wait 1s", "got \"1s\""},
                    BadLine{"settle 5 6", "unexpected \"6\""}, BadLine{"key home", "unknown key \"home\""},
                    BadLine{"key", "missing a key name"}, BadLine{"host", "missing a JSON value"},
                    BadLine{"host {\"a\":", "bad JSON"}, BadLine{"host {\"a\":1} x", "unexpected text after"},
                    BadLine{"host {'a':1}", "bad JSON"}, BadLine{"dump now", "unexpected \"now\""},
                    BadLine{"press", "missing a widget name"}, BadLine{"press # no name", "missing a widget name"},
                    BadLine{"press btn -1", "got \"-1\""}, BadLine{"press btn 1 2", "unexpected \"2\""},
                    BadLine{"ui all", "unexpected \"all\""}));

// The fraction is padded with zeros on the left, so 16667 us reads 0.016667. The last value does
// not fit in 32 bits.
TEST(ScriptSeconds, FormatsSixDecimals) {
  EXPECT_EQ(sim::formatSeconds(0), "0.000000");
  EXPECT_EQ(sim::formatSeconds(1240000), "1.240000");
  EXPECT_EQ(sim::formatSeconds(16667), "0.016667");
  EXPECT_EQ(sim::formatSeconds(3600000001LL), "3600.000001");
}

}  // namespace
