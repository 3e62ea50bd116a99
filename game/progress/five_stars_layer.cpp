/*
 * Shows the rating prompt and passes the finished level's result on to the level-won dialog. The
 * caller tests shouldAsk, creates the prompt, calls setLevel and adds it to the play screen's
 * layer; without setLevel the next dialog would get zeros. Both ways out, rate and later, open
 * that dialog on the prompt's parent and then remove the prompt.
 */
#include "game/progress/five_stars_layer.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/ui/make.h"
#include "game/app/audio_system.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/dialog_parts.h"
#include "game/progress/economy_show.h"
#include "game/progress/settings.h"
#include "game/progress/swallow_layer.h"
#include "game/rules/game_end_layer.h"

using namespace engine;

FiveStarsLayer* FiveStarsLayer::mySelf = nullptr;

// Levels 10, 15 and 20 ask, 12 does not, and 5 is a multiple but below the limit.
bool FiveStarsLayer::shouldAsk(int level) { return level >= 10 && level % 5 == 0 && !readSetting(SaveKey::Comment); }

FiveStarsLayer* FiveStarsLayer::create() { return ui::finishCreate(new FiveStarsLayer()); }

FiveStarsLayer::~FiveStarsLayer() {
  // Only the prompt that is still registered clears the pointer; if a newer one has taken its
  // place, that entry must stay.
  if (mySelf == this) mySelf = nullptr;
}

bool FiveStarsLayer::init() {
  if (!Layer::init()) return false;
  setDialog(true);
  visibleSize = Director::getInstance()->getVisibleSize();
  addChild(SwallowLayer::create(), 0, SwallowLayer::kTag);
  mySelf = this;
  auto* root = ui::loadLayout("csb/FiveStarsLayer.csb");
  root->setAnchorPoint(Vec2(0.5f, 0.5f));
  root->setPosition(visibleSize.width / 2, visibleSize.height / 2);
  addChild(root, 1);
  root->timeline().play(0, 20, false);
  panel = ui::findNode(root, "five_bg");
  laterButton_ = ui::findNode<ui::Button>(panel, "Button_3");
  rateButton = ui::findNode<ui::Button>(panel, "Button_1");
  if (rateButton) rateButton->addClickEventListener([this](ui::Widget*) { rate(); });
  onRelease(laterButton_, 1.1f, [this] { later(); });
  // Back acts as "later". The enabled test keeps it from running again once later() has switched
  // the button off, which would open a second level-won dialog.
  onBackKey(this, [this] {
    if (laterButton_ && laterButton_->isEnabled()) later();
  });
  takeEveryTouch(this);
  return true;
}

void FiveStarsLayer::setLevel(int levelNumber, int firstValue, int secondValue) {
  level = levelNumber;
  first = firstValue;
  second = secondValue;
}

void FiveStarsLayer::rate() {
  writeSetting(SaveKey::Comment, true);
  flushSettings();  // asked once: a kill right after must not bring the prompt back
  rateButton->setEnabled(false);
  SDKUtil::getInstance()->addADmengEvent("RATE");
  // Must come before removeFromParent, since openLevelWon finds the play screen through getParent.
  openLevelWon();
  AudioSystem::PlaySound_Victory();
  removeFromParent();
}

void FiveStarsLayer::later() {
  removeChildByTag(SwallowLayer::kTag);
  AudioSystem::PlaySound_BtnClick();
  openLevelWon();
  AudioSystem::PlaySound_Victory();
  if (rateButton) rateButton->setEnabled(false);
  if (laterButton_) laterButton_->setEnabled(false);
  // Stays last: leaving the parent may free the prompt, so no member may be used after it.
  removeFromParent();
}

// The level-won dialog, on the play screen's layer the prompt stands on.
void FiveStarsLayer::openLevelWon() {
  // A prompt without a parent opens nothing.
  if (Node* field = getParent()) field->addChild(GameEndLayer::create(level, first, second), kWinDialogZOrder);
}
