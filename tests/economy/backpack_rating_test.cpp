// The backpack (slot order, counts, bubbles, the life items) and the rating
// prompt (which levels ask, and that "Rate" is asked once).
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "game/progress/five_stars_layer.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/life_system.h"
#include "game/progress/package_layer_two.h"
#include "game/progress/settings.h"
#include "game/rules/game_end_layer.h"
#include "tests/economy/economy_fixture.h"

namespace {

// Sets the nine item counts directly through member pointers, leaving the gold alone. Kinds not
// named in the argument end at zero, so a test knows the whole content of the backpack. A new kind
// of item must join the list below, or a count left from elsewhere could fill a slot.
void ownOnly(std::vector<std::pair<int GoldPropSystem::*, int>> owned) {
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  for (int GoldPropSystem::*count :
       {&GoldPropSystem::bombCount, &GoldPropSystem::jarCount, &GoldPropSystem::crossCount, &GoldPropSystem::torchCount,
        &GoldPropSystem::hammerCount, &GoldPropSystem::wandCount, &GoldPropSystem::potionsCount,
        &GoldPropSystem::lifeBottleCount, &GoldPropSystem::lifeHeartCount})
    inventory->*count = 0;
  for (const auto& [count, n] : owned) inventory->*count = n;
}

// The item button and count label in a slot, as "btn_bomb 3".
std::string slotShows(PackageLayerTwo* pack, int slot) {
  // Describes a slot by its visible direct children only, so a slot whose button and label are
  // hidden reads as the empty string, just like one that never held anything.
  std::string item, count;
  for (engine::Node* child : pack->slots[slot]->getChildren()) {
    if (!child->isVisible()) continue;
    // The label test comes first, so that a label which also has a name is taken for the count and
    // not for the item.
    if (auto* label = dynamic_cast<engine::ui::BitmapText*>(child))
      count = label->getString();
    else if (!child->getName().empty())
      item = child->getName();
  }
  return item + (count.empty() ? "" : " " + count);
}

// One backpack and its expected look. The slots list may be shorter than the backpack; the slots
// past its end are expected to be empty.
struct Owned {
  const char* name;
  std::vector<std::pair<int GoldPropSystem::*, int>> owned;
  std::vector<std::string> slots;  // what slots 0, 1, ... show
};

class BackpackSlots : public EconomyTest, public ::testing::WithParamInterface<Owned> {};

TEST_P(BackpackSlots, OwnedKindsFillTheSlotsInTheirOrder) {
  // The counts are in place before the layer is created, so the backpack is built from them and
  // needs no refresh.
  ownOnly(GetParam().owned);
  PackageLayerTwo* pack = show(PackageLayerTwo::create(), 0);
  for (int slot = 0; slot < PackageLayerTwo::kSlots; ++slot) {
    // With "BombsAndAHammer", slots 0 and 1 are compared with the two texts and slot 2 onwards
    // with "", so an item shown twice or too far back fails as well.
    const std::string expected = slot < static_cast<int>(GetParam().slots.size()) ? GetParam().slots[slot] : "";
    EXPECT_EQ(slotShows(pack, slot), expected) << "slot " << slot;
  }
}

// The first case names the hammer before the bomb yet expects the bomb in slot 0: the order of the
// slots does not follow the order in which counts are given. In "EveryKind" each count is
// different, so a number shown beside the wrong button is noticed, and the 12 covers two digits.
INSTANTIATE_TEST_SUITE_P(Kinds, BackpackSlots,
                         ::testing::Values(Owned{"BombsAndAHammer",
                                                 {{&GoldPropSystem::hammerCount, 1}, {&GoldPropSystem::bombCount, 3}},
                                                 {"btn_bomb 3", "btn_hammer 1"}},
                                           Owned{"Empty", {}, {}},
                                           Owned{
                                               "EveryKind",
                                               {{&GoldPropSystem::bombCount, 1},
                                                {&GoldPropSystem::jarCount, 2},
                                                {&GoldPropSystem::crossCount, 3},
                                                {&GoldPropSystem::torchCount, 4},
                                                {&GoldPropSystem::hammerCount, 5},
                                                {&GoldPropSystem::wandCount, 6},
                                                {&GoldPropSystem::potionsCount, 7},
                                                {&GoldPropSystem::lifeBottleCount, 8},
                                                {&GoldPropSystem::lifeHeartCount, 12}},
                                               {"btn_bomb 1", "btn_jar 2", "btn_cross 3", "btn_torch 4", "btn_hammer 5",
                                                "btn_wand 6", "btn_potions 7", "btn_lives 8", "btn_live 12"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EconomyTest, TheCrossAndTheWandOpenTheirBubbleMirroredToTheLeft) {
  // With only these two kinds owned, the cross lies in slot 0 and the hammer in slot 1, which is
  // why the positions below are compared with those slots.
  ownOnly({{&GoldPropSystem::crossCount, 1}, {&GoldPropSystem::hammerCount, 1}});
  PackageLayerTwo* pack = show(PackageLayerTwo::create(), 0);
  ASSERT_TRUE(press("btn_cross"));
  ASSERT_NE(pack->bubble, nullptr);
  // A negative horizontal scale is the mirroring; the bubble then has to stand to the left of its
  // slot, where the hammer's stands to the right with a positive scale.
  EXPECT_LT(pack->bubble->getScaleX(), 0.f);
  EXPECT_LT(pack->bubble->getPositionX(), pack->slots[0]->getPositionX());
  // The bubble is read from the pack again after this press, so the checks hold whether the layer
  // moves the old bubble or makes a new one.
  ASSERT_TRUE(press("btn_hammer"));
  EXPECT_GT(pack->bubble->getScaleX(), 0.f);
  EXPECT_GT(pack->bubble->getPositionX(), pack->slots[1]->getPositionX());
  ASSERT_TRUE(press("Package_btnplay"));
}

TEST_F(EconomyTest, TheLastBottleFillsTheLivesAndGoesAtOnce) {
  ownOnly({{&GoldPropSystem::lifeBottleCount, 1}});
  LifeSystem* lives = LifeSystem::getInstance();
  // The argument brings the count to one by addition: with 5 lives it is -4, with none it is 1.
  // Starting below the maximum is what makes the refill visible.
  lives->addLife(-lives->getLife() + 1);
  PackageLayerTwo* pack = show(PackageLayerTwo::create(), 0);
  ASSERT_TRUE(press("btn_lives"));
  ASSERT_TRUE(press("Package_btnuse"));
  EXPECT_EQ(lives->getLife(), lives->getMaxLife());
  EXPECT_EQ(GoldPropSystem::getInstance()->lifeBottleCount, 0);
  // The press has run just one frame by now, so the emptied slot, the closed bubble and the dead
  // button are checked without waiting for any animation.
  EXPECT_EQ(slotShows(pack, 0), "") << "button and count hidden";
  EXPECT_EQ(pack->bubble, nullptr);
  EXPECT_FALSE(canPress("btn_lives"));
}

TEST_F(EconomyTest, ABottleWhileLivesAreUnlimitedStartsTheTwoHoursAgain) {
  ownOnly({{&GoldPropSystem::lifeBottleCount, 2}});
  LifeSystem* lives = LifeSystem::getInstance();
  lives->setTwoHour();
  // Has to follow setTwoHour(), so that the 600 seconds belong to the period just started. They
  // give the later check something to fall from.
  lives->secondsCounted = 600;  // ten minutes of the two hours gone
  const int lifeBefore = lives->getLife();
  PackageLayerTwo* pack = show(PackageLayerTwo::create(), 0);
  ASSERT_TRUE(press("btn_lives"));
  ASSERT_TRUE(press("Package_btnuse"));
  // Unlike the bottle used with limited lives, this one must leave the number of lives as it was
  // and only renew the time.
  EXPECT_EQ(lives->getLife(), lifeBefore);
  EXPECT_FALSE(lives->regenerating) << "still unlimited";
  // A small margin instead of zero, as frames run after the bottle is used and may already be
  // counted; without a new start the value would still be 600 or more.
  EXPECT_LT(lives->secondsCounted, 2) << "the two hours count from the start again";
  EXPECT_EQ(slotShows(pack, 0), "btn_lives 1");
}

struct Ask {
  int level;
  bool rated;
  bool asks;
};

class RatingLevels : public EconomyTest, public ::testing::WithParamInterface<Ask> {};

TEST_P(RatingLevels, EveryFifthLevelFromTenUntilRated) {
  // Written in every case, also when false, so the result never depends on what the setting holds
  // by default.
  writeSetting(SaveKey::Comment, GetParam().rated);
  EXPECT_EQ(FiveStarsLayer::shouldAsk(GetParam().level), GetParam().asks);
}

// Level 5 is a multiple of five but below ten, and 11 is above ten but no multiple, so each half
// of the rule is tested alone. Levels 10 and 15 appear with both values of rated, which shows that
// the setting silences them.
INSTANTIATE_TEST_SUITE_P(Levels, RatingLevels,
                         ::testing::Values(Ask{5, false, false}, Ask{10, false, true}, Ask{11, false, false},
                                           Ask{15, false, true}, Ask{120, false, true}, Ask{10, true, false},
                                           Ask{15, true, false}));

TEST_F(EconomyTest, RateIsAskedOnceAndLaterComesBack) {
  FiveStarsLayer* later = show(FiveStarsLayer::create(), FiveStarsLayer::kZOrder);
  later->setLevel(10, 3, 5000);
  EXPECT_EQ(FiveStarsLayer::mySelf, later);
  ASSERT_TRUE(press("Button_3"));
  // Six frames for the dialog to close; mySelf, which pointed to it while it was open, must then
  // be null.
  advance(0.1);
  EXPECT_EQ(FiveStarsLayer::mySelf, nullptr);
  bool winDialog = false;
  for (engine::Node* child : layer->getChildren())
    winDialog = winDialog || (dynamic_cast<GameEndLayer*>(child) && child->getLocalZOrder() == 2002);
  EXPECT_TRUE(winDialog) << "the level-won dialog follows";
  // Button_3 must leave no lasting answer, so the next asking level still asks.
  EXPECT_TRUE(FiveStarsLayer::shouldAsk(15));

  show(FiveStarsLayer::create(), FiveStarsLayer::kZOrder);
  ASSERT_TRUE(press("Button_1"));
  bool rateSent = false;
  // The quotes belong to the search text: only a whole JSON string RATE matches, not a longer word
  // that contains it.
  for (const std::string& text : hostTexts) rateSent = rateSent || text.find("\"RATE\"") != std::string::npos;
  EXPECT_TRUE(rateSent);
  // Reopening the store makes the last check depend on what was saved, not on what is still in
  // memory.
  restart();
  EXPECT_FALSE(FiveStarsLayer::shouldAsk(15));
}

}  // namespace
