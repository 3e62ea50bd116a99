// The tool bar on the play screen: which slots a level unlocks, arming a tool
// and aiming it by touch, and the inventory count a use leaves behind, as the
// store keeps it across a restart.
#include <fstream>
#include <string>

#include "engine/core/director.h"
#include "engine/res/label.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/save_keys.h"
#include "game/progress/settings.h"
#include "game/progress/write_back.h"
#include "tests/screen/screen_fixture.h"

using namespace engine;

namespace {

class ToolBar : public ScreenTest {
 protected:
  // Opens level `level` (its map written here) with `maxLevel` reached.
  GameScene* openLevel(int level, int maxLevel) {
    writeSetting(SaveKey::MaxLevel, maxLevel);
    GoldPropSystem::getInstance()->LoadGoldPropSystemData();
    writeLevels(kLiveBoard);
    std::ofstream(dir_ + "/level" + std::to_string(level) + ".tmx") << tmxFor(kLiveBoard);
    const std::string fault = GameScene::startLevel(level);
    EXPECT_EQ(fault, "");
    advance(6.0);  // the target banner has gone
    return GameScene::mySelf;
  }
  // Hammer from the bar onto cell (2, 2).
  void hammerOnTheBoard(GameScene* screen) {
    tap(KernelGame::tools_Posi[0]);
    EXPECT_EQ(GameScene::m_tool_index, 0);
    tap(screen->playField->getPoint(2, 2));
    EXPECT_EQ(GameScene::m_tool_index, -1);
    advance(3.0);
  }
  // The hammer count as a new start of the application reads it from the store.
  int hammersAfterRestart() {
    SettingsStore::instance().close();
    EXPECT_TRUE(SettingsStore::instance().open(store_));
    GoldPropSystem::getInstance()->LoadGoldPropSystemData();
    return GoldPropSystem::getInstance()->hammerCount;
  }
};

TEST_F(ToolBar, ASlotOpensOnItsUnlockLevelButNotOnAReplayOfAnEarlierOne) {
  openLevel(5, 9);
  EXPECT_FALSE(KernelGame::tools_Arr[0]->isVisible()) << "level 5 replayed with level 9 reached";
  openLevel(9, 9);
  EXPECT_TRUE(KernelGame::tools_Arr[0]->isVisible()) << "level 9 itself";
  EXPECT_FALSE(KernelGame::tools_Arr[1]->isVisible()) << "the wand waits for level 12";
}

TEST_F(ToolBar, AUseIsKeptOnceTheBackgroundSavedIt) {
  GameScene* screen = openLevel(9, 9);
  ASSERT_EQ(GoldPropSystem::getInstance()->hammerCount, 3);
  hammerOnTheBoard(screen);
  EXPECT_EQ(GoldPropSystem::getInstance()->hammerCount, 2);
  progressEnterBackground();
  progressEnterForeground();
  EXPECT_EQ(hammersAfterRestart(), 2);
}

TEST_F(ToolBar, AUseIsLostWhenTheProcessDiesBeforeASave) {
  GameScene* screen = openLevel(9, 9);
  hammerOnTheBoard(screen);
  EXPECT_EQ(GoldPropSystem::getInstance()->hammerCount, 2);
  EXPECT_EQ(hammersAfterRestart(), 3);
}

TEST_F(ToolBar, TheLastHammerLeavesADimmedButtonThatArmsNothing) {
  GameScene* screen = openLevel(9, 9);
  GoldPropSystem::getInstance()->hammerCount = 1;
  advance(0.1);
  hammerOnTheBoard(screen);
  EXPECT_EQ(GoldPropSystem::getInstance()->hammerCount, 0);
  tap(KernelGame::tools_Posi[0]);
  EXPECT_EQ(GameScene::m_tool_index, -1);
  EXPECT_TRUE(screen->playField->toolBar.add[0]->isVisible()) << "the + offers to buy one";
}

// The bar and the gold shown follow the inventory at the end of the very
// frame it changes in: a use, the last one, a purchase, gold spent.
TEST_F(ToolBar, TheBarShowsEachCountChangeAtTheNextFrame) {
  GameScene* screen = openLevel(9, 9);
  const ToolBarParts& bar = screen->playField->toolBar;
  GoldPropSystem& inventory = *GoldPropSystem::getInstance();
  const double frame = 1.0 / 60;
  for (int hammers : {2, 1, 0, 4, 0, 1}) {
    inventory.hammerCount = hammers;
    advance(frame);
    const bool usable = hammers > 0;
    EXPECT_EQ(bar.count[0]->getString(), std::to_string(hammers));
    EXPECT_EQ(bar.count[0]->isVisible(), usable) << hammers;
    EXPECT_EQ(bar.button[0]->isEnabled(), usable) << hammers;
    EXPECT_EQ(bar.button[0]->isBright(), usable) << hammers;
    EXPECT_EQ(bar.add[0]->isVisible(), !usable) << "the + to buy one, " << hammers;
    EXPECT_EQ(bar.add[0]->isEnabled(), !usable) << hammers;
  }
  for (int gold : {inventory.goldCount + 50, 0, 7}) {
    inventory.goldCount = gold;
    advance(frame);
    EXPECT_EQ(screen->playField->hud.goldLabel->getString(), std::to_string(gold));
  }
}

// Three ways to put an armed tool down unused: a tap beside the board, its
// button again, the back key (which then leaves the settings menu shut).
TEST_F(ToolBar, AnArmedToolIsPutDownUnused) {
  for (int way = 0; way < 3; ++way) {
    GameScene* screen = openLevel(9, 9);
    tap(KernelGame::tools_Posi[0]);
    ASSERT_EQ(GameScene::m_tool_index, 0);
    if (way == 0) tap(Vec2(5, 1270));
    if (way == 1) tap(KernelGame::tools_Posi[0]);
    if (way == 2) backKey();
    EXPECT_EQ(GameScene::m_tool_index, -1) << way;
    advance(1.0);
    EXPECT_EQ(GoldPropSystem::getInstance()->hammerCount, 3) << way;
    EXPECT_EQ(screen->playField->getChildByTag(-999), nullptr) << "the hint panel went with it";
    EXPECT_FALSE(screen->settingsOpen) << way;
  }
}

}  // namespace
