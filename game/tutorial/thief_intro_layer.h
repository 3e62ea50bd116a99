#pragma once
// The thief's introduction on level 19, over the play screen once the target
// banner has gone: the drive-away panel drops in as the play field's does,
// the thief and her paw stand where the player meets them, a pointer and a
// bubble ("Using items to drive \nthe thief away.") show the lock-paw
// button. The shade takes every other touch. Pressing the button (stable
// name "thief_intro_lockpaw") removes the introduction, shows the play
// field's own thief and paw again and drives the thief away through the
// play field's drive-away button, which on level 19 is free the first time.
//
//   screen->addChild(ThiefIntroLayer::create(), ThiefIntroLayer::kZ);
#include "engine/core/layer.h"

namespace engine {
class Node;
}

class ThiefIntroLayer : public engine::Layer {
 public:
  static constexpr int kZ = 10001;
  static constexpr const char* kButtonName = "thief_intro_lockpaw";
  static ThiefIntroLayer* create();
  bool init() override;

  // The lock-paw button (hidden until the panel is in).
  engine::Node* lockPaw() const { return lockPaw_; }

 private:
  void addPanel();
  void addCharacters();
  void pressed();
  engine::Node* lockPaw_ = nullptr;
  engine::Node* pointer_ = nullptr;
};
