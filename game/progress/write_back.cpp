#include "game/progress/write_back.h"

#include "engine/core/director.h"
#include "game/progress/daily_reward_system.h"
#include "game/progress/daily_task_system.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/life_system.h"

namespace {

void saveLifeClockEnd() { LifeSystem::getInstance()->setEndTime(); }
void creditLivesRegained() { LifeSystem::getInstance()->timeAndTime(); }

void saveEverything() {
  GoldPropSystem::getInstance()->SaveGoldPropSystemData();
  DailyTaskSystem::getInstance()->SaveDailyTaskData();
  DailyRewardSystem::getInstance()->SaveDailyRewardData();
}

}  // namespace

void progressEnterBackground() {
  saveLifeClockEnd();
  saveEverything();
  engine::Director::getInstance()->stopAnimation();
}

void progressEnterForeground() {
  creditLivesRegained();
  engine::Director::getInstance()->startAnimation();
}

void progressApplicationEnd() {
  saveLifeClockEnd();
  // The level tables of the map and of the level configuration live until
  // the program ends; the life clock is saved again after them as before.
  saveLifeClockEnd();
  saveEverything();
}

void progressApplicationStart() {
  // A director reset since the last start (a new run in the same process)
  // forgets the life clock's tick.
  LifeSystem::getInstance()->ensureTicking();
  creditLivesRegained();
  // The inventory and the daily counters load now, so the day test sees
  // the date the application started on.
  GoldPropSystem::getInstance();
  DailyTaskSystem::getInstance();
  DailyRewardSystem::getInstance();
}

void progressReloadAfterRestart() {
  LifeSystem::getInstance()->reloadForNewRun();
  GoldPropSystem::getInstance()->LoadGoldPropSystemData();
  DailyTaskSystem::getInstance()->LoadDailyTaskData();
  DailyRewardSystem::getInstance()->LoadDailyRewardData();
}
