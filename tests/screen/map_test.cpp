// The level map: the marker and the move to a newly reached level, the level
// start dialog it opens by itself or on a tap, the pop-ups that cancel it,
// taps against drags, the back key's order, the stars on the buttons, the
// saved scroll position, the head-up labels, settings column and gold video.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/fx/armature.h"
#include "engine/res/label.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/app/interface_layer.h"
#include "game/app/interface_scene.h"
#include "game/app/level_scene_two.h"
#include "game/app/level_sprite.h"
#include "game/app/map_dialogs.h"
#include "game/board/kernel_game.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/settings.h"
#include "game/progress/shop_layer.h"
#include "game/progress/time_recorder.h"
#include "tests/screen/screen_fixture.h"

using namespace engine;

namespace {

// Runs the level map on the virtual clock. Tests write their settings first, since open() builds
// the map from them, and then step time with advance().
class Map : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Both values are static and outlive a scene. Left over from a MapUnlock case, they would make
    // the next test's map open a start dialog by itself.
    InterFaceScene::NextLevel = 0;
    InterFaceScene::IsPopBegin = false;
    SDKUtil::getInstance()->resetForNewRun();
    writeSetting(SaveKey::ShowDayLoad, false);  // no check-in unless a test asks for one
    writeLevels(kLiveBoard);
  }

  // Hides the fixture's open(), which starts a play screen. One frame has already run on return,
  // and the events and sounds of that frame are dropped, so a test sees only what comes later.
  LevelSceneTwo* open() {
    Director::getInstance()->runWithScene(InterFaceScene::createScene());
    advance(1.0 / 60);
    takeEvents();
    takeSounds();
    return LevelSceneTwo::myInterFaceScene;
  }

  // Looks only at direct children of the running scene, where the start dialog and the shop hang.
  static Node* sceneChild(int tag) {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(tag) : nullptr;
  }
  // The check-in, star dialog, video button and gold reward block are children of the head-up
  // layer, so sceneChild() would not find them.
  static Node* hudChild(int tag) {
    return InterFaceScene::myInterFaceLayer ? InterFaceScene::myInterFaceLayer->getChildByTag(tag) : nullptr;
  }
  // A button's position is relative to its parent, which moves with the scrolling. Converting
  // through the parent gives the point to tap at the present scroll position.
  static Vec2 onScreen(LevelSprite* button) { return button->getParent()->convertToWorldSpace(button->getPosition()); }
  static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
};

TEST_F(Map, FirstVisitMarksTheHighestOpenLevelAndOpensNothing) {
  writeSetting(SaveKey::MaxLevel, 3);
  LevelSceneTwo* map = open();
  ASSERT_NE(map, nullptr);
  // Longer than the slowest automatic opening in MapUnlock (1.0 + 0.5 + 0.2 = 1.7 seconds), so a
  // dialog that was wrongly scheduled would be up by now.
  advance(2.0);
  EXPECT_EQ(readSetting(SaveKey::MaxLevel), 3);
  EXPECT_EQ(sceneChild(MapTag::LevelStart), nullptr);
  // Levels count from 1 and the array from 0, so level 3 is levels[2]. The resting marker stands
  // 20 points above its button.
  EXPECT_EQ(distance(map->marker->getPosition(), map->levels[2]->getPosition() + Vec2(0, 20)), 0.f);
  EXPECT_EQ(map->markerGlow->getPosition(), map->levels[2]->getPosition());
  EXPECT_TRUE(map->markerGlow->isVisible());
  EXPECT_TRUE(map->levels[2]->isTouchEnabled());
  EXPECT_FALSE(map->levels[3]->isTouchEnabled());
  EXPECT_FLOAT_EQ(map->scroll->getScrolledPercentVertical(), 100.f);  // the bottom, no position saved
}

// Winning a level with "maxlevel" at that level and pressing "next".
struct Unlock {
  // The highest open level before the win; the level to unlock is one more.
  int oldMax;
  float wait;  // before the marker moves
};
class MapUnlock : public Map, public ::testing::WithParamInterface<Unlock> {};

TEST_P(MapUnlock, MarkerMovesThenTheNextLevelsStartDialogOpens) {
  const Unlock c = GetParam();
  const int next = c.oldMax + 1;
  writeSetting(SaveKey::MaxLevel, c.oldMax);
  InterFaceScene::NextLevel = next;
  InterFaceScene::IsPopBegin = true;
  LevelSceneTwo* map = open();
  const Vec2 from = map->levels[c.oldMax - 1]->getPosition() + Vec2(0, 20);
  // After a move the marker ends 18 points above the button, not the 20 of a map opened with the
  // marker already in place.
  const Vec2 to = map->levels[next - 1]->getPosition() + Vec2(0, 18);
  // The new level is stored by the first frame, before the marker has moved, so progress does not
  // depend on the animation finishing.
  EXPECT_EQ(readSetting(SaveKey::MaxLevel), next);
  EXPECT_EQ(readSetting(SaveKey::LevelsUnlocked), 1);
  EXPECT_FALSE(map->markerGlow->isVisible());
  // The new level is shown where level 4 stands at the bottom of the map.
  const float x = 10870.f - (map->levels[next - 1]->getPositionY() - map->levels[3]->getPositionY());
  // 10870 is the scroll range in points and 100 percent is the bottom. A level 1087 points above
  // level 4 gives x = 9783, so 90 percent; the clamp keeps the highest levels at the top, 0
  // percent.
  EXPECT_NEAR(map->scroll->getScrolledPercentVertical(), std::max(0.f, x) / 10870.f * 100.f, 0.01f);

  // With a wait of 0.2 and open()'s frame counted, the checks fall at about 0.17, 0.72, 0.90 and
  // 0.94 seconds: before the move, after its half second, then just before and just after the
  // dialog opens.
  advance(c.wait - 0.05f);
  EXPECT_EQ(distance(map->marker->getPosition(), from), 0.f);
  // The new level takes no taps until the marker has arrived, although it is already stored as
  // reached.
  EXPECT_FALSE(map->levels[next - 1]->isTouchEnabled());
  advance(0.5f + 0.05f);
  EXPECT_LT(distance(map->marker->getPosition(), to), 0.01f);
  EXPECT_TRUE(map->levels[next - 1]->isTouchEnabled());
  EXPECT_EQ(sceneChild(MapTag::LevelStart), nullptr);
  advance(0.2f - 0.02f);
  EXPECT_EQ(sceneChild(MapTag::LevelStart), nullptr);
  advance(0.04f);
  EXPECT_NE(sceneChild(MapTag::LevelStart), nullptr);
  EXPECT_EQ(KernelGame::curr_Level, next);
  // The request is used up when the dialog opens; a flag still set would ask for it again on the
  // next visit.
  EXPECT_FALSE(InterFaceScene::IsPopBegin);
  EXPECT_TRUE(map->markerGlow->isVisible());
  EXPECT_EQ(map->markerGlow->getPosition(), map->levels[next - 1]->getPosition());
}

INSTANTIATE_TEST_SUITE_P(Levels, MapUnlock,
                         ::testing::Values(Unlock{7, 0.2f},    // an ordinary level
                                           Unlock{20, 1.0f},   // the end of a stretch of twenty
                                           Unlock{3, 0.2f}));  // early levels: the map stays at its bottom

// Level 4 lies below the stored maximum of 10, so nothing is unlocked and the marker does not
// move; only the dialog's delay, between 0.25 and 0.35 seconds, is left.
TEST_F(Map, ReplayingAnOldLevelOpensItsStartDialogAfterAPause) {
  writeSetting(SaveKey::MaxLevel, 10);
  InterFaceScene::NextLevel = 4;
  InterFaceScene::IsPopBegin = true;
  SDKUtil::getInstance()->failCount = 1;  // an odd failure: the fail interstitial
  writeSetting(SaveKey::MaxLevel, 10);
  LevelSceneTwo* map = open();
  advance(0.25);
  EXPECT_EQ(sceneChild(MapTag::LevelStart), nullptr);
  advance(0.1);
  EXPECT_NE(sceneChild(MapTag::LevelStart), nullptr);
  EXPECT_EQ(KernelGame::curr_Level, 4);
  EXPECT_EQ(readSetting(SaveKey::MaxLevel), 10);
  // The marker stays on the highest level, levels[9] for level 10, and does not go to the one
  // being replayed.
  EXPECT_EQ(distance(map->marker->getPosition(), map->levels[9]->getPosition() + Vec2(0, 20)), 0.f);
  const std::vector<std::string> events = takeEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "Interstitial_Fail_2="), events.end());
}

// Only one pop-up on a visit: the check-in (reward not taken today) or the
// star dialog (reward taken, enough stars) cancels the level start.
struct PopUp {
  bool checkInTaken;
  int stars;
  int dialogTag;  // on the head-up layer
};
class MapPopUp : public Map, public ::testing::WithParamInterface<PopUp> {};

TEST_P(MapPopUp, CancelsTheAutomaticLevelStart) {
  const PopUp c = GetParam();
  writeSetting(SaveKey::MaxLevel, 9);
  // SetUp() switches the check-in off, so it has to be allowed again here.
  writeSetting(SaveKey::ShowDayLoad, true);
  writeSetting(SaveKey::TotalStars, c.stars);
  // Today's date as the last reward date means the check-in is already taken, which lets the star
  // dialog have its turn.
  if (c.checkInTaken) TimeRecorder::recordCurrentDate(SaveKey::RewardLastDate);
  InterFaceScene::NextLevel = 10;
  InterFaceScene::IsPopBegin = true;
  open();
  EXPECT_NE(hudChild(c.dialogTag), nullptr);
  // Well past the longest automatic opening, so the dialog is shown to be cancelled and not merely
  // late.
  advance(3.0);
  EXPECT_EQ(sceneChild(MapTag::LevelStart), nullptr);
  EXPECT_EQ(readSetting(SaveKey::MaxLevel), 10);  // the level is still reached
}

INSTANTIATE_TEST_SUITE_P(Kinds, MapPopUp,
                         ::testing::Values(PopUp{false, 0, MapTag::CheckIn},  // the daily check-in
                                           PopUp{true, 15, MapTag::Stars}));  // the first star reward

TEST_F(Map, ATapOpensTheLevelAndADragDoesNot) {
  writeSetting(SaveKey::MaxLevel, 3);
  LevelSceneTwo* map = open();
  EventDispatcher* touches = Director::getInstance()->getEventDispatcher();
  const Vec2 at = onScreen(map->levels[1]);

  // The touch begins and ends on the same open button, so only the movement, 6 points against a
  // limit of 5, keeps it from counting as a tap.
  touches->injectTouchBegan(0, at);
  touches->injectTouchMoved(0, at + Vec2(0, 6));  // one step of more than 5 points
  touches->injectTouchEnded(0, at + Vec2(0, 6));
  advance(0.1);
  EXPECT_EQ(sceneChild(MapTag::LevelStart), nullptr);

  tap(onScreen(map->levels[3]));  // locked
  advance(0.1);
  EXPECT_EQ(sceneChild(MapTag::LevelStart), nullptr);

  tap(at);
  advance(0.1);
  EXPECT_NE(sceneChild(MapTag::LevelStart), nullptr);
  EXPECT_EQ(KernelGame::curr_Level, 2);
}

TEST_F(Map, BackKeyClosesTheShopOverTheStartDialogFirstThenTheDialogThenAsksToLeave) {
  writeSetting(SaveKey::MaxLevel, 3);
  LevelSceneTwo* map = open();
  tap(onScreen(map->levels[0]));
  advance(0.5);
  ASSERT_NE(sceneChild(MapTag::LevelStart), nullptr);
  // Added to the scene itself at order 100, above the dialog, so both are open at once and the
  // first back key has to choose the upper one.
  InterFaceScene::myScene->addChild(ShopLayer::create(), 100, MapTag::Shop);  // from the dialog's gold
  advance(0.5);

  backKey();
  advance(0.5);
  EXPECT_EQ(sceneChild(MapTag::Shop), nullptr);
  EXPECT_NE(sceneChild(MapTag::LevelStart), nullptr);
  backKey();
  advance(0.5);
  EXPECT_EQ(sceneChild(MapTag::LevelStart), nullptr);
  // Drops what the first two presses sent, so that the exit event can only come from the third.
  takeEvents();
  backKey();
  const std::vector<std::string> events = takeEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "EXIT="), events.end());
}

TEST_F(Map, BackKeyClosesTheSettingsColumnBeforeLeaving) {
  writeSetting(SaveKey::MaxLevel, 5);  // "Pause" is sent from level 5 on
  open();
  InterFaceLayer* hud = InterFaceScene::myInterFaceLayer;
  // The closed place of the help button is the origin for the whole column: music opens 110 points
  // above it, sound 220 and help itself 330.
  const Vec2 home = hud->helpButton->getPosition();
  hud->toggleSettings();
  advance(0.25);
  EXPECT_TRUE(hud->settingsOpen);
  EXPECT_EQ(hud->helpButton->getPosition(), home + Vec2(0, 330));
  EXPECT_EQ(hud->musicButton->getPosition(), home + Vec2(0, 110));
  EXPECT_EQ(hud->soundButton->getPosition(), home + Vec2(0, 220));
  EXPECT_TRUE(hud->dimmer->isVisible());
  // The whole list is compared, so a second event fails the test too; after the back key this also
  // proves that no exit was asked for.
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"Pause=visible"});
  backKey();
  advance(0.25);
  EXPECT_FALSE(hud->settingsOpen);
  EXPECT_EQ(hud->helpButton->getPosition(), home);
  EXPECT_FALSE(hud->helpButton->isTouchEnabled());
  EXPECT_FALSE(hud->dimmer->isVisible());
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"Pause=gone"});
}

TEST_F(Map, ButtonsShowTheirOwnStarPictures) {
  writeSetting(SaveKey::MaxLevel, 6);
  const int earned[5] = {0, 1, 2, 3, 2};
  for (int level = 1; level <= 5; ++level) writeSetting(SaveKey::LevelStars, level, earned[level - 1]);
  LevelSceneTwo* map = open();
  for (int level = 1; level <= 5; ++level) {
    LevelSprite* button = map->levels[level - 1];
    for (int i = 0; i < 3; ++i) {
      Sprite* star = button->stars[i];
      // A star that was not earned is a null pointer, not a hidden sprite: level 2 with one star
      // has stars[0] and nothing in the other two places.
      ASSERT_EQ(star != nullptr, i < earned[level - 1]) << "level " << level << " star " << i;
      if (!star) continue;
      EXPECT_EQ(star->getSpriteFrame().name, "imgs/pingxing" + std::to_string(i) + ".png");
      // The three stars stand at x = -27, 0 and 27, with the middle one 5 points lower.
      EXPECT_EQ(star->getPosition(), Vec2(27.f * i - 27.f, i == 1 ? -25.f : -20.f));
    }
  }
}

TEST_F(Map, TheScrollPositionIsKeptForTheNextVisit) {
  writeSetting(SaveKey::MaxLevel, 3);
  LevelSceneTwo* map = open();
  map->scroll->jumpToPercentVertical(40);
  // Read before the scene is replaced, because the old map must not be used afterwards.
  const float inner = map->scroll->getInnerContainer()->getPositionY();
  Director::getInstance()->replaceScene(Scene::create());
  advance(1.0 / 60);
  // The stored value is the distance from the top of the range: at 40 percent the container is at
  // -6522, and -6522 + 10870 = 4348.
  EXPECT_FLOAT_EQ(readSetting(SaveKey::LevelPos), inner + 10870.f);
  map = open();
  EXPECT_NEAR(map->scroll->getScrolledPercentVertical(), 40.f, 0.01f);
}

TEST_F(Map, HeadUpLabelsFollowLivesAndGoldWithinATenthOfASecond) {
  writeSetting(SaveKey::MaxLevel, 3);
  open();
  InterFaceLayer* hud = InterFaceScene::myInterFaceLayer;
  // The count is set directly, with no call that tells the label, so the head-up layer has to pick
  // up the change by itself.
  GoldPropSystem::getInstance()->goldCount = 4321;
  writeSetting(SaveKey::Life, 2);
  advance(0.11);
  EXPECT_EQ(hud->goldLabel->getString(), "4321");
  EXPECT_EQ(hud->livesLabel->getString(), "2");
}

TEST_F(Map, AWatchedGoldVideoGivesFiveGoldAfterTheCoinFlies) {
  writeSetting(SaveKey::MaxLevel, 3);
  open();
  InterFaceLayer* hud = InterFaceScene::myInterFaceLayer;
  SDKUtil* sdk = SDKUtil::getInstance();
  sdk->getRewardResult("Video_Coin", 1);  // a video is available
  Node* video = hud->getChildByTag(MapTag::VideoButton);
  ASSERT_NE(video, nullptr);
  const int gold = GoldPropSystem::getInstance()->goldCount;
  tap(video->getParent()->convertToWorldSpace(video->getPosition()));
  // The tap only hides the button; it is removed once the video's result arrives.
  EXPECT_FALSE(video->isVisible());
  takeEvents();
  sdk->getVideoResult("Video_Coin", 1);
  EXPECT_EQ(hud->getChildByTag(MapTag::VideoButton), nullptr);
  EXPECT_NE(hud->getChildByTag(MapTag::GoldRewardBlock), nullptr);
  const std::vector<std::string> events = takeEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "bonus=coin_video_map, 1, 5"), events.end());
  // The gold is added between 0.7 and 0.85 seconds after the result, and by then the block is gone
  // as well. The event, in contrast, is sent at once.
  advance(0.7);
  EXPECT_EQ(GoldPropSystem::getInstance()->goldCount, gold);
  advance(0.15);
  EXPECT_EQ(GoldPropSystem::getInstance()->goldCount, gold + 5);
  EXPECT_EQ(hud->getChildByTag(MapTag::GoldRewardBlock), nullptr);
}

}  // namespace
