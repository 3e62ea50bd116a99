#pragma once
// The rating prompt between a won level and the level-won dialog: on level
// 10 and every fifth level after it, until the player taps "Rate". Either
// button goes on to the level-won dialog.
//
//   if (FiveStarsLayer::shouldAsk(level)) {
//       FiveStarsLayer* rate = FiveStarsLayer::create();
//       rate->setLevel(level, stars, score);
//       bannerParent->addChild(rate, 1111112);
//   }
//
// Buttons: "Button_1" rates, "Button_3" is "later". Main thread only.

#include "engine/core/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"

class FiveStarsLayer : public engine::Layer {
 public:
  static constexpr int kZOrder = 1111112;  // where the level-won dialog would have gone
  static constexpr int kWinDialogZOrder = 2002;

  // The open prompt, or null.
  static FiveStarsLayer* mySelf;

  // Level 10 and above, a multiple of 5, and "comment" still false.
  static bool shouldAsk(int level);

  static FiveStarsLayer* create();
  bool init() override;
  ~FiveStarsLayer() override;

  // What the level-won dialog will need: the level, its stars and score.
  void setLevel(int level, int first, int second);

  engine::Size visibleSize;
  engine::Node* panel = nullptr;             // "five_bg"
  engine::ui::Button* rateButton = nullptr;  // "Button_1"
  int level = 0;
  int first = 0;
  int second = 0;

 protected:
  FiveStarsLayer() = default;

 private:
  void rate();
  void later();
  void openLevelWon();

  engine::ui::Button* laterButton_ = nullptr;  // "Button_3"
};
