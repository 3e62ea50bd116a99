/*
 * Builds the scrolling level map and then plays out what the last level left pending. init() loads
 * the layout, puts a LevelSprite on each marked place, restores the scroll position and sets the
 * marker; goToNext() runs after that because it moves the marker. It reads InterFaceScene's static
 * fields and either sends the marker to a new level, ending in arrive(), or schedules
 * popAfterLevel(). Both can open the level start dialog, unless the daily check-in was shown.
 * onExit() saves the scroll position for the next map.
 */
#include "game/app/level_scene_two.h"

#include <algorithm>
#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "engine/fx/armature.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/make.h"
#include "engine/ui/picture.h"
#include "engine/ui/scroll_view.h"
#include "game/app/audio_system.h"
#include "game/app/interface_layer.h"
#include "game/app/interface_scene.h"
#include "game/app/level_sprite.h"
#include "game/app/map_backdrop.h"
#include "game/app/map_dialogs.h"
#include "game/board/kernel_game.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/check_layer.h"
#include "game/progress/settings.h"

using namespace engine;

Scene* LevelSceneTwo::myScene = nullptr;
LevelSceneTwo* LevelSceneTwo::myInterFaceScene = nullptr;

namespace {

constexpr int kLayoutZ = 2;
constexpr int kPetalsZ = 1000;
constexpr int kMarkerZ = 20;
constexpr int kCheckInZ = 1000;
constexpr float kRockSeconds = 0.6f;
constexpr float kRockDegrees = 25.f;
constexpr float kMarkerRise = 20.f;   // the marker stands this far above its button
constexpr float kArrivalRise = 18.f;  // ... and lands this far above the new one
constexpr float kMoveSeconds = 0.5f;
constexpr float kArrivalPause = 0.2f;
constexpr float kPopDelay = 0.3f;
constexpr float kButtonReach = 60.f;  // a button's half height with its stars

// The marker's glow is an armature the loading screen registers; a map
// opened without it (the driver's direct start) registers it here.
void ensureMarkerGlow() {
  // The lookup comes first so that an armature already registered is not loaded again.
  if (ArmatureLibrary::instance().find("leveldh")) return;
  ArmatureLibrary::instance().addFiles("animation/leveldh/leveldh0.png", "animation/leveldh/leveldh0.plist",
                                       "animation/leveldh/leveldh.ExportJson");
}

// On a window narrower than the design the map is scaled down to the width;
// the view then grows to the window's height, keeping the scrollable height.
void fitToWindow(ui::ScrollView* scroll, float scale, float windowHeight) {
  // The scroll view is scaled, so the window's height is divided by the scale: a window of 600 by
  // 1200 has scale 0.75 and needs 1200 / 0.75 = 1600 map points. A layout that is already taller
  // keeps its height. The inner container is larger by kScrollHeight, so the scroll distance is
  // the same on every window.
  const float viewHeight = std::max(windowHeight / scale, scroll->getContentSize().height);
  const float width = scroll->getContentSize().width;
  scroll->setContentSize(Size(width, viewHeight));
  scroll->setInnerContainerSize(Size(width, viewHeight + LevelSceneTwo::kScrollHeight));
}

}  // namespace

LevelSceneTwo* LevelSceneTwo::create() { return ui::finishCreate(new LevelSceneTwo()); }

bool LevelSceneTwo::init() {
  if (!Layer::init()) return false;
  setName("LevelSceneTwo");
  AudioSystem::PlayMusic_Level();
  dailyShown = false;

  const Size window = Director::getInstance()->getVisibleSize();
  const float scale = window.width / 800.f;
  Node* layout = ui::loadLayout("csb/Maps.csb");
  layout->setScale(scale);
  layout->setPosition(0, 0);
  addChild(layout, kLayoutZ);
  ParticleSystem* petals = ParticleSystem::create("particle/cuitianhuaduo.plist");
  petals->setPosition(0, window.height * 0.68f);
  petals->setScale(1.5f);
  addChild(petals, kPetalsZ);

  scroll = ui::findNode<ui::ScrollView>(layout, "Map_scroll");
  // A failed init() makes create() return null, and createScene() then shows the head-up layer
  // without a map.
  if (!scroll) return false;  // the layout must carry the scroll view
  scroll->setInertiaScrollEnabled(false);
  fitToWindow(scroll, scale, window.height);
  backdrop = MapBackdrop::create(scroll);
  scroll->addChild(backdrop, -1);

  // Keeps levels[maxLevel - 1] in placeMarker() inside the list: a saved 0 counts as 1, and 121 as
  // 120.
  const int maxLevel = std::clamp(readSetting(SaveKey::MaxLevel), 1, InterFaceScene::kLevelCount);
  for (int k = 0; k < InterFaceScene::kLevelCount; ++k) {
    Node* spot = ui::findNode(layout, "go_" + std::to_string(k));
    if (!spot) return false;  // the layout must carry every level's place
    // The layout's node just marks the place; the LevelSprite stands there instead.
    spot->setVisible(false);
    LevelSprite* level = LevelSprite::createLevel(k);
    level->setPosition(spot->getPosition());
    scroll->addChild(level);
    // k counts from 0, so a highest level of 3 opens k = 0, 1 and 2.
    if (k < maxLevel) {
      level->setLevelOpen();
      level->setStar(false);
    }
    levels.push_back(level);
  }

  // -1 stands for no saved position and shows the bottom of the map. Otherwise the value is a
  // distance from the top: 5435 of 10870 jumps to 50 percent.
  const float saved = readSetting(SaveKey::LevelPos);
  if (saved != -1.f)
    scroll->jumpToPercentVertical(saved / kScrollHeight * 100.f);
  else
    scroll->jumpToBottom();

  placeMarker(maxLevel);
  goToNext();
  // Sorts out the visible buttons now, so the first frame does not depend on the scheduler having
  // run.
  update(0);
  scheduleUpdate();
  return true;
}

void LevelSceneTwo::update(float) {
  // The container's y is 0 at the bottom of the map and -10870 at the top, so its negative is the
  // lower edge of the view in map points. The range is widened by kButtonReach at both ends, so a
  // button half on screen is not hidden.
  const float bottom = -scroll->getInnerContainer()->getPositionY() - kButtonReach;
  const float top = bottom + scroll->getContentSize().height + 2 * kButtonReach;
  for (LevelSprite* level : levels) {
    const float y = level->getPositionY();
    level->setVisible(y > bottom && y < top);
  }
}

void LevelSceneTwo::placeMarker(int maxLevel) {
  const Vec2 at = levels[maxLevel - 1]->getPosition();
  marker = Sprite::createWithSpriteFrame(ui::loadPicture("map_tip.png"));
  marker->setName("map_tip");
  // Anchored at its foot, the marker rocks around the point where it stands.
  marker->setAnchorPoint(Vec2(0.5f, 0.f));
  marker->setPosition(at + Vec2(0, kMarkerRise));
  scroll->addChild(marker, kMarkerZ);
  rockMarker();

  ensureMarkerGlow();
  markerGlow = Armature::create("leveldh");
  markerGlow->setName("leveldh");
  markerGlow->setPosition(at);
  markerGlow->setOpacity(50);
  markerGlow->setScale(1.1f);
  markerGlow->setSpeedScale(0.6f);
  markerGlow->playWithIndex(0, 1);
  scroll->addChild(markerGlow, kMarkerZ);
}

void LevelSceneTwo::rockMarker() {
  marker->runAction(RepeatForever::create(
      Sequence::create(RotateTo::create(kRockSeconds, kRockDegrees), RotateTo::create(kRockSeconds, -kRockDegrees))));
}

void LevelSceneTwo::goToNext() {
  const int maxLevel = readSetting(SaveKey::MaxLevel);
  // createScene() stores the head-up layer before it creates the map, so the layer is already
  // there to take the dialog. dailyShown then keeps the level start dialog from opening as well.
  if (CheckLayer::shouldPopUp()) {
    // Tagged like the check-in opened by its button, so that the back key closes it too.
    if (InterFaceScene::myInterFaceLayer)
      InterFaceScene::myInterFaceLayer->addChild(MapDialogs::checkIn(), kCheckInZ, MapTag::CheckIn);
    CheckLayer::notePoppedUp();
    dailyShown = true;
  }
  // NextLevel can lie past the last level. After level 120 a value of 121 becomes 120, which is
  // not above a highest level of 120, so no move starts.
  const int next = std::min(InterFaceScene::NextLevel, InterFaceScene::kLevelCount);
  if (next > maxLevel) {
    // Saved before the marker sets off, so leaving the map during the move does not lose the new
    // level.
    writeSetting(SaveKey::MaxLevel, next);
    writeSetting(SaveKey::LevelsUnlocked, readSetting(SaveKey::LevelsUnlocked) + 1);
    markerGlow->setVisible(false);
    // The rocking repeats forever, so it must be stopped and the tilt reset, or the marker would
    // keep swinging on its way.
    marker->stopAllActions();
    marker->setRotation(0);
    jumpToLevel(next, maxLevel);
    moveMarkerTo(next, maxLevel);
  } else if (InterFaceScene::IsPopBegin) {
    scheduleOnce([this](float) { popAfterLevel(); }, kPopDelay, "pop_after_level");
  }
}

// Shows the new level where level 4 stands when the map is at its bottom.
void LevelSceneTwo::jumpToLevel(int level, int oldMax) {
  float x = kScrollHeight;
  // Up to an old highest level of 5 the map stays at its bottom. Beyond that it moves up by the
  // new level's height above level 4: a rise of 1000 gives 9870 / 10870, about 90.8 percent. The
  // lower limit of 0 stops it at the top.
  if (oldMax > 5) {
    const float rise = levels[level - 1]->getPositionY() - levels[3]->getPositionY();
    x = std::max(0.f, kScrollHeight - rise);
  }
  scroll->jumpToPercentVertical(x / kScrollHeight * 100.f);
}

void LevelSceneTwo::moveMarkerTo(int level, int oldMax) {
  // The wait is 1 s when the old highest level is a multiple of 20, such as 20 or 40, and 0.2 s
  // otherwise.
  const float wait = oldMax % 20 == 0 ? 1.0f : 0.2f;
  const Vec2 at = levels[level - 1]->getPosition();
  marker->runAction(Sequence::create(DelayTime::create(wait), MoveTo::create(kMoveSeconds, at + Vec2(0, kArrivalRise)),
                                     CallFunc::create([this, level] {
                                       // init() left this button locked because it had read the
                                       // old highest level. It opens as the marker lands, and
                                       // arrive() follows 0.2 s later.
                                       levels[level - 1]->setLevelOpen();
                                       rockMarker();
                                     }),
                                     DelayTime::create(kArrivalPause),
                                     CallFunc::create([this, level] { arrive(level); })));
}

void LevelSceneTwo::arrive(int level) {
  markerGlow->setPosition(levels[level - 1]->getPosition());
  markerGlow->setVisible(true);
  if (InterFaceScene::IsPopBegin && !dailyShown) openLevelStartByItself();
  SDKUtil* sdk = SDKUtil::getInstance();
  // Holds for a winCount of 1, 3, 5 and so on. Clearing lastLevelWon keeps the same win from
  // passing this test again.
  if (sdk->winCount % 2 == 1 && sdk->lastLevelWon) {
    sdk->lastLevelWon = false;
    sdk->addInterstitialEvent(Interstitial_Success_2);
  }
}

void LevelSceneTwo::popAfterLevel() {
  SDKUtil* sdk = SDKUtil::getInstance();
  // The two conditions need opposite values of lastLevelWon, so at most one of the events is sent.
  if (sdk->failCount % 2 == 1 && !sdk->lastLevelWon) sdk->addInterstitialEvent(Interstitial_Fail_2);
  if (sdk->winCount % 2 == 1 && sdk->lastLevelWon) sdk->addInterstitialEvent(Interstitial_Success_2);
  if (!dailyShown) openLevelStartByItself();
}

void LevelSceneTwo::openLevelStartByItself() {
  // Cleared before the dialog opens, so a later map does not open it again unless the flag is set
  // anew.
  InterFaceScene::IsPopBegin = false;
  MapDialogs::openLevelStart(InterFaceScene::NextLevel);
}

void LevelSceneTwo::onEnter() {
  Layer::onEnter();
  myInterFaceScene = this;
}

// The scroll position the next map returns to: 0 at the top, 10870 at the bottom.
void LevelSceneTwo::onExit() {
  // Turns the container's y, -10870 to 0, into the distance from the top that init() reads back.
  writeSetting(SaveKey::LevelPos, scroll->getInnerContainer()->getPositionY() + kScrollHeight);
  // A replacement map may already have put itself into these static fields when the old one
  // leaves. Both checks make sure that a map clears just its own entries.
  if (myInterFaceScene == this) {
    myInterFaceScene = nullptr;
    myScene = nullptr;
  }
  if (InterFaceScene::myScene == getParent()) {
    InterFaceScene::myScene = nullptr;
    InterFaceScene::myInterFaceLayer = nullptr;
  }
  Layer::onExit();
}
