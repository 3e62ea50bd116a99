/*
 * Checks what the inventory, the daily counters and the life clock hold in memory against what the
 * settings store keeps. The tests change fields of the GoldPropSystem singleton directly, save or
 * enter the background, then reopen the store and reload. That singleton outlives the reopened
 * store, so a restart shows its effect only after progressReloadAfterRestart(). Two tests watch
 * the store's events to pin the order of writes and flushes. The rest cover prop ids, slot and
 * booster numbers and the names and defaults of save keys.
 */
#include <vector>

#include "engine/core/director.h"

#include "game/progress/daily_task_system.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/life_system.h"
#include "game/progress/prop_table.h"
#include "game/progress/settings.h"
#include "game/progress/write_back.h"
#include "progress_fixture.h"

namespace {

using Inventory = ProgressTest;

// The order of these fields is the order of the numbers in the braces passed to expectCounts. All
// of them are int, so a changed order would still compile and compare the wrong counters; countsOf
// must follow it too.
struct Counts {
  int gold, hammer, wand, jar, torch, potions, bomb, cross, lifeBottle, lifeHeart;
};

Counts countsOf(const GoldPropSystem& g) {
  return {g.goldCount,    g.hammerCount, g.wandCount,  g.jarCount,        g.torchCount,
          g.potionsCount, g.bombCount,   g.crossCount, g.lifeBottleCount, g.lifeHeartCount};
}

// EXPECT rather than ASSERT, so one run reports each counter that differs instead of stopping at
// the first.
void expectCounts(const GoldPropSystem& g, const Counts& want) {
  const Counts got = countsOf(g);
  EXPECT_EQ(got.gold, want.gold);
  EXPECT_EQ(got.hammer, want.hammer);
  EXPECT_EQ(got.wand, want.wand);
  EXPECT_EQ(got.jar, want.jar);
  EXPECT_EQ(got.torch, want.torch);
  EXPECT_EQ(got.potions, want.potions);
  EXPECT_EQ(got.bomb, want.bomb);
  EXPECT_EQ(got.cross, want.cross);
  EXPECT_EQ(got.lifeBottle, want.lifeBottle);
  EXPECT_EQ(got.lifeHeart, want.lifeHeart);
}

TEST_F(Inventory, FreshInstallHasTheStartingGoldAndProps) {
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  // The fixture's store is empty here, so the load has to fall back on the defaults: 100 gold, 3
  // of each prop, no life bottles or hearts.
  inventory->LoadGoldPropSystemData();
  expectCounts(*inventory, {100, 3, 3, 3, 3, 3, 3, 3, 0, 0});

  DailyTaskSystem* daily = DailyTaskSystem::getInstance();
  daily->LoadDailyTaskData();
  // The index counts from zero: 31 days of January + 28 of February = 59 for 1 March.
  // TimeRecorder::today() counts days from one, so the two numbers must not be mixed.
  EXPECT_EQ(daily->todayIndex, 59);  // 1 March 2026
  EXPECT_EQ(daily->starsToday + daily->colorJewelsToday + daily->jarUsesToday + daily->wandUsesToday +
                daily->bombUsesToday + daily->torchUsesToday,
            0);
}

TEST_F(Inventory, SavedCountsComeBackAfterARestart) {
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  inventory->LoadGoldPropSystemData();
  // Every counter a different value, so a key swapped between two fields shows.
  inventory->goldCount = 1234;
  inventory->hammerCount = 1;
  inventory->wandCount = 2;
  inventory->jarCount = 4;
  inventory->torchCount = 5;
  inventory->potionsCount = 6;
  inventory->bombCount = 7;
  inventory->crossCount = 8;
  inventory->lifeBottleCount = 9;
  inventory->lifeHeartCount = -3;  // counts are stored as they are, unclamped
  inventory->SaveGoldPropSystemData();

  // Closes and reopens the same file, so only what was flushed can come back.
  killAndRestart();
  inventory->goldCount = 0;  // what a new process holds before loading
  // The reload has to replace the zero just put in goldCount. If it left the old memory alone, the
  // comparison below would fail on gold.
  progressReloadAfterRestart();
  expectCounts(*inventory, {1234, 1, 2, 4, 5, 6, 7, 8, 9, -3});
}

TEST_F(Inventory, AChangeIsKeptOnlyWhenSomethingSavedItBeforeTheProcessDied) {
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  inventory->LoadGoldPropSystemData();

  // A purchase saves at once: it survives a kill without a background event.
  inventory->goldCount += 500;
  // Gold is 100 + 500 = 600 at this save, and the hammers are still 3.
  inventory->SaveGoldPropSystemData();
  // A prop used in play is not saved at once: a kill loses it.
  inventory->hammerCount -= 1;
  killAndRestart();
  progressReloadAfterRestart();
  // The reload gives the values of the last save: 600 gold, and 3 hammers because the use came
  // after it.
  EXPECT_EQ(inventory->goldCount, 600);
  EXPECT_EQ(inventory->hammerCount, 3);

  // The same use followed by any save of the inventory is kept.
  inventory->hammerCount -= 1;
  // Entering the background saves the whole inventory and flushes it, so the hammer count of 3 - 1
  // = 2 reaches the file before the kill.
  progressEnterBackground();
  killAndRestart();
  progressReloadAfterRestart();
  EXPECT_EQ(inventory->hammerCount, 2);
}

TEST_F(Inventory, EnteringTheBackgroundSavesLifeClockInventoryThenDailyCountersEachFlushed) {
  // All three systems are created and loaded before the watcher is set, so anything they write
  // while starting stays out of the recorded list.
  LifeSystem::getInstance();
  GoldPropSystem::getInstance()->LoadGoldPropSystemData();
  DailyTaskSystem::getInstance()->LoadDailyTaskData();

  std::vector<std::string> seen;
  // Writes and flushes go into one list, a flush as the word "flush", so the comparison also fixes
  // between which keys each flush falls.
  watchSettings([&](const SettingsEvent& e) { seen.push_back(e.flush ? "flush" : e.key); });
  progressEnterBackground();
  // The watcher holds a reference to the local `seen`, so it must be removed before the test
  // returns.
  watchSettings(nullptr);

  // The life clock writes first and is flushed with the inventory.
  const std::vector<std::string> expected = {"year",
                                             "month",
                                             "day",
                                             "hour",
                                             "min",
                                             "second",
                                             "timenow",
                                             "istimeone",
                                             "User_goldNumber",
                                             "User_hammerNumber",
                                             "User_bombNumber",
                                             "User_CollectNumber",
                                             "User_magicwandNumber",
                                             "User_gamecatalystNumber",
                                             "User_potionsNumber",
                                             "User_CrossProwerNumber",
                                             "User_LifeBottleNumber",
                                             "User_LifeXin",
                                             "flush",
                                             "Today",
                                             "Today_GetStarNumber",
                                             "Today_GetColorJewelNumber",
                                             "Today_UsePropCollectNumber",
                                             "Today_UsePropMagicWandNumber",
                                             "Today_UseMapBombNumber",
                                             "Today_UseGameCatalystNumber",
                                             "flush",
                                             "Reward_day",
                                             "Continue_Time",
                                             "GetTodayReward",
                                             "flush"};
  // An exact comparison: a missing, extra or reordered key fails. There are three groups, each
  // closed by its own flush: 8 clock keys with 10 inventory keys, then 7 daily keys, then 3 reward
  // keys. A process that dies between two flushes keeps the groups before it.
  EXPECT_EQ(seen, expected);
  // Then the frame loop stops, until the application returns.
  EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
  progressEnterForeground();
  EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
}

// No inventory key and no flush may appear. The clock values written here are therefore not yet
// sure to survive a kill; a later flush has to carry them.
TEST_F(Inventory, ReturningFromTheBackgroundWritesOnlyTheLifeClock) {
  LifeSystem::getInstance();
  GoldPropSystem::getInstance()->LoadGoldPropSystemData();
  std::vector<std::string> seen;
  watchSettings([&](const SettingsEvent& e) { seen.push_back(e.flush ? "flush" : e.key); });
  progressEnterForeground();
  watchSettings(nullptr);
  const std::vector<std::string> expected = {"year", "month", "day", "hour", "min", "second", "timenow", "istimeone"};
  EXPECT_EQ(seen, expected);
}

TEST_F(Inventory, PropIdsReachTheirOwnCounters) {
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  inventory->LoadGoldPropSystemData();
  // Addresses are compared, not values. After a fresh load seven of these counters hold 3, so two
  // swapped ids would go unseen in a comparison of values.
  const struct {
    int id;
    int* field;
  } cases[] = {
      {21, &inventory->hammerCount},  {22, &inventory->torchCount},      {23, &inventory->wandCount},
      {24, &inventory->potionsCount}, {25, &inventory->crossCount},      {26, &inventory->jarCount},
      {27, &inventory->bombCount},    {28, &inventory->lifeBottleCount},
  };
  for (const auto& c : cases) EXPECT_EQ(inventory->countOfProp(c.id), c.field) << "prop " << c.id;
  // 20 and 29 lie just outside the valid ids 21 to 28. The result is null there, so a caller with
  // an unchecked id must test it before use.
  EXPECT_EQ(inventory->countOfProp(20), nullptr);
  EXPECT_EQ(inventory->countOfProp(29), nullptr);
}

TEST(PropTable, ToolBarSlotsAndBoostersNameTheRightProps) {
  // The tool bar shows hammer, wand, jar, torch; the level start dialog
  // offers potions, bomb, cross.
  const int slotProps[ToolSlotCount] = {21, 23, 26, 22};
  for (int slot = 0; slot < ToolSlotCount; ++slot) {
    // ASSERT stops the test here, because the next line dereferences the pointer.
    ASSERT_NE(propOfToolSlot(slot), nullptr);
    EXPECT_EQ(propOfToolSlot(slot)->id, slotProps[slot]) << "slot " << slot;
  }
  EXPECT_EQ(propOfToolSlot(-1), nullptr);
  EXPECT_EQ(propOfToolSlot(ToolSlotCount), nullptr);

  // Boosters are numbered from 1 while tool slots start at 0, hence the `booster - 1`: booster 1
  // is prop 24, 2 is 27 and 3 is 25. Booster 0 is therefore invalid although slot 0 is not.
  const int boosterProps[BoosterCount] = {24, 27, 25};
  for (int booster = 1; booster <= BoosterCount; ++booster) {
    ASSERT_NE(propOfBooster(booster), nullptr);
    EXPECT_EQ(propOfBooster(booster)->id, boosterProps[booster - 1]) << "booster " << booster;
  }
  EXPECT_EQ(propOfBooster(0), nullptr);
  EXPECT_EQ(propOfBooster(4), nullptr);

  // Each id in the range must find the entry that carries the same id, which catches a table row
  // that was moved or left out.
  for (int id = FirstPropId; id <= LastPropId; ++id) EXPECT_EQ(propInfo(id)->id, id);
  EXPECT_EQ(propEventText(*propInfo(28), 2, 400), "shengmingyaoping, 2, 400");
}

// The number goes in without padding, in the middle of a name (level7star) or at its end
// (showTip3). Saved values are found by these exact names, so a changed pattern would lose what
// players have stored.
TEST(SaveKeys, NumberedKeysPutTheNumberInPlace) {
  EXPECT_EQ(SaveKey::LevelStars.nameFor(7), "level7star");
  EXPECT_EQ(SaveKey::LevelScore.nameFor(120), "level120score");
  EXPECT_EQ(SaveKey::ShowTip.nameFor(3), "showTip3");
  EXPECT_EQ(SaveKey::BoosterTipPending.nameFor(21), "tip212223_21");
}

TEST_F(Inventory, KeysReadWithAnotherDefaultShareTheOneKey) {
  // Nothing is stored yet, so each key gives its own default. The first read must not store its 1,
  // or the second would no longer return 0.
  EXPECT_EQ(readSetting(SaveKey::MaxLevel), 1);
  EXPECT_EQ(readSetting(SaveKey::MaxLevelForShop), 0);
  writeSetting(SaveKey::MaxLevel, 12);
  // Both keys name the same stored value, so the 12 written through one is read through the other
  // and neither default counts any more.
  EXPECT_EQ(readSetting(SaveKey::MaxLevelForShop), 12);

  EXPECT_EQ(readSetting(SaveKey::LevelStars, 4), 0);
  writeSetting(SaveKey::LevelStars, 4, 3);
  EXPECT_EQ(readSetting(SaveKey::LevelStars, 4), 3);
  // Level 5 still gives the default: the number is part of the key, so the 3 written for level 4
  // stays with level 4.
  EXPECT_EQ(readSetting(SaveKey::LevelStars, 5), 0);
  EXPECT_FLOAT_EQ(readSetting(SaveKey::LevelPos), -1.0f);
}

}  // namespace
