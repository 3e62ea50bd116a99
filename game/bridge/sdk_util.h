#pragma once
// SDKUtil: the one object every screen talks to the host through.
//
// On top of the vocabulary (sdk_api.h) it keeps the bookkeeping of requests
// and answers, the waiting overlay of rewarded videos, the gates that keep
// ads-related events away from new players ("maxlevel" 4 or less), and the
// run's counters the screens use to decide when to ask for interstitials.
//
//   auto* sdk = SDKUtil::getInstance();
//   sdk->hasVideo(this, &ShopLayer::hasVideo);        // remembered only
//   sdk->hasRewardEvent(Video_Coin);                  // the question itself
//   sdk->playVideo(this, &ShopLayer::videoResult, Video_Coin);
//   sdk->buyCoin(this, &ShopBuyGropLayer::buyResult, 3);
//
// Answers reach a screen only while it exists: targets are held as weak
// handles, so a dialog closed before the host answered hears nothing. A video
// answer is honoured once per request; a repeated one, or one with no video
// pending, grants nothing. A new video or availability request replaces the
// target and call-back remembered for that kind. A null target hears nothing.
//
// Purchases are different, because the player has paid: every purchase
// request stays pending, by product, until the host answers it, however many
// others are asked for in between. An answer takes the oldest pending
// request of its product; code 1 runs that request's `credit` (which gives
// the goods and does not depend on any screen, so a dialog closed before the
// answer still pays) and then tells the screen, if it is still there. A
// failed answer ends its request with nothing given. An answer for a product
// with no request pending (a repeat, or a product never asked for) is
// dropped.
//
// Main thread only; answers arrive through the bridge on the main thread.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "game/bridge/sdk_api.h"

class SDKUtil : public SDKApi {
 public:
  // The single object, created on first use (which registers the answer
  // call-backs) and destroyed at program end.
  static SDKUtil* getInstance();

  // Shows the waiting overlay, remembers target and call-back, sends the
  // video request. `watched` runs on the target when the host reports the
  // video watched to the end (code 1).
  template <class T>
  void playVideo(T* target, void (T::*watched)(), VideoType video) {
    playVideo(
        static_cast<engine::Node*>(target), [target, watched] { (target->*watched)(); }, video);
  }
  void playVideo(engine::Node* target, std::function<void()> watched, VideoType video);

  // Remembers target and call-back only; the caller asks with
  // hasRewardEvent(video) right after. `answer` gets the host's code
  // (1 = a video is available), whatever it is.
  template <class T>
  void hasVideo(T* target, void (T::*answer)(int)) {
    hasVideo(static_cast<engine::Node*>(target), [target, answer](int code) { (target->*answer)(code); });
  }
  void hasVideo(engine::Node* target, std::function<void(int code)> answer);

  // Adds a pending request for product 0..8 and sends it. When the host
  // reports it bought (code 1), `credit` runs once (the goods: it must not
  // touch the screen), then `bought` runs on the target with (product, 1)
  // if the target still exists.
  template <class T>
  void buyCoin(T* target, void (T::*bought)(int, int), int product, std::function<void()> credit = {}) {
    buyCoin(
        static_cast<engine::Node*>(target), [target, bought](int sku, int code) { (target->*bought)(sku, code); },
        product, std::move(credit));
  }
  void buyCoin(engine::Node* target, std::function<void(int product, int code)> bought, int product,
               std::function<void()> credit = {});

  // Answers from the host.
  void getVideoResult(const std::string& sku, int code) override;
  void getBuyResult(int product, int code) override;
  void getRewardResult(const std::string& sku, int code) override;

  // Analytics, gated: "Pause", "shop", "start", "mission" and "win" are not
  // sent while "maxlevel" is 4 or less; every other event always is.
  void addUserEvent(const std::string& event, const std::string& value);
  // Gated: nothing is sent while "maxlevel" is below 5.
  void addInterstitialEvent(InterstitialType interstitial) override;
  void addBannerEvent(BannerType banner) override;
  void addNativeEvent(NativeADType native) override;
  void addVideoEvent(VideoType video) override;

  // A fresh run (the headless driver's restart, tests): counters and flags
  // back to their start values, pending requests and remembered screens
  // forgotten, the overlay removed. The answer call-backs stay registered.
  void resetForNewRun();

  // The waiting overlay while it is on screen, else nullptr.
  engine::Node* waitingOverlay() const;
  bool isVideoPending() const { return videoPending_; }
  // Purchase requests not yet answered: of one product, or of all.
  int pendingPurchases(int product) const;
  int pendingPurchases() const { return static_cast<int>(purchases_.size()); }

  // Seconds the overlay waits for an answer before it removes itself.
  static constexpr float kOverlayTimeout = 5.0f;
  // Drawing order of the overlay in the running scene.
  static constexpr int kOverlayZOrder = 100;

  // The run's counters and flags (never saved).
  int failCount = 0;                 // levels failed in this run (fail dialog)
  int winCount = 0;                  // levels won in this run (win dialog)
  bool extraMovesVideoUsed = false;  // out-of-moves video taken on this play field
  bool lastLevelWon = false;         // see the win dialog and the level map

  ~SDKUtil() override;

 private:
  SDKUtil() = default;
  void showWaitingOverlay();
  void removeWaitingOverlay();

  engine::WeakRef<engine::Node> videoTarget_;
  std::function<void()> videoCallBack_;
  engine::WeakRef<engine::Node> rewardTarget_;
  std::function<void(int)> rewardCallBack_;
  struct PendingPurchase {
    int product = -1;
    engine::WeakRef<engine::Node> target;
    std::function<void(int, int)> bought;
    std::function<void()> credit;
  };
  std::vector<PendingPurchase> purchases_;  // in the order they were asked for
  engine::WeakRef<engine::Node> overlay_;
  bool videoPending_ = false;
};
