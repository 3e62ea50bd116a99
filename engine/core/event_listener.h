// Input listeners. Create one, fill in the call-backs you need, and add it
// to the EventDispatcher tied to a node (scene-graph priority) or with a
// fixed priority.
//
// One-by-one touch listener: onTouchBegan returns true to claim the touch;
// only the claiming listener receives that touch's moved / ended /
// cancelled. With swallowTouches, a claimed touch goes to no listener after
// this one (neither one-by-one nor all-at-once). A listener without
// onTouchBegan never claims.
// All-at-once listener: receives every touch no one-by-one listener
// swallowed, in lists per phase.
// Keyboard listener: key presses and releases (the back key).
//
// Listeners are reference counted; the dispatcher holds the ones added.
// Disabled listeners (setEnabled(false)) receive nothing and claim nothing.
//
//   auto* l = engine::EventListenerTouchOneByOne::create();
//   l->setSwallowTouches(true);
//   l->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return hit(t); };
//   l->onTouchEnded = [this](engine::Touch* t, engine::Event*) { tap(t); };
//   getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
#pragma once

#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {

class Node;

class EventListener : public RefCounted {
 public:
  enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard };
  Type getType() const { return type_; }

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // The node for scene-graph priority, null for fixed priority.
  Node* getAssociatedNode() const { return node_; }
  int getFixedPriority() const { return fixedPriority_; }
  // True while added to a dispatcher (and not removed).
  bool isRegistered() const { return registered_; }

 protected:
  explicit EventListener(Type type) : type_(type) {}

 private:
  friend class EventDispatcher;
  Type type_;
  bool enabled_ = true;
  bool registered_ = false;
  bool paused_ = false;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
  std::uint64_t order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

  void setSwallowTouches(bool swallow) { swallow_ = swallow; }
  bool isSwallowTouches() const { return swallow_; }
  // Touch ids this listener has claimed and not yet seen end.
  const std::vector<int>& getClaimedTouches() const { return claimed_; }

 private:
  friend class EventDispatcher;
  EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
  bool swallow_ = false;
  std::vector<int> claimed_;
};

class EventListenerTouchAllAtOnce : public EventListener {
 public:
  static EventListenerTouchAllAtOnce* create();

  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

 private:
  EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* create();

  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;

 private:
  EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace engine
