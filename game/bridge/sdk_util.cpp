/*
 * Keeps track of what the screens have asked the host for and runs their call-backs when answers
 * arrive. A request first stores its target and call-back and then goes out through SDKApi; the
 * matching get...Result method later looks them up. Video and availability have one slot each, so
 * a newer request replaces the older, while purchases wait in a list. A call-back tied to a screen
 * runs only if its target still exists. Some events are also held back from players at low levels.
 */
#include "game/bridge/sdk_util.h"

#include <algorithm>
#include <iterator>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "game/bridge/bridge_settings.h"

namespace {

// Events that lead the host to show advertisements; new players are spared them.
const char* const kAdTriggerEvents[] = {"Pause", "shop", "start", "mission", "win"};

bool isAdTriggerEvent(const std::string& event) {
  // The match is exact and case-sensitive: "start" is a trigger, "start_level" is not.
  return std::find(std::begin(kAdTriggerEvents), std::end(kAdTriggerEvents), event) != std::end(kAdTriggerEvents);
}

const char* const kOverlayTimerKey = "video_wait";

}  // namespace

SDKUtil* SDKUtil::getInstance() {
  // Built on the first call, which also registers the answer call-backs; an answer that comes
  // earlier finds no entry.
  static SDKUtil instance;
  return &instance;
}

SDKUtil::~SDKUtil() = default;

// Requests already sent are forgotten, not recalled: a late video or purchase answer then finds
// nothing pending and is only logged.
void SDKUtil::resetForNewRun() {
  removeWaitingOverlay();
  videoTarget_ = {};
  videoCallBack_ = nullptr;
  rewardTarget_ = {};
  rewardCallBack_ = nullptr;
  purchases_.clear();
  videoPending_ = false;
  failCount = 0;
  winCount = 0;
  extraMovesVideoUsed = false;
  lastLevelWon = false;
}

// ---- rewarded video -------------------------------------------------------

void SDKUtil::playVideo(engine::Node* target, std::function<void()> watched, VideoType video) {
  showWaitingOverlay();
  videoTarget_ = target;
  videoCallBack_ = std::move(watched);
  // Set before the request goes out, so the answer finds the target, the call-back and this flag
  // in place however soon it comes.
  videoPending_ = true;
  addVideoEvent(video);
}

void SDKUtil::getVideoResult(const std::string& sku, int code) {
  // Done before the pending check, so even an answer nobody waits for clears the screen.
  removeWaitingOverlay();
  if (!videoPending_) {
    engine::log::info("host bridge: video answer (%s, %d) with no video requested; ignored", sku.c_str(), code);
    return;
  }
  // Cleared before the reward runs, so `watched` may start another video and a repeated answer
  // cannot pay twice.
  videoPending_ = false;
  if (code != 1) return;  // not watched, not available, or unreadable: no reward
  engine::Node* target = videoTarget_.get();
  std::function<void()> watched = std::move(videoCallBack_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  videoCallBack_ = nullptr;
  if (target && watched) {
    engine::Ref<engine::Node> keep(target);  // the reward may close the screen
    watched();
  }
}

void SDKUtil::showWaitingOverlay() {
  removeWaitingOverlay();  // one overlay at a time
  engine::Director* director = engine::Director::getInstance();
  engine::Scene* scene = director->getRunningScene();
  if (!scene) return;  // nothing on screen to cover; the request still goes out
  const engine::Size win = director->getWinSize();

  engine::LayerColor* panel = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100), win.width, win.height);
  engine::EventListenerTouchOneByOne* swallow = engine::EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  // Returning true claims the touch, and with swallowing on it goes no further to the screen
  // underneath.
  swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
  director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, panel);

  // If the image cannot be loaded, the panel still covers the screen, just without the spinner,
  // which turns once every 3 seconds.
  if (engine::Sprite* spinner = engine::Sprite::create("loadingEffect.png")) {
    spinner->setPosition(win.width / 2, win.height * 0.6f);
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, 360.0f)));
    panel->addChild(spinner);
  }

  // Without an answer the overlay goes by itself; the request stays pending,
  // so a video watched to the end still pays when its answer comes late.
  panel->scheduleOnce([this](float) { removeWaitingOverlay(); }, kOverlayTimeout, kOverlayTimerKey);
  scene->addChild(panel, kOverlayZOrder);
  // Only a weak reference is kept: the scene owns the panel, which may vanish along with it.
  overlay_ = panel;
}

void SDKUtil::removeWaitingOverlay() {
  engine::Node* panel = overlay_.get();
  // Forgotten before the removal, so a repeated call finds nothing to do. The panel may already be
  // out of the tree, hence the parent check.
  overlay_ = engine::WeakRef<engine::Node>();
  if (panel && panel->getParent()) panel->removeFromParent();
}

engine::Node* SDKUtil::waitingOverlay() const {
  engine::Node* panel = overlay_.get();
  return panel && panel->getParent() ? panel : nullptr;
}

// ---- video availability -----------------------------------------------------

void SDKUtil::hasVideo(engine::Node* target, std::function<void(int)> answer) {
  // This sends nothing; it only records who is told. The request itself is hasRewardEvent.
  rewardTarget_ = target;
  rewardCallBack_ = std::move(answer);
}

void SDKUtil::getRewardResult(const std::string& /*sku*/, int code) {
  engine::Node* target = rewardTarget_.get();
  // Copied, not moved: the stored call-back stays for later answers, and `answer` may call
  // hasVideo and replace it while running. The code is passed on unfiltered, including 0 and -1.
  std::function<void(int)> answer = rewardCallBack_;
  if (!target || !answer) return;  // the screen that asked is gone
  engine::Ref<engine::Node> keep(target);
  answer(code);
}

// ---- purchase -------------------------------------------------------------

void SDKUtil::buyCoin(engine::Node* target, std::function<void(int, int)> bought, int product,
                      std::function<void()> credit) {
  PendingPurchase request;
  request.product = product;
  request.target = target;
  request.bought = std::move(bought);
  request.credit = std::move(credit);
  // The same product may be queued more than once; each request keeps its own call-backs.
  purchases_.push_back(std::move(request));
  addBuyEvent(product);
}

int SDKUtil::pendingPurchases(int product) const {
  return static_cast<int>(std::count_if(purchases_.begin(), purchases_.end(),
                                        [product](const PendingPurchase& p) { return p.product == product; }));
}

void SDKUtil::getBuyResult(int product, int code) {
  // The oldest request of that product is matched: with 3, 5, 3 waiting, an answer for 3 takes the
  // first and leaves 5, 3.
  auto pending = std::find_if(purchases_.begin(), purchases_.end(),
                              [product](const PendingPurchase& p) { return p.product == product; });
  if (pending == purchases_.end()) {
    engine::log::info("host bridge: purchase answer (%d, %d) with no request of that product pending; ignored", product,
                      code);
    return;
  }
  // Taken off the list before anything runs: the credit or the screen may
  // ask for the next purchase at once.
  PendingPurchase request = std::move(*pending);
  purchases_.erase(pending);
  if (code != 1) return;  // failed or cancelled: no credit
  // The credit does not depend on the screen, so a paid purchase counts even if the buyer has left
  // it. The target is looked up afterwards, because the credit may close that screen.
  if (request.credit) request.credit();
  engine::Node* target = request.target.get();
  if (target && request.bought) {
    engine::Ref<engine::Node> keep(target);
    request.bought(product, 1);
  }
}

// ---- gated events ---------------------------------------------------------

void SDKUtil::addUserEvent(const std::string& event, const std::string& value) {
  // Levels 1 to 4 hold trigger events back and level 5 lets them through; other events go out at
  // any level. SDKApi::addUserEvent is not virtual, so this gate works only for calls made through
  // SDKUtil.
  if (isAdTriggerEvent(event) && bridgeMaxLevel() <= 4) return;
  SDKApi::addUserEvent(event, value);
}

void SDKUtil::addInterstitialEvent(InterstitialType interstitial) {
  // The same threshold as for the trigger events: 4 is held back, 5 passes.
  if (bridgeMaxLevel() < 5) return;
  SDKApi::addInterstitialEvent(interstitial);
}

// Banners, natives and videos go out whatever the level.
void SDKUtil::addBannerEvent(BannerType banner) { SDKApi::addBannerEvent(banner); }
void SDKUtil::addNativeEvent(NativeADType native) { SDKApi::addNativeEvent(native); }
void SDKUtil::addVideoEvent(VideoType video) { SDKApi::addVideoEvent(video); }
