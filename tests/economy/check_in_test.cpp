// The daily check-in: the streak across days, months and years, the claim
// one second after opening, paying once, the video, and when the map may
// open it by itself.
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/layout_loader.h"
#include "game/board/kernel_game.h"
#include "game/progress/check_layer.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/settings.h"
#include "tests/economy/economy_fixture.h"

namespace {

// Dates are stored as year * 1000 + day of the year, so 2026-06-10 is 2026161. The days before it
// in the table are therefore plain numbers, but across New Year 2026365 is followed by 2027001,
// which needs a case of its own.
struct Streak {
  const char* name;
  int serialDay;         // "Daily_Reward_Serial_Day" before
  int lastDate;          // "Daily_Reward_Last_Date" before (1000000: never)
  int year, month, day;  // the day of the opening
  int claimedIndex;      // board index claimed, -1 for none
  int serialAfter;
};

// 2026-06-10 is day 161 of 2026; 2027-01-01 is day 1 of 2027.
const Streak kStreaks[] = {
    {"FirstEverOpening", 0, 1000000, 2026, 6, 10, 0, 1},
    {"SecondDay", 1, 2026160, 2026, 6, 10, 1, 2},
    {"SeventhDay", 6, 2026160, 2026, 6, 10, 6, 7},
    {"EighthDayStartsAgain", 7, 2026160, 2026, 6, 10, 0, 1},
    {"SkippedDayStartsAgain", 3, 2026159, 2026, 6, 10, 0, 1},
    {"NewYearContinues", 2, 2026365, 2027, 1, 1, 2, 3},
    {"EarlierDayOfLastYearStartsAgain", 2, 2026300, 2027, 1, 1, 0, 1},
    {"AlreadyClaimedToday", 4, 2026161, 2026, 6, 10, -1, 4},
};

class CheckInStreak : public EconomyTest, public ::testing::WithParamInterface<Streak> {};

TEST_P(CheckInStreak, ClaimsTheRightDayOnceAndRemembersIt) {
  const Streak& c = GetParam();
  setDate(c.year, c.month, c.day);
  writeSetting(SaveKey::RewardSerialDay, c.serialDay);
  writeSetting(SaveKey::RewardLastDate, c.lastDate);
  writeSetting(SaveKey::MaxLevel, 9);
  // Deliberately different from the saved maximum of 9, so the level found after closing tells
  // whether the dialog led on to a level start.
  KernelGame::curr_Level = 3;
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  // A copy by value, because the dialog changes the inventory that the pointer refers to.
  const GoldPropSystem before = *inventory;

  CheckLayer* dialog = show(CheckLayer::create());
  EXPECT_EQ(dialog->alreadyClaimed, c.claimedIndex < 0);
  // 54 frames, just short of the second after which the reward is paid; the 4 seconds further down
  // carry the show well past it.
  advance(0.9);
  EXPECT_EQ(inventory->goldCount, before.goldCount) << "nothing before the show ends";
  advance(4.0);

  Goods expected;
  // With index -1 the expected goods stay as constructed, and the comparisons below then ask for
  // unchanged counts.
  if (c.claimedIndex >= 0) expected = CheckLayer::dayReward(c.claimedIndex);
  EXPECT_EQ(inventory->goldCount, before.goldCount + expected.gold);
  const int propsBefore =
      before.hammerCount + before.jarCount + before.potionsCount + before.wandCount + before.torchCount;
  const int propsAfter = inventory->hammerCount + inventory->jarCount + inventory->potionsCount + inventory->wandCount +
                         inventory->torchCount;
  // Each prop that is set counts as one piece. Only the total is compared here; which kind each
  // day gives is checked by the seven-day test.
  EXPECT_EQ(propsAfter - propsBefore, (expected.props[0] ? 1 : 0) + (expected.props[1] ? 1 : 0));
  EXPECT_EQ(readSetting(SaveKey::RewardSerialDay), c.serialAfter);
  if (c.claimedIndex >= 0) {
    // The two years in the table have one opening day each, 161 and 1, so the stored dates are
    // 2026161 and 2027001.
    EXPECT_EQ(readSetting(SaveKey::RewardLastDate), c.year * 1000 + (c.year == 2027 ? 1 : 161));
    ASSERT_NE(dialog->todayNode, nullptr);
    // Board indices start at 0 and node names at 1: index 6 is "day7".
    EXPECT_EQ(dialog->todayNode->getName(), "day" + std::to_string(c.claimedIndex + 1));
    EXPECT_TRUE(engine::ui::findNode(dialog->todayNode, "gray")->isVisible()) << "stamped";
  }

  // Leaving after a claim leads to the level start of "maxlevel"; leaving
  // a day already claimed does nothing more.
  engine::WeakRef<CheckLayer> open(dialog);
  press("Button_3");
  advance(1.0);
  // The weak reference can be asked after the dialog is gone, when the plain pointer may no longer
  // be used.
  EXPECT_TRUE(open.expired()) << "closed";
  EXPECT_EQ(KernelGame::curr_Level, c.claimedIndex >= 0 ? 9 : 3);

  // Once claimed, a second opening the same day gives nothing.
  const int goldNow = inventory->goldCount;
  show(CheckLayer::create());
  // Longer than the wait that paid the first time, so a second payment would have arrived by now.
  advance(5.0);
  EXPECT_EQ(inventory->goldCount, goldNow);
}

INSTANTIATE_TEST_SUITE_P(Days, CheckInStreak, ::testing::ValuesIn(kStreaks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EconomyTest, TheSevenRewardsComeInOrderOnSevenDays) {
  // Days 3, 4 and 5 give an item and no gold, day 6 gives gold alone, and day 7 gives 20 gold
  // together with a wand.
  const int expectedGold[7] = {10, 20, 0, 0, 0, 50, 20};
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  for (int day = 0; day < 7; ++day) {
    // June 10 to 16 are consecutive days, and nothing is reset between the rounds: each claim
    // saves the streak and date that the next opening builds on.
    setDate(2026, 6, 10 + day);
    const int goldBefore = inventory->goldCount, hammers = inventory->hammerCount, jars = inventory->jarCount,
              potions = inventory->potionsCount, wands = inventory->wandCount;
    CheckLayer* dialog = show(CheckLayer::create());
    advance(5.0);
    dialog->removeFromParent();
    EXPECT_EQ(inventory->goldCount - goldBefore, expectedGold[day]) << "day " << day + 1;
    // The differences of four item kinds are checked on every day, so an item given on the wrong
    // day fails just like a missing one.
    EXPECT_EQ(inventory->hammerCount - hammers, day == 2 ? 1 : 0);
    EXPECT_EQ(inventory->jarCount - jars, day == 3 ? 1 : 0);
    EXPECT_EQ(inventory->potionsCount - potions, day == 4 ? 1 : 0);
    EXPECT_EQ(inventory->wandCount - wands, day == 6 ? 1 : 0);
  }
  EXPECT_EQ(readSetting(SaveKey::RewardSerialDay), 7);
}

TEST_F(EconomyTest, AClaimSurvivesAKillRightAfterAndAClaimClosedEarlyStillPaysOnce) {
  show(CheckLayer::create());
  advance(4.5);
  restart();  // killed right after the reward was given
  // The start is 100 gold, and the first day adds 10. Since the progress was just reloaded, the
  // sum must have come from the store.
  EXPECT_EQ(gold(), 110);
  EXPECT_EQ(readSetting(SaveKey::RewardSerialDay), 1);
  EXPECT_EQ(readSetting(SaveKey::RewardLastDate), 2026161);

  // The next day the dialog is closed while its show still runs.
  setDate(2026, 6, 11);
  CheckLayer* dialog = show(CheckLayer::create());
  // Past the second at which the reward is due, but before the show is over.
  advance(1.5);
  dialog->removeFromParent();
  // Time runs on after the removal, so anything still scheduled would have the chance to pay
  // again: 110 plus the second day's 20 must stay 130.
  advance(5.0);
  EXPECT_EQ(gold(), 130);
  restart();
  EXPECT_EQ(gold(), 130);
  EXPECT_EQ(readSetting(SaveKey::RewardSerialDay), 2);
}

TEST_F(EconomyTest, TheCheckInVideoGivesFiveGoldOnlyWhenWatched) {
  // 2026161 is the day the fixture starts on, so opening the dialog pays nothing and the gold
  // stays at 100 until the video.
  writeSetting(SaveKey::RewardLastDate, 2026161);  // today already claimed
  show(CheckLayer::create());
  ASSERT_TRUE(press("adBtn"));
  EXPECT_FALSE(canPress("adBtn")) << "disabled while the host is asked";
  rewardAnswer(0);
  // Gives the notice time to pass, so that the button can be pressed again.
  advance(2.0);
  EXPECT_EQ(gold(), 100) << "no video: a notice, no gold";

  ASSERT_TRUE(press("adBtn"));
  // The host answers in two steps: first that a video is available, then that it was watched. The
  // gold is expected only after the second.
  rewardAnswer(1);
  videoAnswer(1);
  EXPECT_TRUE(sent("bonus=coin_video_daily, 1, 5"));
  restart();
  EXPECT_EQ(gold(), 105);
}

struct PopUp {
  int maxLevel;
  bool showDayLoad;
  int lastDate;
  bool popsUp;
};

class CheckInPopUp : public EconomyTest, public ::testing::WithParamInterface<PopUp> {};

TEST_P(CheckInPopUp, OnlyAboveLevelFiveOncePerRunAndNotOnAClaimedDay) {
  writeSetting(SaveKey::MaxLevel, GetParam().maxLevel);
  writeSetting(SaveKey::ShowDayLoad, GetParam().showDayLoad);
  writeSetting(SaveKey::RewardLastDate, GetParam().lastDate);
  EXPECT_EQ(CheckLayer::shouldPopUp(), GetParam().popsUp);
  CheckLayer::notePoppedUp();
  EXPECT_FALSE(CheckLayer::shouldPopUp()) << "once per run";
}

// 5 and 6 mark the level limit. The other rows turn off one condition at a time: the setting in
// the third, and in the last a day already claimed, which even level 40 does not override.
INSTANTIATE_TEST_SUITE_P(Map, CheckInPopUp,
                         ::testing::Values(PopUp{5, true, 1000000, false}, PopUp{6, true, 1000000, true},
                                           PopUp{6, false, 2026160, false}, PopUp{6, true, 2026160, true},
                                           PopUp{40, true, 2026161, false}));

}  // namespace
