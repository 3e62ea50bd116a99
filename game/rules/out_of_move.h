#pragma once
// The out-of-moves dialog: the level's progress so far, five moves for 40
// gold, fifteen for 80, five for a watched video (once per level, for players
// past level 4), or close, which leads to the fail dialog. While it is open
// the board stays locked; buying moves hands the board back.
//
//   field->addChild(OutOfMove::create(), 10001);
#include <array>
#include <vector>

#include "engine/core/layer.h"

namespace engine::ui {
class Widget;
}

class OutOfMove : public engine::Layer {
 public:
  static OutOfMove* create();
  bool init() override;

  // The host's answer whether a moves video is available (0: it is not).
  void hasVideo(int code);
  // The moves video was watched: five moves more.
  void videoResult();

  // The level the dialog was opened for.
  static int outOfMoveLevel;

  std::vector<std::array<int, 2>> collectSlots;  // (target code, initial count), as the level gives them
  int shapesTotal = 0;
  engine::ui::Widget* videoButton = nullptr;

  static constexpr int kFiveMovesPrice = 40;
  static constexpr int kFifteenMovesPrice = 80;
  static constexpr int kFailZ = 10001;
  static constexpr int kShopZ = 100;

 private:
  OutOfMove() = default;
  void buildProgress(engine::Node* panel);
  void buyMoves(int moves, int price, const char* eventText);
  void addMoves(int moves);
  void close();

  engine::Node* panel_ = nullptr;
  engine::LayerColor* dark_ = nullptr;
  bool closing_ = false;
};
