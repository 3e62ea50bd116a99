/*
 * Shows part of a larger inner node and moves that node under the player's finger. Touches come
 * from the view's own listener or, through interceptTouch, from a widget inside; both end in
 * handle(), which follows one touch, tells a drag from a tap and measures the speed. A quick
 * release leaves velocity_ and gliding_ for update() to carry on with. Drags, glides and size
 * changes move inner_ through moveBy(), which keeps it between minOffset() and 0; the percentage
 * jumps work from the same limits.
 */
#include "engine/ui/scroll_view.h"
#include "engine/ui/make.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"

namespace engine::ui {

namespace {
constexpr float kGlideStop = 20.f;     // points per second below which a glide ends
constexpr float kGlideDecay = 4.f;     // velocity falls by e every quarter second
constexpr float kGlideStart = 50.f;    // slower releases do not glide
constexpr Micros kStaleMove = 100000;  // a finger still this long before release has stopped
}  // namespace

ScrollView* ScrollView::create() { return finishCreate(new ScrollView()); }

bool ScrollView::init() {
  if (!Widget::init()) return false;
  setAnchorPoint({0, 0});
  inner_ = Node::create();
  inner_->setAnchorPoint({0, 0});
  // Node:: is needed here: the view's own addChild forwards to inner_ and would add the node to
  // itself.
  Node::addChild(inner_);
  setTouchEnabled(true);
  scheduleUpdate();
  return true;
}

// Content hangs under inner_, so moving that one node scrolls all of it. removeAllChildren empties
// inner_ but leaves it in place.
void ScrollView::addChild(Node* child) { inner_->addChild(child); }
void ScrollView::addChild(Node* child, int z) { inner_->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { inner_->addChild(child, z, tag); }
void ScrollView::addChild(Node* child, int z, const std::string& name) { inner_->addChild(child, z, name); }
Node* ScrollView::getChildByTag(int tag) const { return inner_->getChildByTag(tag); }
Node* ScrollView::getChildByName(const std::string& name) const { return inner_->getChildByName(name); }
const std::vector<Node*>& ScrollView::getChildren() const { return inner_->getChildren(); }
void ScrollView::removeChild(Node* child, bool cleanup) { inner_->removeChild(child, cleanup); }
void ScrollView::removeAllChildren() { inner_->removeAllChildren(); }

Vec2 ScrollView::minOffset() const {
  const Size& view = getContentSize();
  const Size& in = inner_->getContentSize();
  // A view 300 high over a container 1000 high gives -700. The cap at 0 keeps the lower bound from
  // passing the upper one in moveBy's clamp when the container is no larger than the view.
  return Vec2(std::min(0.f, view.width - in.width), std::min(0.f, view.height - in.height));
}

void ScrollView::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  // init makes inner_ only after Widget::init, so a size set before that has nothing to fit.
  if (!inner_) return;
  const Size& in = inner_->getContentSize();
  setInnerContainerSize(in);
}

void ScrollView::setInnerContainerSize(const Size& size) {
  const Size& view = getContentSize();
  Size fitted(std::max(size.width, view.width), std::max(size.height, view.height));
  float top = inner_->getPositionY() + inner_->getContentSize().height;
  inner_->setContentSize(fitted);
  // y grows upwards, so holding the top edge still means moving the bottom one. A container 1000
  // high at -700 has its top at 300; grown to 1200 it goes to -900.
  inner_->setPositionY(top - fitted.height);
  moveBy(Vec2());  // back inside the range
}

void ScrollView::moveBy(Vec2 delta) {
  if (direction_ == Direction::Vertical) delta.x = 0;
  if (direction_ == Direction::Horizontal) delta.y = 0;
  Vec2 lo = minOffset();
  Vec2 p = inner_->getPosition() + delta;
  p.x = std::clamp(p.x, lo.x, 0.f);
  p.y = std::clamp(p.y, lo.y, 0.f);
  inner_->setPosition(p);
}

void ScrollView::jumpToPercentVertical(float percent) {
  percent = std::clamp(percent, 0.f, 100.f);
  gliding_ = false;
  // The low end shows the top, so the scale runs backwards: with a low end of -700, 25 percent
  // gives -700 * 0.75 = -525.
  inner_->setPositionY(minOffset().y * (1 - percent / 100.f));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
  percent = std::clamp(percent, 0.f, 100.f);
  gliding_ = false;
  inner_->setPositionX(minOffset().x * percent / 100.f);
}

float ScrollView::getScrolledPercentVertical() const {
  float lo = minOffset().y;
  // With nothing to scroll the low end is 0 and cannot be divided by.
  return lo < 0 ? (1 - inner_->getPositionY() / lo) * 100.f : 0.f;
}

float ScrollView::getScrolledPercentHorizontal() const {
  float lo = minOffset().x;
  return lo < 0 ? inner_->getPositionX() / lo * 100.f : 0.f;
}

void ScrollView::setInertiaScrollEnabled(bool on) {
  inertia_ = on;
  if (!on) gliding_ = false;
}

bool ScrollView::clipContains(const Vec2& world) const {
  if (!clip_) return true;
  return getNodeToWorldTransform().apply(Rect(Vec2(), getContentSize())).containsPoint(world);
}

void ScrollView::visit(RenderQueue& queue, const AffineTransform& parent, const DrawState& parentState) {
  if (!clip_ || !isVisible()) {
    Widget::visit(queue, parent, parentState);
    return;
  }
  queue.pushClip((parent * getNodeToParentTransform()).apply(Rect(Vec2(), getContentSize())));
  Widget::visit(queue, parent, parentState);
  queue.popClip();
}

void ScrollView::update(float dt) {
  if (!gliding_) return;
  Vec2 before = inner_->getPosition();
  moveBy(velocity_ * dt);
  // Exponential decay slows the glide alike at any frame rate. From 1000 points per second it
  // reaches 20 after ln(50) / 4, about 0.98 s.
  float keep = std::exp(-kGlideDecay * dt);
  velocity_ = velocity_ * keep;
  // An unchanged position means the glide has met the end of the range or pushes only along a
  // locked axis.
  if (velocity_.length() < kGlideStop || inner_->getPosition() == before) gliding_ = false;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
  if (!isTouchEnabled() || !isEnabled() || !isRunning() || !isShownOnScreen()) return false;
  const Vec2& p = touch->getLocation();
  if (!hitTest(p) || !visibleThroughClippers(this, p)) return false;
  handle(TouchPhase::Began, touch, nullptr);
  return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) { handle(TouchPhase::Moved, touch, nullptr); }
void ScrollView::onTouchEnded(Touch* touch, Event*) { handle(TouchPhase::Ended, touch, nullptr); }
void ScrollView::onTouchCancelled(Touch* touch, Event*) { handle(TouchPhase::Cancelled, touch, nullptr); }

void ScrollView::interceptTouch(TouchPhase phase, Node* holder, Touch* touch) {
  if (!isTouchEnabled() || !isEnabled()) return;
  handle(phase, touch, holder);
}

// One touch at a time; the same touch may arrive twice (from this view's own
// listener and from a widget inside that did not swallow it).
void ScrollView::handle(TouchPhase phase, Touch* touch, Node* sender) {
  const Vec2& p = touch->getLocation();
  Micros now = Director::getInstance()->nowMicros();
  switch (phase) {
    case TouchPhase::Began:
      if (tracking_ && touch->getId() == touchId_) {
        // The followed touch has arrived a second time: only its holder is news, so the start
        // point and speed stay. A touch with another id goes on below and takes over.
        if (sender) heldByWeak_ = sender;
        return;
      }
      tracking_ = true;
      touchId_ = touch->getId();
      dragging_ = gliding_ = false;
      start_ = last_ = p;
      velocity_ = Vec2();
      lastMoveMicros_ = now;
      heldByWeak_ = sender;
      return;
    case TouchPhase::Moved: {
      // The second delivery of one move has p equal to last_, so the distance is not added twice.
      if (!tracking_ || touch->getId() != touchId_ || p == last_) return;
      Vec2 delta = p - last_;
      if (!dragging_) {
        Vec2 moved = p - start_;
        float along = direction_ == Direction::Vertical     ? std::fabs(moved.y)
                      : direction_ == Direction::Horizontal ? std::fabs(moved.x)
                                                            : moved.length();
        // start_ stays put, so small steps add up: moves to 3, 6 and 9 points pass the threshold
        // on the third, and delta becomes 9, not 3. lastMoveMicros_ also waits, so the first speed
        // covers the whole way since Began.
        if (along <= kDragThreshold) {
          last_ = p;
          return;
        }
        dragging_ = true;
        delta = moved;  // catch up with the finger
        if (auto* holder = dynamic_cast<PressHolder*>(heldByWeak_.get())) holder->cancelPress();
      }
      moveBy(delta);
      // Two moves at one clock reading would divide by zero, so the second only shifts the view.
      // Averaging damps jumps in speed: from 0, two samples of 600 give 300, then 450.
      if (now > lastMoveMicros_) {
        Vec2 v = delta / float(microsToSeconds(now - lastMoveMicros_));
        velocity_ = velocity_ * 0.5f + v * 0.5f;
        lastMoveMicros_ = now;
      }
      last_ = p;
      return;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (!tracking_ || touch->getId() != touchId_) return;
      tracking_ = false;
      heldByWeak_ = nullptr;
      // A cancelled touch does not glide, nor does a finger that rested: a last move 40 ms before
      // release passes, one 100 ms before does not.
      if (dragging_ && inertia_ && phase == TouchPhase::Ended && now - lastMoveMicros_ < kStaleMove &&
          velocity_.length() > kGlideStart)
        gliding_ = true;
      dragging_ = false;
      return;
  }
}

}  // namespace engine::ui
