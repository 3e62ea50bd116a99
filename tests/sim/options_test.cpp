/*
 * Checks how the driver's command line and clock texts are parsed, then how the engine's local
 * clock and random seed behave once the driver has fixed them. The parsing tests hand text to
 * parseOptions or parseLocalTime, which return false and fill in a message when they refuse it.
 * Tables of cases drive the refusals and the calendar checks. The last two tests change state
 * shared by the whole process, so each clears it before it ends, or later tests would run on a
 * fixed clock or seed.
 */
#include "game/sim/options.h"
#include "engine/core/random.h"
#include "engine/core/wall_clock.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Splits at white space, as a shell would without quotes. Reading words from a stream can never
// give an empty one, so "_" stands for it: "--content _" becomes "--content" and "".
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w == "_" ? "" : w);
  return out;
}

TEST(Options, ReadsEveryOption) {
  sim::Options o;
  std::string why;
  std::vector<std::string> args =
      words("--content a --content b --save s.db --seed 42 --level 3 --script - --trace t.jsonl --record r.txt");
  // The clock's value holds a space and words() would cut it in two, so it is added by hand.
  args.push_back("--clock");
  args.push_back("2026-12-23 08:30:05");
  ASSERT_TRUE(sim::parseOptions(args, &o, &why)) << why;
  EXPECT_EQ(o.content, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(o.save, "s.db");
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(*o.level, 3);
  EXPECT_EQ(o.script, "-");
  EXPECT_EQ(o.trace, "t.jsonl");
  EXPECT_EQ(o.record, "r.txt");
  EXPECT_EQ(o.clock->toString(), "2026-12-23 08:30:05");
}

TEST(Options, HostOptionsMakeTheDesktopHostStandIn) {
  sim::Options o;
  std::string why;
  ASSERT_TRUE(sim::parseOptions(words("--level 1 --host-video no --host-purchase=never"), &o, &why)) << why;
  ASSERT_TRUE(o.host);
  // No option named the reward: giving any one host option here creates the host, and answers left
  // out are Yes.
  EXPECT_EQ(o.host->reward, HostAnswerMode::Yes);
  EXPECT_EQ(o.host->video, HostAnswerMode::No);
  EXPECT_EQ(o.host->purchase, HostAnswerMode::Never);
  // Parses into the same Options again, so the host set by the first call must not survive the
  // second.
  ASSERT_TRUE(sim::parseOptions(words("--level 1"), &o, &why)) << why;
  EXPECT_FALSE(o.host) << "without a host option the script is the host";
}

TEST(Options, DefaultsSendTheTraceToStandardOutput) {
  sim::Options o;
  std::string why;
  ASSERT_TRUE(sim::parseOptions(words("--level 1"), &o, &why)) << why;
  EXPECT_EQ(o.trace, "-");
  EXPECT_TRUE(o.script.empty());
  // Seed and clock stay unset instead of taking a default value, so a caller can tell that they
  // were not given.
  EXPECT_FALSE(o.seed);
  EXPECT_FALSE(o.clock);
}

struct BadArgs {
  const char* args;
  const char* message;
};

class BadOptions : public testing::TestWithParam<BadArgs> {};

TEST_P(BadOptions, AreRefused) {
  sim::Options o;
  std::string why;
  EXPECT_FALSE(sim::parseOptions(words(GetParam().args), &o, &why));
  EXPECT_NE(why.find(GetParam().message), std::string::npos) << why;
}

// The numbers sit at the edges: 4294967296 is 2^32, one more than a 32-bit seed can hold, and
// 99999999999 is too big for a 32-bit level. Options that would compete with what a replay already
// holds, such as its seed and level, are refused beside --replay.
INSTANTIATE_TEST_SUITE_P(
    Options, BadOptions,
    testing::Values(BadArgs{"", "give --level N or --start"}, BadArgs{"--level 1 --start", "not both"},
                    BadArgs{"--level", "--level needs a value"}, BadArgs{"--level x", "whole number"},
                    BadArgs{"--level 1 --level 2", "given twice"}, BadArgs{"--level 99999999999", "whole number"},
                    BadArgs{"--level 1 --seed -1", "--seed needs"}, BadArgs{"--level 1 --seed 1.5", "--seed needs"},
                    BadArgs{"--level 1 --seed 4294967296", "--seed needs"},
                    BadArgs{"--level 1 --frobnicate", "unknown option"},
                    BadArgs{"--level 1 --clock 2026-12-23", "YYYY-MM-DD"},
                    BadArgs{"--level 1 --trace a --trace b", "--trace given twice"},
                    BadArgs{"--level 1 --content _", "non-empty"}, BadArgs{"--replay r --seed 3", "leave out --seed"},
                    BadArgs{"--replay r --level 3", "leave out"}, BadArgs{"--replay r --host-video no", "leave out"},
                    BadArgs{"--level 1 --host-video maybe", "--host-video"},
                    BadArgs{"--replay r --script s", "leave out"}));

// Days of the year count from 1 and days of the week from 0 for Sunday, so Wednesday 2026-12-23 is
// 357 and 3. Refused texts carry zeros that are never compared.
struct ClockCase {
  const char* text;
  bool ok;
  int yday, wday;
};

class Clocks : public testing::TestWithParam<ClockCase> {};

TEST_P(Clocks, Parse) {
  const ClockCase& c = GetParam();
  sim::LocalTime t;
  std::string why;
  ASSERT_EQ(sim::parseLocalTime(c.text, &t, &why), c.ok) << why;
  if (!c.ok) return;
  EXPECT_EQ(t.toString(), c.text);
  EXPECT_EQ(t.dayOfYear(), c.yday);
  EXPECT_EQ(t.dayOfWeek(), c.wday);
  EXPECT_EQ(sim::LocalTime::fromSeconds(t.toSeconds()).toString(), c.text);
}

// Leap years are covered from both sides: 2024-02-29 is day 31 + 29 = 60 and that year ends on day
// 366, while 2023-02-29 is refused. The 1969 row checks that the round trip through seconds also
// works before 1970.
INSTANTIATE_TEST_SUITE_P(
    Clock, Clocks,
    testing::Values(ClockCase{"2026-12-23 12:00:00", true, 357, 3}, ClockCase{"2024-02-29 23:59:59", true, 60, 4},
                    ClockCase{"2024-12-31 00:00:00", true, 366, 2}, ClockCase{"1970-01-01 00:00:00", true, 1, 4},
                    ClockCase{"1969-12-31 23:59:59", true, 365, 3}, ClockCase{"2023-02-29 00:00:00", false, 0, 0},
                    ClockCase{"2026-13-01 00:00:00", false, 0, 0}, ClockCase{"2026-12-23 24:00:00", false, 0, 0},
                    ClockCase{"2026-12-23 12:60:00", false, 0, 0}, ClockCase{"2026-12-23T12:00:00", false, 0, 0},
                    ClockCase{"2026-1-23 12:00:00", false, 0, 0}, ClockCase{"0000-01-01 00:00:00", false, 0, 0}));

TEST(Clock, AdvancesAcrossMidnightAndTheYear) {
  sim::LocalTime t;
  std::string why;
  ASSERT_TRUE(sim::parseLocalTime("2026-12-31 23:59:30", &t, &why));
  sim::LocalTime later = sim::LocalTime::fromSeconds(t.toSeconds() + 45);
  EXPECT_EQ(later.toString(), "2027-01-01 00:00:15");
  EXPECT_EQ(later.dayOfYear(), 1);
}

}  // namespace

namespace {

TEST(VirtualLocalClock, AdvancesWithVirtualTimeInWholeSeconds) {
  int64_t micros = 5000000;  // the virtual clock has already run 5 s when the driver sets it
  sim::LocalTime start;
  std::string why;
  ASSERT_TRUE(sim::parseLocalTime("2026-12-31 23:59:58", &start, &why));
  // The callback reads micros by reference, so the test moves time by changing the variable. Only
  // time passed since this call counts: the 5 s already on the clock leave the second at 58.
  engine::setVirtualLocalClock(start.toSeconds(), [&] { return micros; });
  EXPECT_EQ(engine::localNow().second, 58);
  // 1.999999 s counts as one whole second, giving 59; the last microsecond below completes the
  // second one and turns the year.
  micros += 1999999;
  EXPECT_EQ(engine::localNow().second, 59);
  micros += 1;
  engine::LocalDateTime t = engine::localNow();
  EXPECT_EQ(t.year, 2027);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.yearDay, 1);
  EXPECT_EQ(t.weekDay, 5);  // a Friday
  EXPECT_EQ(t.hour, 0);
  // Must run before micros goes out of scope, since the installed callback still refers to it.
  engine::clearVirtualLocalClock();
  EXPECT_FALSE(engine::hasVirtualLocalClock());
}

}  // namespace

namespace {

// The play screen seeds "with the time"; under the driver its --seed wins,
// so a run repeats whatever the clock says.
TEST(FixedSeed, WinsOverTheTimeSeed) {
  engine::setFixedRandomSeed(42);
  long first = engine::random31();
  // Drawing a number moved the sequence on; seeding "with the time" must go back to the start of
  // seed 42, so the next draw equals the first.
  engine::seedRandomWithTime();
  EXPECT_EQ(engine::random31(), first);
  engine::clearFixedRandomSeed();
}

}  // namespace
