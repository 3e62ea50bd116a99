#pragma once
// InterFaceTarget: the level target banner over the play screen as a level
// begins. It dims the screen and takes every touch, announces the level
// number and its targets, and sets the start delay (KernelGame::delayTime)
// the play screen waits before its guides begin: 3 s, plus the prop
// demonstration's time on the level that first introduces a prop, which
// then plays before the targets appear.
//
//   screen->addChild(InterFaceTarget::create(), 10001);   // over the play screen
//
// The box with the targets stays 2 s and drops away in 0.3 s; the banner
// then removes itself, and on level 19 the thief is introduced.

#include "engine/core/layer.h"

class InterFaceTarget : public engine::LayerColor {
 public:
  static constexpr float kShowSeconds = 3.0f;
  static constexpr float kBoxHeight = 400.f;
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kStaySeconds = 2.0f;
  static constexpr float kDropSeconds = 0.3f;
  static constexpr int kDemoZ = 1000;

  // The prop demonstration of a level reached for the first time.
  struct PropDemo {
    int level;
    int demoId;
    float seconds;
  };
  static const PropDemo kPropDemos[7];
  // The demonstration for `level` played for the first time ("maxlevel"
  // equals it), or null.
  static const PropDemo* demoFor(int level);

  static InterFaceTarget* create();
  bool init() override;

  // Builds and runs the box with the level number and the targets.
  void addTarget();
  // The thief's introduction on level 19.
  void addanimation();

  // The box while it is shown, else null.
  engine::Node* box() const { return box_; }

 protected:
  InterFaceTarget() = default;

 private:
  void showPropDemo(const PropDemo& demo);
  void addTargets(engine::Node* panel);
  void finish();
  engine::Node* box_ = nullptr;
};
