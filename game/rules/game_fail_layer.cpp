/*
 * Runs the dialog for a lost level and the way back to the map. Setup counts the fail and then
 * builds the panel, whose video offer depends on that count and on the highest level reached. Even
 * fails bring an interstitial over the dialog, odd ones can bring one on the map after leaving.
 * Retry sets which level the map opens, closing leaves that choice untouched, and leaving_ lets
 * just one exit through.
 */
#include "game/rules/game_fail_layer.h"

#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/fx/armature.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/make.h"
#include "engine/ui/widget.h"
#include "game/app/audio_system.h"
#include "game/app/interface_scene.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/dialog_parts.h"
#include "game/progress/economy_show.h"
#include "game/progress/settings.h"
#include "game/progress/swallow_layer.h"
#include "game/rules/rule_events.h"
#include "game/rules/video_gold.h"

using namespace engine;

GameFailLayer* GameFailLayer::create() { return ui::finishCreate(new GameFailLayer()); }

bool GameFailLayer::init() {
  if (!Layer::init()) return false;
  setName("GameFailLayer");
  setDialog(true);
  addChild(SwallowLayer::create(), 0, kOverlayTag);
  videoRewardTaken = false;
  SDKUtil* sdk = SDKUtil::getInstance();
  sdk->lastLevelWon = false;
  // Must come before initUi, which tests the parity of this counter to decide whether to ask for a
  // video; retry and leave test it again.
  ++sdk->failCount;
  const bool evenFail = sdk->failCount % 2 == 0;
  scheduleOnce(
      [evenFail](float) {
        if (evenFail) SDKUtil::getInstance()->addInterstitialEvent(Interstitial_Fail_1);
      },
      2.f, "interstitial");
  sdk->addUserEvent("fail_level", std::to_string(readSetting(SaveKey::Navigation)));
  initUi();

  auto* keys = EventListenerKeyboard::create();
  keys->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
  ruleEvent("level_failed", {{"level", readSetting(SaveKey::Navigation)}});
  return true;
}

void GameFailLayer::initUi() {
  AudioSystem::PlaySound_Fail();
  const Size visible = Director::getInstance()->getVisibleSize();
  ui::LayoutRoot* root = ui::loadLayout("csb/EndFailLayer.csb");
  root->setAnchorPoint(Vec2(0.5f, 0.5f));
  root->setPosition(visible.width / 2, visible.height / 2);
  addChild(root, 1);
  root->timeline().play(0, 20, false);
  // The entrance uses frames 0 to 20; 3.25 s after the build, frames 30 to 52 follow once. The
  // weak reference covers a layout that is gone by then.
  WeakRef<ui::LayoutRoot> weakRoot(root);
  scheduleOnce(
      [weakRoot](float) {
        if (ui::LayoutRoot* r = weakRoot.get()) r->timeline().play(30, 52, false);
      },
      3.25f, "sigh");

  Node* panel = ui::findNode(root, "fail_bg");
  if (!panel) panel = root;
  if (Node* title = ui::findNode(panel, "txt_level")) {
    Sprite* words = Sprite::create("imgs/txt_endFail.png");
    words->setPosition(title->getPosition());
    // The picture joins the title's parent, since the copied position is valid in that parent's
    // coordinates. One z-order higher, it is drawn over the title node.
    title->getParent()->addChild(words, title->getLocalZOrder() + 1);
  }
  retryButton_ = ui::findNode<ui::Widget>(panel, "btn");
  closeButton_ = ui::findNode<ui::Widget>(panel, "Button_3");
  onRelease(retryButton_, 1.05f, [this] { retry(); });
  onRelease(closeButton_, 1.05f, [this] { leave(true); });

  // The button is built in every case and sits 120 below the panel's lower edge. Unlike in the win
  // dialog it is there before the host has answered, so the answer can only take it away.
  videoButton = pictureButton("WHT_VideogoldBtu.png", "WHT_VideogoldBtu");
  videoButton->setPosition(panel->getContentSize().width / 2, -120);
  addVideoGlow(videoButton, "WHT_videoguang.png", "WHT_videospr.png");
  panel->addChild(videoButton, 3);
  onRelease(videoButton, 1.05f, [this] {
    AudioSystem::PlaySound_BtnClick();
    SDKUtil::getInstance()->playVideo(this, &GameFailLayer::videoResult, Video_Coin);
  });

  SDKUtil* sdk = SDKUtil::getInstance();
  // Below a stored MaxLevel of 5 there is neither video nor close button, and the pointer leads to
  // retry. Touch is switched off along with visibility.
  if (readSetting(SaveKey::MaxLevel) < 5) {
    videoButton->setVisible(false);
    videoButton->setTouchEnabled(false);
    if (closeButton_) closeButton_->setVisible(false);
    if (retryButton_) {
      Armature* pointer = Armature::create("NewAnimation");
      pointer->setPosition(retryButton_->getContentSize().width, 10);
      pointer->playWithIndex(1, 1);
      retryButton_->addChild(pointer, 5);
    }
  } else if (sdk->failCount % 2 == 1) {
    sdk->hasVideo(this, &GameFailLayer::hasVideo);
    sdk->hasRewardEvent(Video_Coin);
  } else {
    sdk->addUserEvent("win", "visible");
  }
}

void GameFailLayer::retry() {
  if (leaving_) return;
  leaving_ = true;
  if (retryButton_) retryButton_->setEnabled(false);
  if (closeButton_) closeButton_->setEnabled(false);
  AudioSystem::PlaySound_BtnClick();
  // Navigation holds the level last started, and IsPopBegin makes the map open its start dialog.
  // Both are set before the map is created.
  InterFaceScene::NextLevel = readSetting(SaveKey::Navigation);
  InterFaceScene::IsPopBegin = true;
  Scene* map = InterFaceScene::createScene();
  const bool oddFail = SDKUtil::getInstance()->failCount % 2 == 1;
  // Scheduled on the map, which outlives this dialog. After a retry the interstitial depends on
  // the odd count alone; a watched video doesn't cancel it as it does in leave.
  map->scheduleOnce(
      [oddFail](float) {
        if (oddFail) SDKUtil::getInstance()->addInterstitialEvent(Interstitial_Fail_2);
      },
      2.f, "interstitial");
  Director::getInstance()->replaceScene(map);
  SDKUtil::getInstance()->addUserEvent("win", "gone");
}

// To the map as it stands: NextLevel and IsPopBegin keep their values.
void GameFailLayer::leave(bool fromCloseButton) {
  // The close button and the Back key both end here. A second call, or one after retry, does
  // nothing.
  if (leaving_) return;
  leaving_ = true;
  if (fromCloseButton) removeChildByTag(kOverlayTag);
  AudioSystem::PlaySound_BtnClick();
  Scene* map = InterFaceScene::createScene();
  const bool oddFail = SDKUtil::getInstance()->failCount % 2 == 1;
  // Copied because the lambda runs two seconds later, when this dialog has been replaced.
  const bool video = videoRewardTaken;
  map->scheduleOnce(
      [oddFail, video](float) {
        if (oddFail && !video) SDKUtil::getInstance()->addInterstitialEvent(Interstitial_Fail_2);
      },
      2.f, "interstitial");
  Director::getInstance()->replaceScene(map);
  SDKUtil::getInstance()->addUserEvent("win", "gone");
}

void GameFailLayer::onKeyReleased(KeyCode key, Event* event) {
  if (key != KeyCode::Back) return;
  // Stopped even when the dialog is already leaving, so a repeated press stays here.
  event->stopPropagation();
  leave(false);
}

void GameFailLayer::hasVideo(int code) {
  // Only 0 changes anything: the button is hidden and the dialog reported as visible. For other
  // answers the button is already in place.
  if (code != 0) return;
  if (videoButton) {
    videoButton->setVisible(false);
    videoButton->setTouchEnabled(false);
  }
  SDKUtil::getInstance()->addUserEvent("win", "visible");
}

void GameFailLayer::videoResult() {
  // Makes leave skip its interstitial. The button is hidden and disabled, so the reward can't be
  // requested again from this dialog.
  videoRewardTaken = true;
  if (videoButton) {
    videoButton->setVisible(false);
    videoButton->setTouchEnabled(false);
  }
  flyEndVideoGold(this, "coin_video_fail, 1, 5", [] { SDKUtil::getInstance()->addUserEvent("win", "visible"); });
}
