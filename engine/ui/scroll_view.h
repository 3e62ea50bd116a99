// ScrollView: a window onto a larger inner container that the player drags
// (the level map). Children added through the scroll view go into the inner
// container and move with it; they keep their own touch listeners, and a
// listener that does not swallow lets the scroll view see the same touch, so a
// tap versus a drag is the listener's own decision. Widgets inside pass their
// touches on as well: once a touch has moved more than kDragThreshold points
// the scroll view takes it over and the widget hears Canceled.
//
// Offsets: the inner container's position is (0, 0) at the bottom-left end;
// vertically it runs from viewHeight - innerHeight (top shown) to 0 (bottom
// shown). Vertical percentage 0 is the top, 100 the bottom; horizontal 0 is
// the left, 100 the right. Dragging never leaves that range.
//
// Inertia: with inertia on, a drag released while moving glides on and slows
// down (it stops within about a second); with it off the view stops where the
// finger leaves it.
//
//   auto* map = engine::ui::findNode<engine::ui::ScrollView>(root, "Map_scroll");
//   map->setInertiaScrollEnabled(false);
//   map->addChild(levelButton);                      // into the inner container
//   map->jumpToPercentVertical(100);                 // the bottom
//   float saved = map->getInnerContainer()->getPositionY();
#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/ui/clipping_node.h"
#include "engine/ui/widget.h"

namespace engine::ui {

class ScrollView : public Widget, public Clipper {
 public:
  enum class Direction { Vertical, Horizontal, Both };
  static constexpr float kDragThreshold = 8.f;

  static ScrollView* create();
  bool init() override;

  void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }

  Node* getInnerContainer() const { return inner_; }
  // At least the view's size; the top stays in view when the height changes.
  void setInnerContainerSize(const Size& size);
  const Size& getInnerContainerSize() const { return inner_->getContentSize(); }
  void setContentSize(const Size& size) override;

  // Children go into the inner container (through a ScrollView pointer).
  void addChild(Node* child);
  void addChild(Node* child, int localZOrder);
  void addChild(Node* child, int localZOrder, int tag);
  void addChild(Node* child, int localZOrder, const std::string& name);
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  const std::vector<Node*>& getChildren() const;
  void removeChild(Node* child, bool cleanup = true);
  void removeAllChildren();

  void jumpToPercentVertical(float percent);
  void jumpToPercentHorizontal(float percent);
  void jumpToTop() { jumpToPercentVertical(0); }
  void jumpToBottom() { jumpToPercentVertical(100); }
  float getScrolledPercentVertical() const;
  float getScrolledPercentHorizontal() const;

  void setInertiaScrollEnabled(bool on);
  bool isInertiaScrollEnabled() const { return inertia_; }
  void setBounceEnabled(bool on) { bounce_ = on; }  // kept for layouts; the view never leaves its range
  bool isBounceEnabled() const { return bounce_; }
  void setClippingEnabled(bool on) { clip_ = on; }
  bool isClippingEnabled() const { return clip_; }
  // Dragging (a touch moved past the threshold) or gliding.
  bool isScrolling() const { return dragging_ || gliding_; }

  // A widget or menu inside reports a touch it holds; `holder` must be a
  // Node that is a PressHolder (widget.cpp, menu.cpp).
  void interceptTouch(TouchPhase phase, Node* holder, Touch* touch);

  bool clipContains(const Vec2& world) const override;
  void visit(RenderQueue& queue, const AffineTransform& parent, const DrawState& parentState) override;
  void update(float dt) override;

 protected:
  ScrollView() = default;
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;

 private:
  void handle(TouchPhase phase, Touch* touch, Node* holder);
  void moveBy(Vec2 delta);
  Vec2 minOffset() const;  // the lowest x and y of the inner container

  Node* inner_ = nullptr;  // a child
  Direction direction_ = Direction::Vertical;
  bool inertia_ = true, bounce_ = false, clip_ = true;
  bool tracking_ = false;  // a touch is being followed
  int touchId_ = -1;
  bool dragging_ = false;
  WeakRef<Node> heldByWeak_;  // the widget or menu that holds the followed touch
  Vec2 start_, last_;
  Vec2 velocity_;  // points per second, from the last moves
  long long lastMoveMicros_ = 0;
  bool gliding_ = false;
};

}  // namespace engine::ui
