/*
 * Holds the day's task counters in memory together with the day they belong to. The first
 * getInstance loads them and clears them if the stored day is not today; saving writes day and
 * counters back as one set.
 */
#include "game/progress/daily_task_system.h"

#include "engine/core/wall_clock.h"
#include "game/progress/settings.h"

DailyTaskSystem* DailyTaskSystem::getInstance() {
  static DailyTaskSystem* instance = [] {
    DailyTaskSystem* created = new DailyTaskSystem();
    created->LoadDailyTaskData();
    return created;
  }();
  return instance;
}

void DailyTaskSystem::LoadDailyTaskData() {
  const int dayOfYear = engine::localNow().yearDay - 1;  // 0 = 1 January
  // Reloading replaces the values in memory, so counts not yet saved are lost.
  todayIndex = readSetting(SaveKey::Today);
  starsToday = readSetting(SaveKey::StarsToday);
  colorJewelsToday = readSetting(SaveKey::ColorJewelsToday);
  jarUsesToday = readSetting(SaveKey::JarUsesToday);
  wandUsesToday = readSetting(SaveKey::WandUsesToday);
  bombUsesToday = readSetting(SaveKey::BombUsesToday);
  torchUsesToday = readSetting(SaveKey::TorchUsesToday);
  // Any difference clears the counters, not just the next day: stored 40 and today 41 or 45 both
  // start from zero.
  if (dayOfYear != todayIndex) {
    // A new day: the counters start again, and reach the store at the next save.
    todayIndex = dayOfYear;
    starsToday = 0;
    colorJewelsToday = 0;
    jarUsesToday = 0;
    wandUsesToday = 0;
    bombUsesToday = 0;
    torchUsesToday = 0;
  }
}

void DailyTaskSystem::SaveDailyTaskData() {
  // The day is stored with the counters, because the next load uses it to decide whether they
  // still count.
  writeSetting(SaveKey::Today, todayIndex);
  writeSetting(SaveKey::StarsToday, starsToday);
  writeSetting(SaveKey::ColorJewelsToday, colorJewelsToday);
  writeSetting(SaveKey::JarUsesToday, jarUsesToday);
  writeSetting(SaveKey::WandUsesToday, wandUsesToday);
  writeSetting(SaveKey::BombUsesToday, bombUsesToday);
  writeSetting(SaveKey::TorchUsesToday, torchUsesToday);
  flushSettings();
}
