// Delivers touches and keys to listeners. Owned by the Director.
//
// Order: fixed-priority listeners with priority < 0 (lowest first), then
// scene-graph listeners topmost first - the reverse of drawing order in the
// running scene, so the node drawn last (on top) hears first - then fixed
// priority > 0. Equal fixed priorities keep the order they were added.
//
// A scene-graph listener hears only while its node is running (in the
// running scene, entered) and is paused with it. Removing its node with
// cleanup, or destroying it, removes the listener at once. Visibility is not
// checked here (a hidden button is the widget's concern).
//
// Changes from inside a listener call-back: an added listener joins when
// the current dispatch ends (it does not hear the event being dispatched);
// a removed listener hears nothing more, not even the rest of the current
// event, and leaves the list when the dispatch ends. setEnabled acts at once.
//
// Input arrives through the inject* functions, called by the window backend
// (mouse as touch 0, Escape and Backspace as the back key) and by the
// headless driver. Points are design coordinates, origin bottom-left.
// While the Director is in a scene fade, new touches are ignored (a touch
// already down still gets its moved / ended, so claims end cleanly).
//
//   auto* d = engine::Director::getInstance()->getEventDispatcher();
//   d->injectTouchBegan(0, {400, 640});
//   d->injectTouchEnded(0, {400, 640});
//   d->injectBackKey();
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/event_listener.h"
#include "engine/core/ref.h"

namespace engine {

class Node;

class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();

  // Null listener or node, or a listener already added, is refused (error
  // log). The dispatcher holds the listener.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // priority 0 is reserved for scene-graph listeners: refused.
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  void removeEventListener(EventListener* listener);
  // Every listener tied to the node (not its children).
  void removeEventListenersForTarget(const Node* node);
  void removeAllEventListeners();
  void pauseEventListenersForTarget(const Node* node);
  void resumeEventListenersForTarget(const Node* node);

  // Listeners currently added (pending additions included).
  std::size_t listenerCount() const;

  // Input. A touch id that is already down gets a cancel first on a new
  // began; moved/ended for an id that is not down are ignored.
  void injectTouchBegan(int id, const Vec2& designPoint);
  void injectTouchMoved(int id, const Vec2& designPoint);
  void injectTouchEnded(int id, const Vec2& designPoint);
  void injectTouchCancelled(int id, const Vec2& designPoint);
  void injectKeyPressed(KeyCode key);
  void injectKeyReleased(KeyCode key);
  // Press and release of the back key.
  void injectBackKey();

  // Sees every input as it is injected, before any listener (a recorder of
  // the player's inputs). One observer; null removes it.
  struct InputRecord {
    bool isKey = false;
    TouchPhase phase = TouchPhase::Began;  // touches
    int id = 0;
    Vec2 point;
    KeyCode key = KeyCode::Unknown;  // keys
    bool pressed = false;
  };
  void setInputObserver(std::function<void(const InputRecord&)> observer) { observer_ = std::move(observer); }

  // The nodes whose listeners took touch `id` as it began (claimed it), in
  // the order they heard it; a listener of fixed priority is a null entry,
  // a node destroyed since is left out. Empty when the touch is not down or
  // nothing took it. The headless driver checks with it that a press reached
  // the button it aimed at, exactly as a finger would.
  std::vector<Node*> touchTakers(int id) const;

  // Ignore all touches (the Director sets this during scene transitions).
  void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
  bool isTouchEnabled() const { return touchEnabled_; }
  // True while a listener call-back runs.
  bool isDispatching() const { return depth_ > 0; }

 private:
  void add(EventListener* listener);
  void dispatchTouch(TouchPhase phase, int id, const Vec2& point);
  void dispatchKey(KeyCode key, bool pressed);
  // The listeners of `type` in the order they hear; with `claimedTouch`, only
  // the one-by-one listeners that took that touch.
  std::vector<EventListener*> ordered(EventListener::Type type, const int* claimedTouch = nullptr);
  void endDispatch();
  bool hears(const EventListener* l) const;

  std::vector<Ref<EventListener>> listeners_;
  std::vector<Ref<EventListener>> pendingAdds_;
  std::unordered_map<int, Touch> touches_;
  std::unordered_map<int, bool> swallowed_;
  struct Taker {
    bool fixed = false;  // a listener of fixed priority, not tied to a node
    WeakRef<Node> node;
  };
  std::unordered_map<int, std::vector<Taker>> takers_;
  std::uint64_t nextOrder_ = 0;
  int depth_ = 0;
  bool touchEnabled_ = true;
  bool needsCompact_ = false;
  std::function<void(const InputRecord&)> observer_;
  // Scratch for ordering scene-graph listeners: every draw key end to end,
  // and each listener with where its key lies.
  struct Placed {
    EventListener* listener;
    std::size_t begin, end;
  };
  std::vector<int> drawKeys_;
  std::vector<Placed> placed_;
};

}  // namespace engine
