// Star rewards: the tiers claimed in order against the total of best stars,
// what each gives, the last tier, and what closing leads to.
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "game/board/kernel_game.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/settings.h"
#include "game/progress/star_layer.h"
#include "tests/economy/economy_fixture.h"

namespace {

// Drives the star dialog from two saved numbers, the total of best stars and the next tier to
// claim. Each test writes them before it opens the dialog, presses the claim button if it takes a
// touch, and reads back the inventory and the tier. Claiming moves the tier on and leaves the
// total alone, so one total can pay for several tiers in a row. Closing matters as well, since
// after a claim it changes the current level.
struct Reach {
  int stars;
  int nextTier;  // "lingquxingxignjige"
  const char* progress;
  bool claimable;
};

class StarReach : public EconomyTest, public ::testing::WithParamInterface<Reach> {};

TEST_P(StarReach, TheNextTierShowsItsProgressAndOpensAtItsThreshold) {
  writeSetting(SaveKey::TotalStars, GetParam().stars);
  writeSetting(SaveKey::NextStarTier, GetParam().nextTier);
  StarLayer* dialog = show(StarLayer::create());
  auto* progress = engine::ui::findNode<engine::ui::TextWidget>(dialog->panel, "bfLabel2");
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->getString(), GetParam().progress);
  EXPECT_EQ(canPress("starBtn"), GetParam().claimable);
  // The static answer works from the settings without a dialog and must agree with the button.
  EXPECT_EQ(StarLayer::nextTierReachable(), GetParam().claimable) << "the map's marker";
}

// Reaching the threshold exactly is enough: 14 of 15 is closed and 15 of 15 open. Tiers 3, 9 and
// 12 ask for 60, 200 and 360 stars.
INSTANTIATE_TEST_SUITE_P(Tiers, StarReach,
                         ::testing::Values(Reach{14, 1, "14/15", false}, Reach{15, 1, "15/15", true},
                                           Reach{59, 3, "59/60", false}, Reach{200, 9, "200/200", true},
                                           Reach{359, 12, "359/360", false}));

TEST_F(EconomyTest, FifteenStarsGiveALifeBottleThatSurvivesAKill) {
  writeSetting(SaveKey::TotalStars, 15);
  show(StarLayer::create());
  ASSERT_TRUE(press("starBtn"));
  advance(3.5);
  restart();
  EXPECT_EQ(GoldPropSystem::getInstance()->lifeBottleCount, 1);
  EXPECT_EQ(readSetting(SaveKey::NextStarTier), 2) << "written before the reward's save";
  EXPECT_EQ(readSetting(SaveKey::TotalStars), 15) << "claiming spends no stars";
}

TEST_F(EconomyTest, TwoHundredStarsClaimNineTiersInOneOpening) {
  writeSetting(SaveKey::TotalStars, 200);
  show(StarLayer::create());
  for (int tier = 0; tier < 9; ++tier) {
    ASSERT_TRUE(press("starBtn")) << "tier " << tier;
    // Gives the reward time to play; the next press is asserted, so the button has to be back by
    // then.
    advance(3.5);
  }
  EXPECT_FALSE(canPress("starBtn")) << "250 stars for the next";
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  // The 100 gold of a fresh store plus three gold tiers. The life bottle and the five props below
  // account for the other six of the nine claims.
  EXPECT_EQ(inventory->goldCount, 100 + 40 + 60 + 100);
  EXPECT_EQ(inventory->lifeBottleCount, 1);
  EXPECT_EQ(inventory->potionsCount, 4);
  EXPECT_EQ(inventory->hammerCount, 4);
  EXPECT_EQ(inventory->torchCount, 4);
  EXPECT_EQ(inventory->wandCount, 4);
  EXPECT_EQ(inventory->jarCount, 4);
  EXPECT_EQ(readSetting(SaveKey::NextStarTier), 10);
}

TEST_F(EconomyTest, TheLastTierGivesThreeHundredGoldAndTheButtonStaysAway) {
  writeSetting(SaveKey::TotalStars, 360);
  writeSetting(SaveKey::NextStarTier, 12);
  writeSetting(SaveKey::MaxLevel, 44);
  // Set apart from the 44 of MaxLevel, so that a change made on closing can be seen.
  KernelGame::curr_Level = 2;
  StarLayer* dialog = show(StarLayer::create());
  ASSERT_TRUE(press("starBtn"));
  advance(4.0);
  EXPECT_EQ(gold(), 400);
  // One past the last tier, which is how "everything claimed" is stored.
  EXPECT_EQ(readSetting(SaveKey::NextStarTier), 13);
  EXPECT_FALSE(canPress("starBtn"));
  EXPECT_FALSE(StarLayer::nextTierReachable());

  engine::WeakRef<StarLayer> open(dialog);
  ASSERT_TRUE(press("star_close"));
  advance(1.0);
  EXPECT_TRUE(open.expired());
  EXPECT_EQ(KernelGame::curr_Level, 44) << "a claim leads to the level start of maxlevel";

  // All claimed: it still opens and closes, and leads nowhere.
  KernelGame::curr_Level = 2;
  show(StarLayer::create());
  EXPECT_FALSE(canPress("starBtn"));
  ASSERT_TRUE(press("star_close"));
  advance(1.0);
  EXPECT_EQ(KernelGame::curr_Level, 2);
}

TEST_F(EconomyTest, TheMapOpensStarRewardsAfterTheCheckInAboveLevelSeven) {
  writeSetting(SaveKey::TotalStars, 30);
  writeSetting(SaveKey::MaxLevel, 8);
  EXPECT_FALSE(StarLayer::shouldPopUp()) << "today's check-in not claimed yet";
  // Stars and level stay as they were, so this setting alone turns the answer from no to yes.
  writeSetting(SaveKey::RewardLastDate, 2026161);
  EXPECT_TRUE(StarLayer::shouldPopUp());
  // The limit itself is still too low: 8 passes and 7 does not.
  writeSetting(SaveKey::MaxLevel, 7);
  EXPECT_FALSE(StarLayer::shouldPopUp());
}

}  // namespace
