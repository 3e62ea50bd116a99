#pragma once
// DailyRewardSystem: the check-in's visit counter. On the first use in a run
// it compares today's day of the year with the day of the last visit: the
// next day adds one to the consecutive-visit count (modulo 25), the same day
// changes nothing, any other day starts the count again. The check-in marks
// `gotTodayReward` when it claims. Nothing reads these values back; they are
// kept in the store ("Reward_day", "Continue_Time", "GetTodayReward") only.
//
// One instance, created on first getInstance() and never freed; main thread.

class DailyRewardSystem {
 public:
  static DailyRewardSystem* getInstance();

  // Writes the three values and flushes (entering the background, the end
  // of the application).
  void SaveDailyRewardData();
  // Reads the three values and makes the day test against today (the first
  // getInstance(), and a restart of the application in the headless driver).
  void LoadDailyRewardData();

  int rewardDay = -100;         // 0-based day of the year of the last visit
  int continueTime = 0;         // consecutive days visited, modulo 25
  bool gotTodayReward = false;  // today's check-in claimed

 private:
  DailyRewardSystem() = default;
};
