// Widget: the base of the touchable pieces of a layout - buttons, image views,
// panels, texts, loading bars, scroll views.
//
// Touch: a widget that is touch-enabled, enabled and shown (itself and every
// ancestor visible) claims a touch that begins inside its box (content
// rectangle, after every transform, and not cut away by a clipping ancestor)
// and swallows it (nothing below hears it) unless setSwallowTouches(false).
// The call-back then hears, with the widget as sender:
//   Began     the touch went down inside;
//   Moved     every move of that touch (the widget is highlighted while the
//             finger is inside);
//   Ended     the touch was lifted inside the box;
//   Canceled  it was lifted outside, the system cancelled it, or a scroll
//             view took it over for a drag.
// A widget inside a scroll view passes its touches on to it as well, so that
// dragging over a button still scrolls (setPropagateTouchEvents(false) stops that).
//
// States: enabled (reacts at all), touch-enabled ("touchable"), bright (the
// normal look; a button that is not bright or not enabled shows its disabled
// picture), highlighted (the pressed look, while a finger is on it).
//
//   auto* btn = engine::ui::findNode<engine::ui::Button>(root, "btn");
//   btn->addTouchEventListener([](engine::ui::Widget* sender, engine::ui::Widget::TouchEventType t) {
//     if (t == engine::ui::Widget::TouchEventType::Ended) play();
//   });
#pragma once

#include <functional>

#include "engine/core/event_listener.h"
#include "engine/core/node.h"
#include "engine/ui/press_holder.h"

namespace engine::ui {

class ScrollView;

class Widget : public Node, public PressHolder {
 public:
  enum class TouchEventType { Began, Moved, Ended, Canceled };
  using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
  using ClickCallback = std::function<void(Widget* sender)>;

  static Widget* create();
  bool init() override;
  ~Widget() override;

  // One touch call-back (a second call replaces the first); the click
  // call-back runs after it on Ended.
  void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
  void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setBright(bool bright);
  bool isBright() const { return bright_; }
  void setHighlighted(bool highlighted);
  bool isHighlighted() const { return highlighted_; }
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const { return swallow_; }
  void setPropagateTouchEvents(bool propagate) { propagate_ = propagate; }
  bool isPropagateTouchEvents() const { return propagate_; }

  // True when the world point lies in the widget's box.
  virtual bool hitTest(const Vec2& world) const;
  // Shown: this widget and all its ancestors are visible.
  bool isShownOnScreen() const;

  const Vec2& getTouchBeganPosition() const { return touchBegan_; }
  const Vec2& getTouchMovePosition() const { return touchMoved_; }
  const Vec2& getTouchEndPosition() const { return touchEnded_; }

  // Ends the current press as Canceled and ignores the rest of that touch
  // (a scroll view calls this when the touch turns into a drag).
  void cancelPress() override;

  void onEnter() override;

 protected:
  Widget() = default;
  // The look changed (enabled, bright or highlighted); redraw accordingly.
  virtual void onLookChanged() {}

  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);
  void fire(TouchEventType type);

 private:
  void addListener();
  ScrollView* scrollAncestor() const;

  Ref<EventListenerTouchOneByOne> listener_;
  TouchCallback touchCallback_;
  ClickCallback clickCallback_;
  bool touchEnabled_ = false;
  bool enabled_ = true;
  bool bright_ = true;
  bool highlighted_ = false;
  bool swallow_ = true;
  bool propagate_ = true;
  bool claimed_ = false;   // this widget holds a touch
  bool pressing_ = false;  // ... and still reports it (not handed over to a scroll view)
  Vec2 touchBegan_, touchMoved_, touchEnded_;
};

}  // namespace engine::ui
