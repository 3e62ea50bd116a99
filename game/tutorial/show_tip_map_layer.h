#pragma once
// The move demonstration board a guide shows (mode = level x 10 + tip
// group): a panel with the mascot and the mode's caption, and for mode 180
// a 4 x 4 board on which the thief's paw replays her theft in a loop. Its
// play button, named "tip_play", hands the play field back its board.
#include "engine/core/layer.h"

class DemoBoard;
class KernelGame;

class ShowTipMapLayer : public engine::Layer {
 public:
  static ShowTipMapLayer* create(int mode);
  // The play field whose menuTipPlayCallBack the play button calls.
  static KernelGame* kernelGame_delegate;
  void menuPlayCallBack(engine::Node* pressed);
  int mode() const { return mode_; }

 private:
  bool initWithMode(int mode);
  // One round of the thief at work; returns its length in seconds.
  float showActionMode180();
  int mode_ = 0;
  DemoBoard* board_ = nullptr;
  engine::Node* panel_ = nullptr;
};
