#include "game/progress/daily_task_system.h"
#include "game/progress/write_back.h"
#include "progress_fixture.h"

namespace {

class DailyCounters : public ProgressTest {
 protected:
  // A day of play: one of each counter, saved on the way to the background.
  void playADay() {
    setClock(2026, 3, 1, 9, 30);  // day 59
    DailyTaskSystem* daily = DailyTaskSystem::getInstance();
    daily->LoadDailyTaskData();
    daily->starsToday += 3;
    daily->colorJewelsToday += 2;
    daily->jarUsesToday += 1;
    daily->wandUsesToday += 1;
    daily->bombUsesToday += 1;
    daily->torchUsesToday += 1;
    progressEnterBackground();
  }

  int total() const {
    const DailyTaskSystem* d = DailyTaskSystem::getInstance();
    return d->starsToday + d->colorJewelsToday + d->jarUsesToday + d->wandUsesToday + d->bombUsesToday +
           d->torchUsesToday;
  }
};

struct NextStart {
  int year, month, day, hour;
  int todayIndex;
  int total;  // of the six counters after loading
};

class DailyCountersNextStart : public DailyCounters, public ::testing::WithParamInterface<NextStart> {};

TEST_P(DailyCountersNextStart, ResetOnlyWhenTheDayOfTheYearChanged) {
  playADay();
  killAndRestart();
  const NextStart& next = GetParam();
  setClock(next.year, next.month, next.day, next.hour, 0);
  progressReloadAfterRestart();
  EXPECT_EQ(DailyTaskSystem::getInstance()->todayIndex, GetParam().todayIndex);
  EXPECT_EQ(total(), GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(Starts, DailyCountersNextStart,
                         ::testing::Values(NextStart{2026, 3, 1, 23, 59, 9},   // same day, later
                                           NextStart{2026, 3, 2, 0, 60, 0},    // just past midnight
                                           NextStart{2026, 2, 28, 12, 58, 0},  // clock set back a day
                                           // The year is not compared: 1 March of the next year is
                                           // day 59 again and keeps the counters.
                                           NextStart{2027, 3, 1, 8, 59, 9},
                                           // In a leap year 1 March is day 60: a different day.
                                           NextStart{2028, 3, 1, 8, 60, 0}));

TEST_F(DailyCounters, TheResetReachesTheStoreOnlyAtTheNextSave) {
  playADay();
  killAndRestart();
  setClock(2026, 3, 2, 8, 0);
  progressReloadAfterRestart();
  ASSERT_EQ(total(), 0);

  // Killed before any save: the store still holds yesterday's counters, but
  // they belong to day 59 and a start on day 60 resets them again.
  killAndRestart();
  progressReloadAfterRestart();
  EXPECT_EQ(total(), 0);

  DailyTaskSystem::getInstance()->jarUsesToday = 4;
  progressEnterBackground();
  killAndRestart();
  progressReloadAfterRestart();
  EXPECT_EQ(DailyTaskSystem::getInstance()->todayIndex, 60);
  EXPECT_EQ(DailyTaskSystem::getInstance()->jarUsesToday, 4);
  EXPECT_EQ(total(), 4);
}

TEST_F(DailyCounters, ARunPastMidnightKeepsCountingIntoItsFirstDay) {
  std::int64_t elapsed = 0;
  setClock(2026, 3, 1, 23, 59, [&] { return elapsed; });
  DailyTaskSystem* daily = DailyTaskSystem::getInstance();
  daily->LoadDailyTaskData();
  elapsed = 120 * 1000000LL;  // two minutes later it is 2 March
  daily->starsToday += 1;
  progressEnterBackground();
  EXPECT_EQ(daily->todayIndex, 59);
  EXPECT_EQ(daily->starsToday, 1);
  setClock(2026, 3, 1, 9, 30);  // `elapsed` goes out of scope
}

}  // namespace
