/*
 * Runs the daily check-in: works out the streak, draws the board, claims today's reward after a
 * second and pays it when its show ends. initData sets serialDay, which is both the number of days
 * already claimed and the board index of the next reward, and initUi and claimToday build on it.
 * pendingReward_ links claim and payment: addBlockLayer sets it, getReward clears it, and onExit
 * pays whatever is still open. The video button is a separate path through SDKUtil, from hasVideo
 * to videoResult, and leaves the streak alone.
 */
#include "game/progress/check_layer.h"

#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/ui/make.h"
#include "game/app/audio_system.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/daily_reward_system.h"
#include "game/progress/dialog_parts.h"
#include "game/progress/economy_show.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/level_start_link.h"
#include "game/progress/settings.h"
#include "game/progress/swallow_layer.h"
#include "game/progress/time_recorder.h"

using namespace engine;

namespace {

// Board index 0 to 6: +10 gold, +20 gold, a hammer, a jar, potions, +50 gold,
// and on the seventh day +20 gold with a wand and a torch.
const Goods kDayRewards[CheckLayer::kDays] = {
    {10, {0, 0}}, {20, {0, 0}}, {0, {21, 0}}, {0, {26, 0}}, {0, {24, 0}}, {50, {0, 0}}, {20, {23, 22}},
};

// Pictures for the reward show, kept apart from the amounts in kDayRewards, so a changed reward
// needs a change in both. Indexes 0, 1 and 5 are gold alone and share the default; index 6 sets
// three pictures side by side, 100 apart.
std::vector<PlacedPicture> dayPictures(int index) {
  switch (index) {
    case 2: return {{"btn_hammer.png", {0, 0}}};
    case 3: return {{"btn_jar.png", {0, 0}}};
    case 4: return {{"btn_potions.png", {0, 0}}};
    case 6: return {{"imgs/check_gold.png", {-100, 0}}, {"btn_wand.png", {0, 0}}, {"btn_torch.png", {100, 0}}};
    default: return {{"imgs/check_gold.png", {0, 0}}};
  }
}

const int kVideoDanceTag = 3301;

}  // namespace

const Goods& CheckLayer::dayReward(int index) { return kDayRewards[index]; }

bool CheckLayer::shouldPopUp() {
  return !TimeRecorder::isSameDate(SaveKey::RewardLastDate) && readSetting(SaveKey::ShowDayLoad) &&
         readSetting(SaveKey::MaxLevel) > 5;
}

void CheckLayer::notePoppedUp() { writeSetting(SaveKey::ShowDayLoad, false); }

CheckLayer* CheckLayer::create() { return ui::finishCreate(new CheckLayer()); }

bool CheckLayer::init() {
  if (!Layer::init()) return false;
  setDialog(true);
  visibleSize = Director::getInstance()->getVisibleSize();
  addChild(SwallowLayer::create(), 0, SwallowLayer::kTag);
  claimedNow = false;
  // The streak test comes first because initUi draws its stamps and picks todayNode from
  // serialDay.
  initData();
  initUi();
  takeEveryTouch(this);
  if (!alreadyClaimed) scheduleOnce([this](float) { claimToday(); }, 1.f, "check_claim");
  return true;
}

void CheckLayer::initData() {
  alreadyClaimed = false;
  serialDay = readSetting(SaveKey::RewardSerialDay);
  // Leaving early keeps the count as it stands after today's claim. Otherwise a finished week,
  // count 7, would be reset and its board shown empty on the same day.
  if (TimeRecorder::isSameDate(SaveKey::RewardLastDate)) {
    alreadyClaimed = true;
    return;
  }
  // A stored 3 with an unbroken record stays 3, so board index 3, day 4, is next. A gap in the
  // record or a stored 7 goes back to 0.
  if (!TimeRecorder::isContinuousRecord(SaveKey::RewardLastDate) || serialDay == kDays) {
    serialDay = 0;
    writeSetting(SaveKey::RewardSerialDay, 0);
  }
}

void CheckLayer::initUi() {
  root_ = ui::loadLayout("csb/CheckLayer.csb");
  root_->setAnchorPoint(Vec2(0.5f, 0.5f));
  root_->setPosition(visibleSize.width / 2, visibleSize.height / 2);
  addChild(root_, 2);
  root_->timeline().play(0, 20, false);
  panel = ui::findNode(root_, "check_bg");
  for (int day = 1; day <= kDays; ++day) {
    Node* node = ui::findNode(panel, "day" + std::to_string(day));
    if (!node) continue;
    // With serialDay 3, days 1 to 3 are stamped and day 4 becomes todayNode. With serialDay 7 no
    // day matches and todayNode stays null, which is why its users test it.
    if (Node* gray = ui::findNode(node, "gray")) gray->setVisible(serialDay >= day);
    if (day == serialDay + 1) todayNode = node;
  }
  onRelease(ui::findNode<ui::Widget>(panel, "Button_3"), 1.1f, [this] { close(); });
  onBackKey(this, [this] { close(); });

  videoButton = ui::findNode<ui::Button>(panel, "adBtn");
  if (videoButton) {
    startVideoButtonDance();
    videoButton->addTouchEventListener([this](ui::Widget* sender, ui::Widget::TouchEventType type) {
      if (type == ui::Widget::TouchEventType::Began) {
        // The dance animates the scale too, so it has to stop before the pressed size is set.
        sender->stopActionByTag(kVideoDanceTag);
        sender->setScale(1.1f);
      } else if (type == ui::Widget::TouchEventType::Ended) {
        sender->setScale(1.f);
        // Disabled until hasVideo gets the host's answer, so a second tap cannot send another
        // question meanwhile.
        sender->setEnabled(false);
        SDKUtil* sdk = SDKUtil::getInstance();
        sdk->hasVideo(this, &CheckLayer::hasVideo);
        sdk->hasRewardEvent(Video_Coin);
      } else if (type == ui::Widget::TouchEventType::Canceled) {
        sender->setScale(1.f);
      }
    });
  }
}

void CheckLayer::startVideoButtonDance() {
  std::vector<FiniteTimeAction*> steps{ScaleTo::create(0.8f, 0.9f)};
  // The moves cancel out, 5 * -2 + 8 * 2 + 3 * -2 = 0, and the last scale is 1, so the button does
  // not drift however often the loop repeats. One round takes 4 * 0.8 + 16 * 0.1 = 4.8 seconds.
  const struct {
    int moves;
    float dy;
  } shakes[] = {{5, -2.f}, {8, 2.f}, {3, -2.f}};
  for (const auto& shake : shakes)
    for (int i = 0; i < shake.moves; ++i) steps.push_back(MoveBy::create(0.1f, Vec2(0, shake.dy)));
  steps.push_back(ScaleTo::create(0.8f, 1.f));
  steps.push_back(ScaleTo::create(0.8f, 0.95f));
  steps.push_back(ScaleTo::create(0.8f, 1.f));
  Action* dance = RepeatForever::create(Sequence::createWithVector(steps));
  dance->setTag(kVideoDanceTag);
  videoButton->runAction(dance);
}

void CheckLayer::claimToday() {
  DailyRewardSystem::getInstance()->gotTodayReward = true;
  claimedNow = true;
  // serialDay itself is not advanced: with 3 the show pays index 3 while the store gets 4, the
  // count for the next opening.
  addBlockLayer(serialDay);
  writeSetting(SaveKey::RewardSerialDay, serialDay + 1);
  TimeRecorder::recordCurrentDate(SaveKey::RewardLastDate);
}

void CheckLayer::addBlockLayer(int index) {
  if (index < 0 || index >= kDays) return;
  // Marks the reward as owed before the show starts, so that closing the dialog midway still lets
  // onExit pay it.
  pendingReward_ = index;
  showRewardHalo(this, "imgs/WHT_videoguang.png", 1.f, dayPictures(index), 1.f, 1.f, 1.f, [this, index](Node* layer) {
    getReward(index);
    layer->removeFromParent();
    if (!todayNode) return;
    if (Node* gray = ui::findNode(todayNode, "gray")) gray->setVisible(true);
    todayNode->setScale(3.f);
    todayNode->runAction(ScaleTo::create(0.5f, 1.f));
  });
}

void CheckLayer::getReward(int index) {
  if (index != pendingReward_) return;  // each claimed day pays once
  // Cleared before paying, so whichever comes second, the end of the show or onExit, finds no
  // match and adds nothing.
  pendingReward_ = -1;
  addGoods(kDayRewards[index]);
  AudioSystem::PlaySound_AddGold();
  GoldPropSystem::getInstance()->SaveGoldPropSystemData();
}

void CheckLayer::hasVideo(int code) {
  SDKUtil* sdk = SDKUtil::getInstance();
  if (code == 1) {
    sdk->addUserEvent("daily", "gone");
    sdk->playVideo(this, &CheckLayer::videoResult, Video_Coin);
  } else {
    showVideoFailNotice(this);
  }
  // Enabled again on either answer, so the player can retry after a failure or ask for another
  // video.
  if (videoButton) videoButton->setEnabled(true);
}

void CheckLayer::videoResult() {
  SDKUtil* sdk = SDKUtil::getInstance();
  sdk->addUserEvent("daily", "visible");
  AudioSystem::PlaySound_AddGold();
  // The gold is the player's as soon as the video was watched; the coin
  // only shows where it went.
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  inventory->goldCount += 5;
  inventory->SaveGoldPropSystemData();
  flyVideoGold(this, nullptr);
  sdk->addUserEvent("bonus", "coin_video_daily, 1, 5");
  sdk->addUserEvent("mission", "visble");
}

void CheckLayer::close() {
  // The button and the back key both lead here; a second call would restart the closing frames.
  if (closing_) return;
  closing_ = true;
  removeChildByTag(SwallowLayer::kTag);
  root_->timeline().play(20, 37, false, [this] { removeFromParent(); });
}

void CheckLayer::onExit() {
  // A day claimed but closed before its show ended still pays.
  if (pendingReward_ >= 0) getReward(pendingReward_);
  // Only an opening that made a claim goes on to the interstitial and the level start; looking at
  // a board already claimed does neither.
  if (claimedNow) {
    SDKUtil::getInstance()->addInterstitialEvent(Interstitial_Daily);
    openLevelStartForMaxLevel();
  }
  Layer::onExit();
}
