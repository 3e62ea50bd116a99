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
// or purchase answer is honoured once per request: a repeated answer, one
// with no request pending, or a purchase answer naming another product than
// the one asked for, grants nothing. A new request of a kind replaces the
// target and call-back remembered for that kind. A null target hears nothing.
//
// Main thread only; answers arrive through the bridge on the main thread.
#include <functional>
#include <string>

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
    playVideo(static_cast<engine::Node*>(target), [target, watched] { (target->*watched)(); }, video);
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

  // Remembers target and call-back, sends the purchase request for product
  // 0..8. `bought` runs with (product, 1) when the host reports it bought.
  template <class T>
  void buyCoin(T* target, void (T::*bought)(int, int), int product) {
    buyCoin(static_cast<engine::Node*>(target),
            [target, bought](int sku, int code) { (target->*bought)(sku, code); }, product);
  }
  void buyCoin(engine::Node* target, std::function<void(int product, int code)> bought, int product);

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
  int pendingProduct() const { return pendingProduct_; }

  // Seconds the overlay waits for an answer before it removes itself.
  static constexpr float kOverlayTimeout = 5.0f;
  // Drawing order of the overlay in the running scene.
  static constexpr int kOverlayZOrder = 100;

  // The run's counters and flags (never saved).
  int failCount = 0;                  // levels failed in this run (fail dialog)
  int winCount = 0;                   // levels won in this run (win dialog)
  bool extraMovesVideoUsed = false;   // out-of-moves video taken on this play field
  bool lastLevelWon = false;          // see the win dialog and the level map

  ~SDKUtil() override;

 private:
  SDKUtil() = default;
  void showWaitingOverlay();
  void removeWaitingOverlay();

  engine::WeakRef<engine::Node> videoTarget_;
  std::function<void()> videoCallBack_;
  engine::WeakRef<engine::Node> rewardTarget_;
  std::function<void(int)> rewardCallBack_;
  engine::WeakRef<engine::Node> buyTarget_;
  std::function<void(int, int)> buyCallBack_;
  engine::WeakRef<engine::Node> overlay_;
  bool videoPending_ = false;
  int pendingProduct_ = -1;  // -1: no purchase waiting for its answer
};
