/*
 * Pays out rewards for the total of stars, one tier at a time and in table order. The save holds
 * the next tier counted from 1, while `tier_` counts from 0. A claim runs in steps: claim locks
 * the button, addBlockLayer plays the show, afterShow slides the button away, and only then are
 * the next tier stored and the reward given. showTier then redraws the dialog for the following
 * tier. `stars` is read once, on opening.
 */
#include "game/progress/star_layer.h"

#include <cstdio>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/sprite.h"
#include "engine/fx/armature.h"
#include "engine/ui/image_view.h"
#include "engine/ui/make.h"
#include "engine/ui/picture.h"
#include "engine/ui/text.h"
#include "game/app/audio_system.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/dialog_parts.h"
#include "game/progress/economy_show.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/level_start_link.h"
#include "game/progress/settings.h"
#include "game/progress/swallow_layer.h"
#include "game/progress/time_recorder.h"

using namespace engine;

namespace {

// The star thresholds rise from row to row. The count texts are typed by hand and must agree with
// the reward beside them, as "*40" with 40 gold.
const StarLayer::Tier kTierTable[StarLayer::kTiers] = {
    {15, {0, {28, 0}}, "btn_lives.png", "*1", "btn_lives.png"},
    {30, {40, {0, 0}}, "gold_logo.png", "*40", "gold_logo.png"},
    {60, {60, {0, 0}}, "gold_logo.png", "*60", "gold_logo.png"},
    {90, {0, {24, 0}}, "btn_potions.png", "*1", "btn_potions.png"},
    {110, {0, {21, 0}}, "btn_hammer.png", "*1", "btn_hammer.png"},
    {130, {0, {22, 0}}, "btn_torch.png", "*1", "btn_torch.png"},
    {150, {0, {23, 0}}, "btn_wand.png", "*1", "btn_wand.png"},
    {180, {100, {0, 0}}, "gold_logo.png", "*100", "star_coin.png"},
    {200, {0, {26, 0}}, "btn_jar.png", "*1", "btn_jar.png"},
    {250, {150, {0, 0}}, "gold_logo.png", "*150", "gold_logo.png"},
    {300, {200, {0, 0}}, "gold_logo.png", "*200", "gold_logo.png"},
    {360, {300, {0, 0}}, "gold_logo.png", "*300", "gold_logo.png"},
};

// Marks the hint animation on the claim button, so that showTier and claim can remove it.
const int kHintTag = 5555;

}  // namespace

// The index is not checked; it must be from 0 to kTiers - 1.
const StarLayer::Tier& StarLayer::tier(int index) { return kTierTable[index]; }

// A stored 3 means index 2, which needs 60 stars. Once the last tier is claimed the save holds
// kTiers + 1, so the index fails the range check and the answer is false.
bool StarLayer::nextTierReachable() {
  const int next = readSetting(SaveKey::NextStarTier) - 1;
  return next >= 0 && next < kTiers && readSetting(SaveKey::TotalStars) >= kTierTable[next].stars;
}

// All three conditions must hold; the last one needs a MaxLevel of 8 or more.
bool StarLayer::shouldPopUp() {
  return nextTierReachable() && TimeRecorder::isSameDate(SaveKey::RewardLastDate) && readSetting(SaveKey::MaxLevel) > 7;
}

StarLayer* StarLayer::create() { return ui::finishCreate(new StarLayer()); }

bool StarLayer::init() {
  if (!Layer::init()) return false;
  setDialog(true);
  visibleSize = Director::getInstance()->getVisibleSize();
  addChild(SwallowLayer::create(), 0, SwallowLayer::kTag);
  claimedNow = false;
  takeEveryTouch(this);
  // Must come before initUi, whose showTier reads the thresholds, `tier_` and `stars`.
  initData();
  initUi();
  return true;
}

void StarLayer::initData() {
  for (int i = 0; i < kTiers; ++i) thresholds[i] = kTierTable[i].stars;
  tier_ = readSetting(SaveKey::NextStarTier) - 1;
  stars = readSetting(SaveKey::TotalStars);
}

void StarLayer::initUi() {
  root_ = ui::loadLayout("csb/StarLayer.csb");
  root_->setAnchorPoint(Vec2(0.5f, 0.5f));
  root_->setPosition(visibleSize.width / 2, visibleSize.height / 2);
  addChild(root_, 1);
  // The event is sent when the opening frames have finished. Closing plays on from frame 20.
  root_->timeline().play(0, 20, false, [] { SDKUtil::getInstance()->addUserEvent("mission", "visible"); });
  panel = ui::findNode(root_, "star_bg");
  onRelease(ui::findNode<ui::Widget>(panel, "star_close"), 1.1f, [this] { close(); });
  onBackKey(this, [this] { close(); });
  claimButton = ui::findNode<ui::Button>(panel, "starBtn");
  if (claimButton) {
    claimButton->addTouchEventListener([this](ui::Widget* sender, ui::Widget::TouchEventType type) {
      if (type == ui::Widget::TouchEventType::Began) sender->setScale(1.1f);
      if (type == ui::Widget::TouchEventType::Canceled) sender->setScale(1.f);
      if (type == ui::Widget::TouchEventType::Ended) {
        sender->setScale(1.f);
        claim();
      }
    });
  }
  showTier();
}

// The bar, the progress text, the reward and the claim button for `tier_`.
void StarLayer::showTier() {
  // Without the claim button nothing is updated, neither the bar nor the texts.
  if (!claimButton) return;
  // True once every tier is claimed: there is no row left to show, so the button is hidden.
  if (tier_ < 0 || tier_ >= kTiers) {
    claimButton->setVisible(false);
    return;
  }
  const int need = thresholds[tier_];
  // 45 stars of 60 fill 75 percent. The bar stops at 100, while the text below may read "75/60".
  if (auto* bar = ui::findNode<ui::LoadingBar>(panel, "star_loadingBar"))
    bar->setPercent(std::min(100.f, stars * 100.f / need));
  if (auto* progress = ui::findNode<ui::TextWidget>(panel, "bfLabel2")) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", stars, need);
    progress->setString(text);
    progress->setScale(1.2f, 1.3f);
  }
  setGoods(tier_);
  // showTier runs again after a claim, so a hint from an earlier call is removed before a new one
  // may be added.
  claimButton->removeChildByTag(kHintTag);
  const bool reachable = stars >= need;
  claimButton->setBright(reachable);
  claimButton->setTouchEnabled(reachable);
  if (reachable) {
    if (Armature* hint = Armature::create("NewAnimation")) {
      hint->setScale(0.7f);
      hint->setPosition(claimButton->getContentSize().width / 2 + 55, -25);
      claimButton->addChild(hint, 1, kHintTag);
      hint->playWithIndex(1);
    }
  }
}

void StarLayer::setGoods(int index) {
  const Tier& t = kTierTable[index];
  if (auto* picture = ui::findNode<Sprite>(panel, "targetImg")) {
    picture->setSpriteFrame(ui::loadPicture(t.picture));
    // Gold pictures are shown at full size, prop pictures at 0.8.
    picture->setScale(t.reward.gold > 0 ? 1.f : 0.8f);
  }
  if (auto* count = ui::findNode<ui::TextWidget>(panel, "bfLabel1")) {
    count->setString(t.countText);
    count->setScale(1.f, 1.2f);
  }
}

void StarLayer::claim() {
  // Checks the tier and the stars again instead of relying on the button being disabled.
  if (tier_ < 0 || tier_ >= kTiers || stars < thresholds[tier_]) return;
  claimButton->removeChildByTag(kHintTag);
  // Touch comes back through showTier, and only if the next tier is reachable too.
  claimButton->setTouchEnabled(false);  // one claim at a time
  addBlockLayer(tier_);
  SDKUtil::getInstance()->addUserEvent("mission", "gone");
  // Makes onExit open the level start when the dialog goes.
  claimedNow = true;
}

void StarLayer::addBlockLayer(int index) {
  AudioSystem::PlaySound_AddGold();
  showRewardHalo(this, "WHT_videoguang.png", 1.25f, {{kTierTable[index].shown, {0, 0}}}, 1.f, 0.5f, 1.f,
                 [this](Node* layer) {
                   // The show's layer goes first, so the button's slide in afterShow is not
                   // covered by it.
                   layer->removeFromParent();
                   afterShow();
                 });
}

void StarLayer::afterShow() {
  SDKUtil* sdk = SDKUtil::getInstance();
  sdk->addInterstitialEvent(Interstitial_Mission);
  sdk->addUserEvent("mission", "visible");
  // Two screen widths take the button fully out of view; the same distance is added back for the
  // next tier.
  const float away = visibleSize.width * 2;
  claimButton->runAction(
      Sequence::create(EaseIn::create(MoveBy::create(0.25f, Vec2(-away, 0)), 2.f), CallFunc::create([this, away] {
                         // The next tier is written before the reward's save flushes, so
                         // that a claimed tier can never be claimed twice.
                         const int claimed = tier_;
                         // Plus 2 because the index counts from 0 and the save from 1: claiming
                         // index 4, stored as 5, stores 6.
                         writeSetting(SaveKey::NextStarTier, claimed + 2);
                         getReward(claimed);
                         if (claimed == kTiers - 1) {
                           // Puts `tier_` outside the table, so claim refuses from now on.
                           tier_ = kTiers;
                           return;  // the last tier: the button stays away
                         }
                         claimButton->setPosition(claimButton->getPosition() + Vec2(away, 0));
                         // The button is back in its place but has no size yet, so it grows in
                         // instead of jumping into view.
                         claimButton->setScale(0.f);
                         claimButton->runAction(EaseIn::create(ScaleTo::create(0.3f, 1.f), 2.f));
                         tier_ = claimed + 1;
                         showTier();
                       })));
}

// The goods are added before the save, so the save includes them.
void StarLayer::getReward(int index) {
  addGoods(kTierTable[index].reward);
  AudioSystem::PlaySound_AddGold();
  GoldPropSystem::getInstance()->SaveGoldPropSystemData();
}

void StarLayer::close() {
  // The closing frames take time, and a second close during them must do nothing.
  if (closing_) return;
  closing_ = true;
  SDKUtil::getInstance()->addUserEvent("mission", "gone");
  removeChildByTag(SwallowLayer::kTag);
  root_->timeline().play(20, 37, false, [this] { removeFromParent(); });
}

void StarLayer::onExit() {
  SDKUtil::getInstance()->addUserEvent("mission", "gone");
  if (claimedNow) openLevelStartForMaxLevel();
  Layer::onExit();
}
