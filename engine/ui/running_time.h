// Virtual time that runs only while a node is in the running scene, the way
// its timers do (they pause on exit and keep their remaining time). Timelines
// and armatures measure their progress with it, so a layout played before it
// is added, or taken off the scene for a while, stays in step with its timers.
#pragma once

#include "engine/core/clock.h"
#include "engine/core/director.h"

namespace engine::ui {

class RunningTime {
 public:
  // Starts stopped: a new node is not running yet.
  RunningTime() : offSince_(Director::getInstance()->nowMicros()) {}

  Micros now() const {
    Micros t = Director::getInstance()->nowMicros();
    return t - offTotal_ - (off_ ? t - offSince_ : 0);
  }
  void entered() {
    if (!off_) return;
    offTotal_ += Director::getInstance()->nowMicros() - offSince_;
    off_ = false;
  }
  void exited() {
    if (off_) return;
    off_ = true;
    offSince_ = Director::getInstance()->nowMicros();
  }

 private:
  bool off_ = true;
  Micros offSince_;
  Micros offTotal_ = 0;
};

}  // namespace engine::ui
