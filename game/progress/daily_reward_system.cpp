/*
 * Keeps the visit count in memory: loading compares the stored day with today, and saving writes
 * the result back.
 */
#include "game/progress/daily_reward_system.h"

#include "engine/core/wall_clock.h"
#include "game/progress/settings.h"

DailyRewardSystem* DailyRewardSystem::getInstance() {
  // The static initialiser runs once, so the day test is made before a caller sees the object.
  static DailyRewardSystem* instance = [] {
    DailyRewardSystem* created = new DailyRewardSystem();
    created->LoadDailyRewardData();
    return created;
  }();
  return instance;
}

void DailyRewardSystem::LoadDailyRewardData() {
  rewardDay = readSetting(SaveKey::RewardDay);
  continueTime = readSetting(SaveKey::ContinueTime);
  gotTodayReward = readSetting(SaveKey::GetTodayReward);
  const int today = engine::localNow().yearDay - 1;  // 0 = 1 January
  if (today == rewardDay + 1) {
    // The count wraps: 23 becomes 24, and 24 becomes 0.
    continueTime = (continueTime + 1) % 25;
    gotTodayReward = false;
    rewardDay = today;
  } else if (today != rewardDay) {
    // Reached after a gap; the same day skips both branches and keeps the stored values.
    rewardDay = today;
    continueTime = 0;
    gotTodayReward = false;
  }
}

void DailyRewardSystem::SaveDailyRewardData() {
  writeSetting(SaveKey::RewardDay, rewardDay);
  writeSetting(SaveKey::ContinueTime, continueTime);
  writeSetting(SaveKey::GetTodayReward, gotTodayReward);
  flushSettings();
}
