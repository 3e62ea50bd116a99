#pragma once
// DailyTaskSystem: six counters of what the player did today (stars reached,
// colour jewels cleared, jar, wand, bomb and torch uses). They are only kept,
// never read back for a reward or a display.
//
// One instance, created by the first getInstance() and never freed. Loading
// takes the local day of the year (engine/core/wall_clock.h); when it differs
// from the stored "Today" the six counters start again from 0. The test runs
// once per start of the application: a run that goes on past midnight keeps
// counting into the day it started on. The year is not compared.
//
//   DailyTaskSystem::getInstance()->jarUsesToday += 1;   // saved on background

class DailyTaskSystem {
 public:
  static DailyTaskSystem* getInstance();

  // Writes "Today" and the six counters in the order below, then flushes.
  void SaveDailyTaskData();

  // Reads the counters and makes the day test. getInstance() does this
  // once; a restart of the application in the headless driver does it again.
  void LoadDailyTaskData();

  int todayIndex = -1;  // day of the year (0 = 1 January) of the counters
  int starsToday = 0;
  int colorJewelsToday = 0;
  int jarUsesToday = 0;
  int wandUsesToday = 0;
  int bombUsesToday = 0;
  int torchUsesToday = 0;

 private:
  DailyTaskSystem() = default;
};
