#pragma once
// The fail dialog: the level is lost. "btn" (retry) goes to the level map and
// opens the start dialog of the level last started; "Button_3" (close) goes
// to the map as it stands. A gold video may be offered on odd fails.
//
//   screen->addChild(GameFailLayer::create(), 10001);
#include "engine/core/event.h"
#include "engine/core/layer.h"

namespace engine::ui {
class Widget;
}

class GameFailLayer : public engine::Layer {
 public:
  static GameFailLayer* create();
  bool init() override;
  void initUi();

  // The host's answer whether a gold video is available (0: it is not).
  void hasVideo(int code);
  // The gold video was watched.
  void videoResult();
  // The back key: as "Button_3", without removing the overlay.
  void onKeyReleased(engine::KeyCode key, engine::Event* event);

  bool videoRewardTaken = false;
  engine::ui::Widget* videoButton = nullptr;

  static constexpr int kOverlayTag = 100;

 private:
  GameFailLayer() = default;
  void retry();
  void leave(bool removeOverlay);
  void interstitialLater(bool unlessVideo);

  engine::ui::Widget* retryButton_ = nullptr;
  engine::ui::Widget* closeButton_ = nullptr;
  bool leaving_ = false;
};
