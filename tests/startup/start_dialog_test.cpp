// The level start dialog: what it shows, the booster slots and their
// first-use rule, what play costs and hands to the board, and the target
// banner's start delay.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/res/label.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"
#include "game/app/game_start_layer.h"
#include "game/app/interface_target.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/life_system.h"
#include "game/progress/settings.h"
#include "game/progress/shop_buy_grop_layer.h"
#include "tests/screen/screen_fixture.h"

using namespace engine;

namespace {

// Opens the dialog on an empty scene, works it by taps or direct calls, moves time on with
// advance(), then reads the outcome from the saved settings, KernelGame's statics, the prop counts
// and the events sent to the host. The scene is kept between openings, so a test that leaves it
// for the play screen or resets the director has to clear the pointer before it opens a dialog
// again. The banner tests skip the dialog: they start a level directly and measure how long the
// target box takes to appear.
constexpr int kPotions = 2, kBomb = 3, kHammer = 0;  // 0-based slots

class StartDialog : public ScreenTest {
 protected:
  // The life system is a singleton that outlives a test, so its flag is set here and put back in
  // TearDown; otherwise unlimited lives from one test would leak into the next.
  void SetUp() override {
    ScreenTest::SetUp();
    writeLevels(kLiveBoard);
    LifeSystem::getInstance()->regenerating = true;
    GoldPropSystem::getInstance()->LoadGoldPropSystemData();  // three of each prop
  }
  void TearDown() override {
    LifeSystem::getInstance()->regenerating = true;
    ScreenTest::TearDown();
  }

  // The map stands in as a bare scene; the dialog has finished opening.
  GameStartLayer* openDialog(int level) {
    // One scene serves several openings within a test, which is why the loops below close each
    // dialog before they open the next.
    if (!map_) {
      map_ = Scene::create();
      Director::getInstance()->runWithScene(map_);
    }
    KernelGame::curr_Level = level;
    auto* dialog = GameStartLayer::create(level);
    map_->addChild(dialog, GameStartLayer::kZOrder, GameStartLayer::kTag);
    advance(0.5);
    return dialog;
  }
  // A finger on the middle of the node.
  void press(Node* node) {
    // A fatal assertion in a helper returns from the helper only: after a null node the calling
    // test still runs on.
    ASSERT_NE(node, nullptr);
    const Size s = node->getContentSize();
    // The middle is taken in the node's own coordinates and then converted, so the parents'
    // positions and scales count: a 100 x 60 node is tapped at its local (50, 30).
    tap(node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2)));
  }
  // Looks at the first child only. A missing box, an empty one or a first child that is no label
  // gives "(none)", so the comparison fails with readable text instead of a crash.
  static std::string labelIn(Node* box) {
    auto* label = box && !box->getChildren().empty() ? dynamic_cast<Label*>(box->getChildren()[0]) : nullptr;
    return label ? label->getString() : "(none)";
  }
  static bool playing() {
    Scene* s = Director::getInstance()->getRunningScene();
    return s && s->getName() == "GameScene";
  }
  // The condition adds 0 or 1 per entry. Null entries and single-digit codes are left out: for
  // digit 7, code 37 counts and a bare 7 does not.
  static int piecesEndingIn(int digit) {
    int n = 0;
    for (const PepperBox* p : KernelGame::PepperBox_Arr) n += p && p->typeCode % 10 == digit && p->typeCode > 9;
    return n;
  }
  // Null makes openDialog build and run a new scene. It must be set to null once the director has
  // moved on from this one.
  Scene* map_ = nullptr;
};

TEST_F(StartDialog, ShowsTheLevelTheBestScoreAndTheBestStars) {
  struct Case {
    int score, stars;
    const char* shown;
  };
  for (const Case c : {Case{0, 0, "0"}, Case{4300, 2, "4300"}}) {
    writeSetting(SaveKey::LevelScore, 2, c.score);
    writeSetting(SaveKey::LevelStars, 2, c.stars);
    GameStartLayer* dialog = openDialog(2);
    EXPECT_EQ(labelIn(ui::findNode(dialog->panel, "txt_level")), "2");
    EXPECT_EQ(labelIn(ui::findNode(dialog->panel, "txt_score")), c.shown);
    for (int i = 1; i <= 3; ++i) {
      Node* place = ui::findNode(dialog->panel, "star" + std::to_string(i));
      ASSERT_NE(place, nullptr);
      ASSERT_EQ(place->getChildren().size(), 1u);
      // A star that was not won is present but fully transparent: with 2 stars the opacities are
      // 255, 255 and 0.
      EXPECT_EQ(place->getChildren()[0]->getOpacity(), i <= c.stars ? 255 : 0) << "star " << i;
    }
    dialog->closeTapped();
  }
}

TEST_F(StartDialog, SlotsUnlockWithTheLevelReached) {
  // The dialog is for level 2, so the slots can only be following the highest level reached. At 21
  // the bomb slot (index 3) is still locked, hence the 30 in the bomb tests.
  writeSetting(SaveKey::MaxLevel, 21);
  GameStartLayer* dialog = openDialog(2);
  const bool open[GameStartLayer::kSlots] = {true, true, true, false, false};
  for (int s = 0; s < GameStartLayer::kSlots; ++s) {
    EXPECT_EQ(dialog->slots[s].picture->isVisible(), open[s]) << "slot " << s + 1;
    EXPECT_EQ(dialog->slots[s].lock->isVisible(), !open[s]) << "slot " << s + 1;
  }
}

TEST_F(StartDialog, TellsTheHostWhenItHasOpenedAndWhenItGoes) {
  writeSetting(SaveKey::MaxLevel, 5);  // below, these events are kept from the host
  GameStartLayer* dialog = openDialog(2);
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"start=visible"});
  dialog->closeTapped();
  // The whole list is compared, so a repeated "visible" would fail here too. The node is already
  // gone without any time passing.
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"start=gone"});
  EXPECT_EQ(map_->getChildByTag(GameStartLayer::kTag), nullptr);
}

TEST_F(StartDialog, OnLevelTwentyOneTheNewPotionsMustBeTakenFirst) {
  writeSetting(SaveKey::MaxLevel, 21);
  GameStartLayer* dialog = openDialog(21);
  EXPECT_FALSE(dialog->playButton->isVisible());
  EXPECT_FALSE(dialog->closeButton->isVisible());
  ui::Widget* potions = dialog->slots[kPotions].picture;
  ASSERT_NE(potions->getChildByTag(GameStartLayer::kHintTag), nullptr);

  press(potions);
  EXPECT_TRUE(dialog->playButton->isVisible());
  // Taking the potions gives back the play button only; this first time the player cannot leave
  // through the close button.
  EXPECT_FALSE(dialog->closeButton->isVisible());
  EXPECT_EQ(potions->getChildByTag(GameStartLayer::kHintTag), nullptr);
  EXPECT_TRUE(readSetting(SaveKey::AlreadyUsePotions));
  EXPECT_TRUE(KernelGame::Buy_CatalystPrower);
  // The slot stays as chosen: a second tap changes nothing.
  EXPECT_FALSE(potions->isTouchEnabled());
  // Both the picture and its frame have to stop taking touches, or a tap on either could undo the
  // choice.
  EXPECT_FALSE(dialog->slots[kPotions].frame->isTouchEnabled());
  press(potions);
  EXPECT_TRUE(KernelGame::Buy_CatalystPrower);

  // Once used, level 21 opens as any other.
  dialog->closeTapped();
  dialog = openDialog(21);
  EXPECT_TRUE(dialog->playButton->isVisible());
  EXPECT_TRUE(dialog->closeButton->isVisible());
}

TEST_F(StartDialog, ABoosterChosenAndClosedIsNotTakenNextTime) {
  writeSetting(SaveKey::MaxLevel, 30);
  struct Case {
    bool chooseAgain;
    int bombsLeft, bombPieces;
  };
  // Choose, close, reopen. Left alone the second time, the stock stays at 3 and no bomb piece is
  // on the board; chosen again, it falls to 2 and one piece appears.
  for (const Case c : {Case{false, 3, 0}, Case{true, 2, 1}}) {
    GoldPropSystem::getInstance()->bombCount = 3;
    GameStartLayer* dialog = openDialog(2);
    press(dialog->slots[kBomb].picture);
    EXPECT_TRUE(KernelGame::Buy_BombPrower);
    EXPECT_TRUE(dialog->slots[kBomb].frame->isHighlighted());
    EXPECT_TRUE(readSetting(SaveKey::SelectedBomb));
    press(dialog->closeButton);
    ASSERT_EQ(map_->getChildByTag(GameStartLayer::kTag), nullptr);

    dialog = openDialog(2);
    // Reopening clears the choice, although it was still set when the first dialog closed.
    EXPECT_FALSE(KernelGame::Buy_BombPrower);
    if (c.chooseAgain) press(dialog->slots[kBomb].picture);
    press(dialog->playButton);
    EXPECT_FALSE(readSetting(SaveKey::SelectedBomb));
    advance(1.1);
    ASSERT_TRUE(playing());
    // Stock is paid when play starts and not when the slot is tapped, so the choice dropped in the
    // first dialog costs nothing in either case.
    EXPECT_EQ(GoldPropSystem::getInstance()->bombCount, c.bombsLeft);
    EXPECT_EQ(piecesEndingIn(7), c.bombPieces);
    // The play screen has replaced the map scene, so the next round needs a new one.
    map_ = nullptr;
  }
}

TEST_F(StartDialog, ABoosterWithoutStockOpensItsShopInstead) {
  writeSetting(SaveKey::MaxLevel, 30);
  GoldPropSystem::getInstance()->bombCount = 0;
  GameStartLayer* dialog = openDialog(2);
  press(dialog->slots[kBomb].picture);
  EXPECT_FALSE(KernelGame::Buy_BombPrower);
  bool shop = false;
  for (Node* child : dialog->getChildren()) shop = shop || dynamic_cast<ShopBuyGropLayer*>(child);
  EXPECT_TRUE(shop);
}

TEST_F(StartDialog, TheHammerSlotOnlyOpensItsShop) {
  writeSetting(SaveKey::MaxLevel, 30);
  GameStartLayer* dialog = openDialog(2);
  press(dialog->slots[kHammer].picture);
  // Three hammers are in stock, yet the tap neither selects nor spends one; both the count in
  // memory and the saved one stay at 3.
  EXPECT_EQ(GoldPropSystem::getInstance()->hammerCount, 3);
  EXPECT_EQ(readSetting(SaveKey::Hammer), 3);
  bool shop = false;
  for (Node* child : dialog->getChildren())
    shop = shop || (dynamic_cast<ShopBuyGropLayer*>(child) && child->getLocalZOrder() == 3);
  EXPECT_TRUE(shop);
}

TEST_F(StartDialog, PlayCostsALifeUnlessUnlimitedAndNeedsOne) {
  struct Case {
    bool unlimited;
    int lives;
    bool starts;
    int livesAfter;
  };
  // Unlimited lives start a level even from 0 and leave the count alone. Otherwise 0 lives refuse
  // to start, and 3 become 2.
  for (const Case c :
       {Case{false, 0, false, 0}, Case{true, 0, true, 0}, Case{false, 3, true, 2}, Case{true, 3, true, 3}}) {
    LifeSystem* lives = LifeSystem::getInstance();
    lives->regenerating = true;
    if (c.unlimited) lives->setTwoHour();
    writeSetting(SaveKey::Life, c.lives);
    // Compared as a difference, so that a life spent in one round does not upset the next.
    const int spent = readSetting(SaveKey::LivesSpent);
    GameStartLayer* dialog = openDialog(3);
    dialog->playTapped();
    // Checked before time moves on, while the map is still there to hold the offer of lives.
    EXPECT_EQ(map_->getChildByTag(GameStartLayer::kBuyLifeTag) != nullptr, !c.starts) << c.unlimited << c.lives;
    advance(1.1);
    EXPECT_EQ(playing(), c.starts) << c.unlimited << c.lives;
    EXPECT_EQ(readSetting(SaveKey::Life), c.livesAfter) << c.unlimited << c.lives;
    EXPECT_EQ(readSetting(SaveKey::LivesSpent), spent + (c.starts && !c.unlimited ? 1 : 0));
    if (c.starts) {
      EXPECT_EQ(readSetting(SaveKey::Navigation), 3);
      EXPECT_EQ(KernelGame::curr_Level, 3);
    }
    Director::getInstance()->reset();
    map_ = nullptr;
  }
}

class Banner : public ScreenTest {
 protected:
  // An empty string from startLevel means the level started. Just one frame passes before the
  // banner is looked up, so its delay has hardly begun when a test gets it.
  InterFaceTarget* bannerOn(int level) {
    writeLevels(kLiveBoard);
    std::ofstream(dir_ + "/level" + std::to_string(level) + ".tmx") << tmxFor(kLiveBoard);
    EXPECT_EQ(GameScene::startLevel(level), "");
    advance(1.0 / 60);
    for (Node* child : GameScene::mySelf->getChildren())
      if (auto* banner = dynamic_cast<InterFaceTarget*>(child)) return banner;
    return nullptr;
  }
};

TEST_F(Banner, OnLevelNineReachedForTheFirstTimeTheDemonstrationComesFirst) {
  writeSetting(SaveKey::MaxLevel, 9);
  InterFaceTarget* banner = bannerOn(9);
  ASSERT_NE(banner, nullptr);
  // The demonstration adds 5.8 - 3.0 = 2.8 seconds. The two looks below fall on either side of
  // that: about 2.72 seconds with the first frame, then 2.92.
  EXPECT_FLOAT_EQ(KernelGame::delayTime, 5.8f);
  advance(2.7);
  EXPECT_EQ(banner->box(), nullptr);
  advance(0.2);
  EXPECT_NE(banner->box(), nullptr);
}

TEST_F(Banner, OnALevelPlayedBeforeTheTargetsComeAtOnceAndTheBannerGoes) {
  // The highest level reached is past 9, so no demonstration runs and the box is there after the
  // first frame.
  writeSetting(SaveKey::MaxLevel, 10);
  InterFaceTarget* banner = bannerOn(9);
  ASSERT_NE(banner, nullptr);
  EXPECT_FLOAT_EQ(KernelGame::delayTime, 3.0f);
  EXPECT_NE(banner->box(), nullptr);
  passBanner();
  for (Node* child : GameScene::mySelf->getChildren()) EXPECT_EQ(dynamic_cast<InterFaceTarget*>(child), nullptr);
}

}  // namespace
