// The life clock: regeneration, the catch-up over the time away, the first
// run's maxima and the unlimited period; and the date helpers it shares.
#include <cstdio>
#include <string>

#include "engine/core/director.h"
#include "engine/core/wall_clock.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/life_system.h"
#include "game/progress/settings.h"
#include "game/progress/time_recorder.h"
#include "game/progress/write_back.h"
#include "progress_fixture.h"

namespace {

// The tables below fill this by position, from year down to second, so the order of the fields
// must not change.
struct Moment {
  int year, month, day, hour, minute, second;
};

// Sets only the six fields of a Moment; the rest of LocalDateTime keeps its initial values.
engine::LocalDateTime at(const Moment& m) {
  engine::LocalDateTime t;
  t.year = m.year;
  t.month = m.month;
  t.day = m.day;
  t.hour = m.hour;
  t.minute = m.minute;
  t.second = m.second;
  return t;
}

class Lives : public ProgressTest {
 protected:
  // The one life clock exists before the test's store starts empty, so
  // every test begins with a new start of the application (start()).
  void SetUp() override {
    ProgressTest::SetUp();
    LifeSystem::getInstance();
    // Whatever creating the clock wrote goes away with the first store. The new path replaces
    // path_, so TearDown removes the second file.
    engine::SettingsStore::instance().close();
    std::remove(path_.c_str());
    path_ = engine::SettingsStore::instance().openTemporary();
  }
  // The local clock at `m`, moving on with the director's virtual time.
  void clockAt(const Moment& m) {
    // The director's time at this call is subtracted, so the clock reads exactly `m` now and moves
    // on from there. After clockAt(9:00:00) and advance(300) it reads 9:05:00. A later call sets a
    // new start, which lets a test move the wall clock without moving the game's time.
    const std::int64_t start = engine::toLocalSeconds(at(m));
    const std::int64_t base = engine::Director::getInstance()->nowMicros();
    engine::setVirtualLocalClock(start, [base] { return engine::Director::getInstance()->nowMicros() - base; });
  }
  // A clock saved at `m` by an earlier run that is past its first start.
  static void savedClock(const Moment& m, int life, int counted, bool regenerating, int maxLife = 8) {
    // Without this the start would take the first-run path, and the lives and maximum stored below
    // would not be what is tested.
    writeSetting(SaveKey::IsFirstPlayGame, false);
    writeSetting(SaveKey::MaxLife, maxLife);
    writeSetting(SaveKey::Life, life);
    writeSetting(SaveKey::TimeNow, counted);
    writeSetting(SaveKey::IsTimeOne, regenerating);
    writeSetting(SaveKey::ClockYear.withCurrent(0), m.year);
    writeSetting(SaveKey::ClockMonth.withCurrent(0), m.month);
    writeSetting(SaveKey::ClockDay.withCurrent(0), m.day);
    writeSetting(SaveKey::ClockHour.withCurrent(0), m.hour);
    writeSetting(SaveKey::ClockMinute.withCurrent(0), m.minute);
    writeSetting(SaveKey::ClockSecond.withCurrent(0), m.second);
  }
  // The application starts: the clock loads and catches up.
  static LifeSystem* start() {
    // The same object loads again in place of a new process. It catches up at once, so the saved
    // values and the clock must be set before this call.
    LifeSystem* lives = LifeSystem::getInstance();
    lives->reloadForNewRun();
    return lives;
  }
  // Virtual time: runs the life clock's ticks and also moves the local clock set by clockAt().
  static void advance(double seconds) { engine::Director::getInstance()->advance(seconds); }
};

// ---- catch-up over the time away ----------------------------------------

struct AwayCase {
  const char* name;
  Moment saved;
  // `counted` is the number of seconds already spent in the current period: 300 for one life, or
  // 7200 for the unlimited period.
  int life, counted;
  // False means that the unlimited period is running.
  bool regenerating;
  Moment now;
  int wantLife, wantCounted;
  bool wantRegenerating;
  // "&" stands in place of the number during the unlimited period.
  const char* wantCount;  // the lives counter's text
  // Time left in minutes and seconds. With 30 of 300 seconds counted it is "04:30"; with 1800 of
  // 7200 it is "90:00", as minutes do not roll over into hours. With nothing counted it is "F"
  // while regenerating and "00:00" in the unlimited period.
  const char* wantTimer;  // the timer's text
};

// clang-format off
const AwayCase kAway[] = {
    {"same_day_ten_minutes_and_a_half", {2026, 5, 10, 9, 0, 0}, 3, 0, true, {2026, 5, 10, 9, 10, 30},
     5, 30, true, "5", "04:30"},
    {"the_same_second", {2026, 5, 10, 9, 0, 0}, 3, 17, true, {2026, 5, 10, 9, 0, 0}, 3, 17, true, "3", "04:43"},
    {"across_midnight_at_a_month_end", {2026, 1, 31, 23, 59, 0}, 3, 0, true, {2026, 2, 1, 0, 1, 0},
     3, 120, true, "3", "03:00"},
    {"across_a_year_end", {2026, 12, 31, 23, 50, 0}, 3, 0, true, {2027, 1, 1, 0, 5, 0}, 6, 0, true, "6", "F"},
    {"leap_february_29th_to_march", {2028, 2, 29, 23, 59, 0}, 2, 0, true, {2028, 3, 1, 0, 0, 30},
     2, 90, true, "2", "03:30"},
    {"leap_february_28th_is_not_its_last_day", {2028, 2, 28, 23, 59, 0}, 2, 0, true, {2028, 3, 1, 0, 0, 30},
     8, 0, true, "8", "F"},
    {"plain_february_28th_to_march", {2027, 2, 28, 23, 59, 0}, 2, 0, true, {2027, 3, 1, 0, 0, 30},
     2, 90, true, "2", "03:30"},
    {"two_days_refill", {2026, 5, 10, 9, 0, 0}, 1, 100, true, {2026, 5, 12, 8, 0, 0}, 8, 0, true, "8", "F"},
    {"three_days_count_past_the_cap", {2026, 5, 10, 9, 0, 0}, 1, 0, true, {2026, 5, 13, 9, 0, 10},
     8, 10, true, "8", "04:50"},
    {"backwards_within_the_day", {2026, 5, 10, 12, 0, 0}, 1, 100, true, {2026, 5, 10, 11, 0, 0},
     8, 0, true, "8", "F"},
    {"unlimited_partly_elapsed", {2026, 5, 10, 9, 0, 0}, 2, 0, false, {2026, 5, 10, 9, 30, 0},
     2, 1800, false, "&", "90:00"},
    {"unlimited_not_yet_counting", {2026, 5, 10, 9, 0, 0}, 2, 0, false, {2026, 5, 10, 9, 0, 0},
     2, 0, false, "&", "00:00"},
    {"unlimited_wholly_elapsed", {2026, 5, 10, 9, 0, 0}, 2, 0, false, {2026, 5, 10, 12, 0, 0},
     8, 0, true, "8", "F"},
    {"unlimited_ends_and_counts_on", {2026, 5, 10, 9, 0, 0}, 2, 7000, false, {2026, 5, 10, 9, 10, 0},
     3, 100, true, "3", "03:20"},
    // Absurd clocks: never outside 0..max.
    {"clock_at_1970", {2026, 5, 10, 9, 0, 0}, 2, 0, true, {1970, 1, 1, 0, 0, 0}, 8, 0, true, "8", "F"},
    {"clock_at_9999", {2026, 5, 10, 9, 0, 0}, 2, 0, true, {9999, 12, 31, 23, 59, 59}, 8, 0, true, "8", "F"},
    {"ten_years_back", {2036, 5, 10, 9, 0, 0}, 0, 0, false, {2026, 5, 10, 9, 0, 0}, 8, 0, true, "8", "F"},
    {"a_december_save_in_the_same_year", {2026, 12, 1, 9, 0, 0}, 2, 0, true, {2026, 3, 1, 9, 5, 0},
     3, 0, true, "3", "F"},
};
// clang-format on

class LivesAway : public Lives, public ::testing::WithParamInterface<AwayCase> {};

// Time away is added to the seconds already counted, then divided into periods. 10:30 away is 630
// s: two lives and 30 s left over. With 7000 s of the unlimited period counted, 600 s away make
// 7600: the period ends at 7200, and the remaining 400 s give one life and 100 s. Lives stop at
// the maximum, and a clock set back within the day gives a full refill.
TEST_P(LivesAway, TheTimeAwayIsCreditedByTheDayRules) {
  const AwayCase& c = GetParam();
  savedClock(c.saved, c.life, c.counted, c.regenerating);
  // Must come before start(), which compares the saved time with this clock.
  clockAt(c.now);
  LifeSystem* lives = start();
  EXPECT_EQ(lives->getLife(), c.wantLife);
  EXPECT_EQ(lives->secondsCounted, c.wantCounted);
  EXPECT_EQ(lives->regenerating, c.wantRegenerating);
  EXPECT_EQ(lives->countText(), c.wantCount);
  EXPECT_EQ(lives->timerText(), c.wantTimer);
  // The clock is re-based on now, so a second catch-up credits nothing more.
  EXPECT_EQ(readSetting(SaveKey::ClockYear.withCurrent(0)), c.now.year);
  // The fallback -1 is no possible second, so a key that was not stored cannot pass for a match.
  EXPECT_EQ(readSetting(SaveKey::ClockSecond.withCurrent(-1)), c.now.second);
  lives->timeAndTime();
  EXPECT_EQ(lives->getLife(), c.wantLife);
  EXPECT_EQ(lives->secondsCounted, c.wantCounted);
  EXPECT_EQ(GoldPropSystem::getInstance()->goldCount, readSetting(SaveKey::Gold));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Clocks, LivesAway, ::testing::ValuesIn(kAway),
                         [](const ::testing::TestParamInfo<AwayCase>& i) { return std::string(i.param.name); });

// ---- first run, tick, background ------------------------------------------

TEST_F(Lives, AFirstRunHasFiveLivesAndRegeneratesToEightThenEightIsTheMaximum) {
  clockAt({2026, 5, 10, 9, 0, 0});
  LifeSystem* lives = start();  // nothing stored: the clock's keys default to now
  EXPECT_EQ(lives->getLife(), 5);
  EXPECT_EQ(readSetting(SaveKey::MaxLife), 5);
  // The stored maximum is 5 on this run while the one in force is already 8. That is why a fresh
  // player starts with five lives and still regenerates past them.
  EXPECT_EQ(lives->getMaxLife(), 8);
  EXPECT_EQ(lives->timerText(), "F") << "nothing counted yet";
  // One full period of 300 s: 5 + 1 = 6.
  advance(300.0);
  EXPECT_EQ(lives->getLife(), 6);
  progressEnterBackground();  // saves and flushes the clock with the inventory
  engine::Director::getInstance()->startAnimation();
  killAndRestart();
  lives = start();
  // The second start finds the first run behind it and raises the stored maximum to 8.
  EXPECT_EQ(readSetting(SaveKey::MaxLife), 8);
  EXPECT_EQ(lives->getMaxLife(), 8);
  // The director's time has not moved since the save, so the catch-up adds nothing to the 6.
  EXPECT_EQ(lives->getLife(), 6);
}

TEST_F(Lives, AtTheMaximumNothingCounts) {
  savedClock({2026, 5, 10, 9, 0, 0}, 8, 0, true);
  clockAt({2026, 5, 10, 9, 0, 0});
  LifeSystem* lives = start();
  // Three whole periods. Time at the maximum must not be banked, so the timer still shows "F".
  advance(900.0);
  EXPECT_EQ(lives->getLife(), 8);
  EXPECT_EQ(lives->timerText(), "F");
}

TEST_F(Lives, TheUnlimitedPeriodEndsAfterTwoHoursOfTicks) {
  savedClock({2026, 5, 10, 9, 0, 0}, 0, 120, true);
  clockAt({2026, 5, 10, 9, 0, 0});
  LifeSystem* lives = start();
  // Has to drop the 120 seconds already counted towards a life. If they stayed, the unlimited
  // period would end after 7080 s and the check at 7199 would fail.
  lives->setTwoHour();
  advance(7199.0);
  EXPECT_FALSE(lives->regenerating);
  EXPECT_EQ(lives->getLife(), 0) << "no life comes back during the period";
  EXPECT_EQ(lives->timerText(), "00:01");
  // The 7200th second ends the period, and regeneration starts again from zero seconds.
  advance(1.0);
  EXPECT_TRUE(lives->regenerating);
  EXPECT_EQ(lives->timerText(), "F");
}

TEST_F(Lives, InTheBackgroundTheTickStopsAndTheForegroundCatchesUp) {
  savedClock({2026, 5, 10, 9, 0, 0}, 2, 0, true);
  clockAt({2026, 5, 10, 9, 0, 0});
  LifeSystem* lives = start();
  advance(100.0);
  progressEnterBackground();
  // Away for ten minutes: the local clock moves, the game's does not.
  clockAt({2026, 5, 10, 9, 11, 40});
  engine::Director::getInstance()->startAnimation();
  progressEnterForeground();
  // 100 s were counted before leaving and 600 s passed away from the game: 700 = 2 * 300 + 100, so
  // 2 + 2 lives and 100 s kept.
  EXPECT_EQ(lives->getLife(), 4);
  EXPECT_EQ(lives->secondsCounted, 100);
}

TEST_F(Lives, AddLifeStaysWithinZeroAndTheMaximum) {
  savedClock({2026, 5, 10, 9, 0, 0}, 3, 0, true);
  clockAt({2026, 5, 10, 9, 0, 0});
  LifeSystem* lives = start();
  lives->addLife(-10);
  EXPECT_EQ(lives->getLife(), 0);
  lives->addLife(100);
  EXPECT_EQ(lives->getLife(), 8);
  // A raised maximum is the new limit for addLife and is stored at once, as the last check reads
  // it back without a save.
  lives->setMaxLife(10);
  lives->addLife(1 << 30);
  EXPECT_EQ(lives->getLife(), 10);
  EXPECT_EQ(readSetting(SaveKey::MaxLife), 10);
}

// ---- dates ----------------------------------------------------------------

struct DateCase {
  // Year * 1000 + day of the year, counted from 1: 2026100 is 10 April 2026.
  int stored;
  Moment now;
  // `continuous` means that the stored day is exactly the day before `now`. The same day is not
  // continuous, so no row has both true.
  bool same, continuous;
};

// The rows around New Year need the length of the old year: day 365 is the last of 2025 but only
// the last but one of 2024, which has 366.
const DateCase kDates[] = {
    {2026100, {2026, 4, 11, 8, 0, 0}, false, true},                                                   // day 100 -> 101
    {2026101, {2026, 4, 11, 8, 0, 0}, true, false}, {2026099, {2026, 4, 11, 8, 0, 0}, false, false},  // two days
    {2025365, {2026, 1, 1, 0, 0, 1}, false, true},   // 31 December of a plain year
    {2024366, {2025, 1, 1, 0, 0, 1}, false, true},   // 31 December of a leap year
    {2024365, {2025, 1, 1, 0, 0, 1}, false, false},  // 30 December of a leap year
    {2025200, {2026, 1, 1, 0, 0, 1}, false, false},  // an earlier day of last year
    {1000000, {2026, 1, 1, 0, 0, 1}, false, false},  // never recorded
};

class Dates : public ProgressTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(Dates, SameAndContinuousDays) {
  const DateCase& c = GetParam();
  // setClock takes no seconds, so the seconds in the table have no effect here.
  setClock(c.now.year, c.now.month, c.now.day, c.now.hour, c.now.minute);
  // For a date never recorded nothing is written, so the key's own default is what gets compared.
  if (c.stored != TimeRecorder::kNoDate) writeSetting(SaveKey::RewardLastDate, c.stored);
  EXPECT_EQ(TimeRecorder::isSameDate(SaveKey::RewardLastDate), c.same);
  EXPECT_EQ(TimeRecorder::isContinuousRecord(SaveKey::RewardLastDate), c.continuous);
}

INSTANTIATE_TEST_SUITE_P(Days, Dates, ::testing::ValuesIn(kDates));

// A century year is a leap year only if 400 divides it: 2000 is one, 1900 is not.
TEST(TimeRecorder, LeapYearsAndTheFieldsOfTheClock) {
  EXPECT_TRUE(TimeRecorder::isLeapYear(2000));
  EXPECT_TRUE(TimeRecorder::isLeapYear(2028));
  EXPECT_FALSE(TimeRecorder::isLeapYear(1900));
  EXPECT_FALSE(TimeRecorder::isLeapYear(2027));
  engine::setVirtualLocalClock(engine::toLocalSeconds(at({2028, 12, 31, 23, 58, 7})), [] { return std::int64_t{0}; });
  // The index is the type passed to getCurrentTime: 3 is the day of the year, 4 the day of the
  // month, 5 the weekday with Sunday as 0. Types 0 and 9 lie outside the fields and give 0.
  const int want[] = {0, 2028, 12, 366, 31, 0, 23, 58, 7, 0};  // 31 Dec 2028 is a Sunday
  for (int type = 0; type <= 9; ++type) EXPECT_EQ(TimeRecorder::getCurrentTime(type), want[type]) << type;
  EXPECT_EQ(TimeRecorder::today(), 2028366);
  // No fixture tears down here, so the fixed clock must be cleared by hand or later tests would
  // read it.
  engine::clearVirtualLocalClock();
}

}  // namespace
