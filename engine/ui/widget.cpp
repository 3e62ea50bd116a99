/*
 * Turns raw touches into press, highlight and click reports for one widget. addListener routes the
 * dispatcher's touches to the virtual onTouch methods, which pass them to the nearest ScrollView
 * above, if propagate_ is set, before reporting through fire(). Two flags carry a touch: claimed_
 * lasts until it ends, while pressing_ lasts only as long as the widget may still report it. When
 * the scroll view takes over, cancelPress clears pressing_ alone, so later moves still reach the
 * scroll view.
 */
#include "engine/ui/widget.h"

#include <cmath>
#include "engine/ui/make.h"

#include "engine/core/event_dispatcher.h"
#include "engine/ui/clipping_node.h"
#include "engine/ui/scroll_view.h"

namespace engine::ui {

Widget* Widget::create() { return finishCreate(new Widget()); }

bool Widget::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

Widget::~Widget() {
  // The listener's callbacks capture this, so it must not stay registered once the widget is gone.
  if (listener_ && listener_->isRegistered()) getEventDispatcher()->removeEventListener(listener_.get());
}

void Widget::addListener() {
  if (!listener_) {
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
  }
  if (!listener_->isRegistered()) getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::onEnter() {
  Node::onEnter();
  // Removal with cleanup drops the listener; a widget added again listens again.
  if (touchEnabled_) addListener();
}

void Widget::setTouchEnabled(bool enabled) {
  if (enabled == touchEnabled_) return;
  touchEnabled_ = enabled;
  if (enabled) {
    addListener();
  } else {
    if (listener_ && listener_->isRegistered()) getEventDispatcher()->removeEventListener(listener_.get());
    // Both flags go without a report: the touch callback hears no Canceled for a press cut off
    // here.
    pressing_ = claimed_ = false;
    if (highlighted_) setHighlighted(false);
  }
}

void Widget::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!enabled) {
    pressing_ = false;
    // Set directly, not through setHighlighted, so onLookChanged runs once for both changes.
    highlighted_ = false;
  }
  onLookChanged();
}

void Widget::setBright(bool bright) {
  if (bright == bright_) return;
  bright_ = bright;
  onLookChanged();
}

void Widget::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  onLookChanged();
}

void Widget::setSwallowTouches(bool swallow) {
  swallow_ = swallow;
  if (listener_) listener_->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& world) const {
  // A widget scaled to nothing (a button waiting to grow in) covers no point.
  AffineTransform t = getNodeToWorldTransform();
  // The determinant is the area scale: half size on both axes gives 0.25. Near zero the transform
  // has no usable inverse for convertToNodeSpace.
  if (std::fabs(t.a * t.d - t.b * t.c) < 1e-12f) return false;
  Vec2 local = convertToNodeSpace(world);
  return Rect(Vec2(), getContentSize()).containsPoint(local);
}

bool Widget::isShownOnScreen() const {
  // Only visibility flags count, the widget's own and every ancestor's; position plays no part.
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

ScrollView* Widget::scrollAncestor() const {
  // Starts at the parent, so a ScrollView does not find itself, and in nested views the innermost
  // wins.
  for (Node* n = getParent(); n; n = n->getParent())
    if (auto* s = dynamic_cast<ScrollView*>(n)) return s;
  return nullptr;
}

void Widget::fire(TouchEventType type) {
  Ref<Widget> keep(this);  // the call-back may remove this widget
  if (touchCallback_) {
    // Runs a copy, as the callback may replace or clear touchCallback_ while it is running.
    TouchCallback cb = touchCallback_;
    cb(this, type);
  }
  if (type == TouchEventType::Ended && clickCallback_) {
    ClickCallback cb = clickCallback_;
    cb(this);
  }
}

void Widget::cancelPress() {
  if (!pressing_) return;
  // Cleared before fire(), so a callback that cancels again does nothing and the later touch end
  // sends no second report.
  pressing_ = false;
  setHighlighted(false);
  fire(TouchEventType::Canceled);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
  if (!touchEnabled_ || !enabled_ || !isRunning() || !isShownOnScreen()) return false;
  const Vec2& p = touch->getLocation();
  if (!hitTest(p) || !visibleThroughClippers(this, p)) return false;
  Ref<Widget> keep(this);
  claimed_ = pressing_ = true;
  touchBegan_ = touchMoved_ = p;
  setHighlighted(true);
  if (propagate_)
    if (ScrollView* s = scrollAncestor()) s->interceptTouch(TouchPhase::Began, this, touch);
  if (pressing_) fire(TouchEventType::Began);
  return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
  if (!claimed_) return;
  // The scroll view may call cancelPress, whose callback may remove this widget. fire() holds it
  // only until it returns, and pressing_ is still read after that.
  Ref<Widget> keep(this);
  touchMoved_ = touch->getLocation();
  if (propagate_)
    if (ScrollView* s = scrollAncestor()) s->interceptTouch(TouchPhase::Moved, this, touch);
  // The scroll view went first and may just have sent Canceled; no Moved may follow that.
  if (!pressing_) return;
  // Sliding off only drops the highlight; the press goes on, and sliding back lights it again.
  setHighlighted(hitTest(touchMoved_));
  fire(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
  if (!claimed_) return;
  Ref<Widget> keep(this);
  claimed_ = false;
  touchEnded_ = touch->getLocation();
  if (propagate_)
    if (ScrollView* s = scrollAncestor()) s->interceptTouch(TouchPhase::Ended, this, touch);
  if (!pressing_) return;
  pressing_ = false;
  setHighlighted(false);
  // Released inside gives Ended, and with it the click; released outside gives Canceled.
  fire(hitTest(touchEnded_) ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
  if (!claimed_) return;
  Ref<Widget> keep(this);
  claimed_ = false;
  touchEnded_ = touch->getLocation();
  if (propagate_)
    if (ScrollView* s = scrollAncestor()) s->interceptTouch(TouchPhase::Cancelled, this, touch);
  if (!pressing_) return;
  pressing_ = false;
  setHighlighted(false);
  fire(TouchEventType::Canceled);
}

}  // namespace engine::ui
