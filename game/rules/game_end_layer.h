#pragma once
// The win dialog: the level's stars drop into their slots, the score and the
// level are shown, and "btn" (next) or "Button_3" (close) lead to the level
// map. Creating it saves the result: better stars and score, the life spent
// on the level given back. A gold video may be offered on odd wins.
//
//   field->addChild(GameEndLayer::create(level, stars, score), 1111112);
#include "engine/core/event.h"
#include "engine/core/layer.h"
#include "engine/core/ref.h"

namespace engine::ui {
class Widget;
}

class GameEndLayer : public engine::Layer {
 public:
  static GameEndLayer* create(int level, int stars, int score);
  bool init() override;

  // The stars earned drop into their slots.
  void starShow();
  // The host's answer whether a gold video is available (1: it is).
  void hasVideo(int code);
  // The gold video was watched.
  void videoResult();
  // The back key: as "Button_3", without the interstitial.
  void onKeyReleased(engine::KeyCode key, engine::Event* event);

  int level = 1;
  int stars = 0;
  int score = 0;
  bool videoRewardTaken = false;
  engine::ui::Widget* videoButton = nullptr;

  static constexpr int kOverlayTag = 100;
  static constexpr int kDarkTag = 999;

 private:
  GameEndLayer() = default;
  void saveResult();
  void buildButtons(engine::Node* panel);
  void considerVideo();
  void goToMap(bool openStart, bool fromCloseButton);
  int nextLevel() const;

  engine::ui::Widget* nextButton_ = nullptr;
  engine::ui::Widget* closeButton_ = nullptr;
  engine::Node* stars_[3] = {};
  bool leaving_ = false;
};
