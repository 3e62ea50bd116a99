#pragma once
// LevelSprite: one level's button on the level map - the stone (locked or
// open), the level number and the stars earned on it. An open button opens
// the level start dialog when tapped; a touch that moves more than 5 points
// in one step is the player scrolling the map and opens nothing.
//
// The node's origin is the button's centre. It is a widget (so the driver's
// `press level_N` reaches it) that never swallows its touches: the scroll
// view underneath sees the same touch and scrolls.
//
//   auto* button = LevelSprite::createLevel(6);   // level 7, locked
//   button->setLevelOpen();
//   button->setStar(false);

#include "engine/ui/widget.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class LevelSprite : public engine::ui::Widget {
 public:
  static constexpr int kButtonTag = 101;
  static constexpr float kDragStep = 5.f;  // points of vertical movement in one step that make a drag

  // A locked button for level index `index` (level index + 1), 0..119.
  static LevelSprite* createLevel(int index);
  bool init() override;

  void setLevelOpen();
  // Shows the stars saved for the level (the argument is not used).
  void setStar(bool flag);

  bool hitTest(const engine::Vec2& world) const override;

  int levelIndex = 0;
  engine::Sprite* button = nullptr;  // a child, tag 101
  engine::Sprite* stars[3] = {nullptr, nullptr, nullptr};
  bool dragged = false;

 protected:
  LevelSprite() = default;

 private:
  void onTouch(engine::ui::Widget::TouchEventType type);
  float lastTouchY_ = 0.f;
};
