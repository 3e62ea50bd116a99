/*
 * Delivers touches and keys to registered listeners: negative fixed priorities first, then
 * listeners on scene nodes with the last drawn first, then positive priorities. Each inject method
 * informs the observer and then dispatches over a snapshot from ordered(), so call-backs may add
 * and remove listeners. Additions made meanwhile wait in pendingAdds_ and removals only clear
 * registered_, until endDispatch applies both once depth_ is back at 0. A touch's state lives
 * under its id from began to ended or cancelled, and later phases go by what was claimed at the
 * start.
 */
#include "engine/core/event_dispatcher.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace engine {

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::add(EventListener* listener) {
  listener->registered_ = true;
  listener->order_ = nextOrder_++;
  if (depth_ > 0) {
    // Kept out of listeners_ during a dispatch, so a new listener does not hear the event in
    // progress, not even in the all-at-once round, whose list is built after the one-by-one
    // call-backs.
    pendingAdds_.emplace_back(listener);
  } else {
    listeners_.emplace_back(listener);
  }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (!listener || !node || listener->registered_) {
    log::error("addEventListener: null listener or node, or listener already added");
    return;
  }
  listener->node_ = node;
  listener->fixedPriority_ = 0;
  // On a node that is not running the listener starts silent, until resumeEventListenersForTarget
  // is called for that node.
  listener->paused_ = !node->isRunning();
  ++node->sceneListeners_;
  add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  // 0 is refused because that place, between negative and positive priorities, belongs to the
  // scene nodes' listeners.
  if (!listener || listener->registered_ || priority == 0) {
    log::error("addEventListener: null listener, listener already added, or fixed priority 0");
    return;
  }
  listener->node_ = nullptr;
  listener->fixedPriority_ = priority;
  listener->paused_ = false;
  add(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (!listener || !listener->registered_) return;
  // Takes effect at once: hears() now answers false, even for a listener already in a running
  // dispatch's snapshot. The entry itself stays in the list until endDispatch.
  listener->registered_ = false;
  if (listener->node_) --listener->node_->sceneListeners_;
  listener->node_ = nullptr;
  if (listener->type_ == EventListener::Type::TouchOneByOne) {
    static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
  }
  needsCompact_ = true;
  if (depth_ == 0) endDispatch();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
  if (!node || node->sceneListeners_ == 0) return;
  for (auto* list : {&listeners_, &pendingAdds_}) {
    // Collected first, since removeEventListener outside a dispatch compacts listeners_ and would
    // break a loop over it.
    std::vector<EventListener*> found;
    for (auto& l : *list) {
      if (l->registered_ && l->node_ == node) found.push_back(l.get());
    }
    for (EventListener* l : found) removeEventListener(l);
  }
}

void EventDispatcher::removeAllEventListeners() {
  for (auto* list : {&listeners_, &pendingAdds_}) {
    std::vector<EventListener*> all;
    for (auto& l : *list) all.push_back(l.get());
    for (EventListener* l : all) removeEventListener(l);
  }
  // During a dispatch, dispatchTouch still uses these maps and erases its own entry at the end of
  // the touch.
  if (depth_ == 0) {
    touches_.clear();
    swallowed_.clear();
    takers_.clear();
  }
}

void EventDispatcher::pauseEventListenersForTarget(const Node* node) {
  if (!node || node->sceneListeners_ == 0) return;
  for (auto* list : {&listeners_, &pendingAdds_}) {
    for (auto& l : *list) {
      if (l->node_ == node) l->paused_ = true;
    }
  }
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node) {
  if (!node || node->sceneListeners_ == 0) return;
  for (auto* list : {&listeners_, &pendingAdds_}) {
    for (auto& l : *list) {
      if (l->node_ == node) l->paused_ = false;
    }
  }
}

std::size_t EventDispatcher::listenerCount() const {
  std::size_t n = 0;
  for (const auto* list : {&listeners_, &pendingAdds_}) {
    for (const auto& l : *list) n += l->registered_ ? 1 : 0;
  }
  return n;
}

// Asked just before each call-back rather than once for the list, because an earlier call-back may
// have removed, disabled or paused the listener, or stopped its node.
bool EventDispatcher::hears(const EventListener* l) const {
  if (!l->registered_ || !l->enabled_ || l->paused_) return false;
  return !l->node_ || l->node_->isRunning();
}

namespace {
// Appends where a node is drawn (the order Node::visit draws in: negative z
// children, the node, then the others), as a key that compares in drawing
// order: from the scene down, twice the index of each child on the way, then
// for the node itself 2f - 1, f being its children drawn before it. Appends
// nothing and answers false when the node is not in `scene`. Only the
// listeners' nodes are looked at, not the whole tree.
bool appendDrawKey(const Node* node, const Scene* scene, std::vector<int>& keys) {
  const std::size_t start = keys.size();
  const auto& own = node->getChildren();
  int before = 0;
  while (before < int(own.size()) && own[before]->getLocalZOrder() < 0) ++before;
  // With one negative child out of three, the node gets 1, between its children's 0, 2 and 4. With
  // none it gets -1, before child 0. Counting stops at the first child with a z of 0 or more, so
  // the list must be in z order.
  keys.push_back(2 * before - 1);
  for (const Node* n = node; n != scene; n = n->getParent()) {
    const Node* parent = n->getParent();
    if (!parent) {
      keys.resize(start);
      return false;
    }
    const auto& kids = parent->getChildren();
    const int index = int(std::find(kids.begin(), kids.end(), n) - kids.begin());
    keys.push_back(2 * index);
  }
  std::reverse(keys.begin() + std::ptrdiff_t(start), keys.end());
  return true;
}

// Compares two draw keys in drawing order: negative when `a` is drawn first.
// A key that is the start of the other (an ancestor's place) comes first.
int compareDrawKeys(const int* a, std::size_t aSize, const int* b, std::size_t bSize) {
  const std::size_t n = std::min(aSize, bSize);
  for (std::size_t i = 0; i < n; ++i) {
    // A parent with key {2, 1} and its negative child with {2, 0, -1} differ at the second place,
    // where 0 puts the child first.
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return aSize == bSize ? 0 : (aSize < bSize ? -1 : 1);
}
}  // namespace

std::vector<EventListener*> EventDispatcher::ordered(EventListener::Type type, const int* claimedTouch) {
  std::vector<EventListener*> before, graph, after;
  for (auto& l : listeners_) {
    if (!l->registered_ || l->type_ != type) continue;
    // Given only with TouchOneByOne, which the cast relies on. It narrows the list to the
    // listeners holding this touch.
    if (claimedTouch) {
      const auto& claimed = static_cast<const EventListenerTouchOneByOne*>(l.get())->claimed_;
      if (std::find(claimed.begin(), claimed.end(), *claimedTouch) == claimed.end()) continue;
    }
    if (l->node_) {
      graph.push_back(l.get());
    } else if (l->fixedPriority_ < 0) {
      before.push_back(l.get());
    } else {
      after.push_back(l.get());
    }
  }
  auto byPriority = [](const EventListener* a, const EventListener* b) {
    return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_ : a->order_ < b->order_;
  };
  std::sort(before.begin(), before.end(), byPriority);
  std::sort(after.begin(), after.end(), byPriority);
  if (!graph.empty()) {
    // Each listener's key is worked out once, into one buffer, before the sort.
    const Scene* scene = Director::getInstance()->getRunningScene();
    drawKeys_.clear();
    placed_.clear();
    for (EventListener* l : graph) {
      // Ranges are kept as offsets because drawKeys_ may move its storage while it grows; the
      // pointer is taken once it is complete.
      const std::size_t start = drawKeys_.size();
      // Nodes outside the running scene do not hear.
      if (scene && appendDrawKey(l->node_, scene, drawKeys_)) placed_.push_back({l, start, drawKeys_.size()});
    }
    // Drawn last, hears first; the same place goes by the order added. Every
    // listener's order differs, so the order is total and need not be stable.
    const int* keys = drawKeys_.data();
    std::sort(placed_.begin(), placed_.end(), [keys](const Placed& a, const Placed& b) {
      const int c = compareDrawKeys(keys + a.begin, a.end - a.begin, keys + b.begin, b.end - b.begin);
      return c != 0 ? c > 0 : a.listener->order_ < b.listener->order_;
    });
    // Rebuilt from placed_, which drops listeners whose node is outside the running scene, or all
    // of them when there is no scene.
    graph.clear();
    for (const Placed& p : placed_) graph.push_back(p.listener);
  }
  before.insert(before.end(), graph.begin(), graph.end());
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

void EventDispatcher::endDispatch() {
  if (depth_ > 0) return;
  // Moved in before compacting, so a listener both added and removed during the dispatch is
  // dropped as well.
  if (!pendingAdds_.empty()) {
    for (auto& l : pendingAdds_) listeners_.push_back(std::move(l));
    pendingAdds_.clear();
  }
  if (needsCompact_) {
    needsCompact_ = false;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Ref<EventListener>& l) { return !l->registered_; }),
                     listeners_.end());
  }
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& point) {
  if (phase == TouchPhase::Began) {
    // Only new touches are blocked: one already down still gets its moved, ended and cancelled
    // events.
    if (!touchEnabled_) return;
    // A second began for an id still down first cancels the old touch where it last was, so that
    // its takers can wind up before the new one starts.
    if (touches_.count(id)) dispatchTouch(TouchPhase::Cancelled, id, touches_[id].location);
    takers_.erase(id);
    Touch t;
    t.id = id;
    t.location = t.previousLocation = t.startLocation = point;
    touches_[id] = t;
  } else {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second.previousLocation = it->second.location;
    it->second.location = point;
  }
  Touch touch = touches_[id];  // listeners get a stable copy
  Event event(Event::Type::Touch);
  auto scope = std::make_unique<CallBackScope>();
  ++depth_;

  // Listeners and their nodes stay alive for the whole dispatch.
  std::vector<Ref<EventListener>> oneByOne;
  // After it began, only the listeners that took the touch hear it.
  const int* takenTouch = phase == TouchPhase::Began ? nullptr : &id;
  for (EventListener* l : ordered(EventListener::Type::TouchOneByOne, takenTouch)) oneByOne.emplace_back(l);
  bool swallowed = false;
  if (phase == TouchPhase::Began) {
    for (auto& ref : oneByOne) {
      auto* l = static_cast<EventListenerTouchOneByOne*>(ref.get());
      if (!hears(l) || !l->onTouchBegan) continue;
      Ref<Node> node(l->node_);
      bool claimed = l->onTouchBegan(&touch, &event);
      // The call-back may have removed its own listener, whose claim must then not be recorded.
      if (claimed && l->registered_) {
        l->claimed_.push_back(id);
        // The flag tells a listener without a node from one whose node has since been deleted.
        takers_[id].push_back(Taker{l->node_ == nullptr, WeakRef<Node>(l->node_)});
        if (l->swallow_) {
          swallowed = true;
          break;
        }
      }
      // Stopping without swallowing ends this event only; swallowed_ stays false, so the touch's
      // later phases can still reach the all-at-once listeners.
      if (event.isStopped()) break;
    }
    swallowed_[id] = swallowed;
  } else {
    swallowed = swallowed_[id];
    for (auto& ref : oneByOne) {
      auto* l = static_cast<EventListenerTouchOneByOne*>(ref.get());
      // Looked up again, since an earlier call-back may have removed this listener and cleared its
      // claims.
      auto c = std::find(l->claimed_.begin(), l->claimed_.end(), id);
      if (c == l->claimed_.end()) continue;
      // Dropped before hears() is asked, so a paused listener does not keep the id of a finished
      // touch.
      if (phase != TouchPhase::Moved) l->claimed_.erase(c);
      if (!hears(l)) continue;
      Ref<Node> node(l->node_);
      auto& fn = phase == TouchPhase::Moved   ? l->onTouchMoved
                 : phase == TouchPhase::Ended ? l->onTouchEnded
                                              : l->onTouchCancelled;
      if (fn) fn(&touch, &event);
      if (l->swallow_ || event.isStopped()) break;
    }
  }

  if (!swallowed && !event.isStopped()) {
    std::vector<Ref<EventListener>> allAtOnce;
    for (EventListener* l : ordered(EventListener::Type::TouchAllAtOnce)) allAtOnce.emplace_back(l);
    // One entry even with several fingers down: the event carries just the touch that changed.
    std::vector<Touch*> list{&touch};
    for (auto& ref : allAtOnce) {
      auto* l = static_cast<EventListenerTouchAllAtOnce*>(ref.get());
      if (!hears(l)) continue;
      Ref<Node> node(l->node_);
      auto& fn = phase == TouchPhase::Began   ? l->onTouchesBegan
                 : phase == TouchPhase::Moved ? l->onTouchesMoved
                 : phase == TouchPhase::Ended ? l->onTouchesEnded
                                              : l->onTouchesCancelled;
      if (fn) fn(list, &event);
      if (event.isStopped()) break;
    }
  }

  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
    touches_.erase(id);
    swallowed_.erase(id);
    takers_.erase(id);
  } else if (touches_.count(id)) {
    // A call-back may have ended this touch through a nested dispatch; the test keeps operator[]
    // from creating it anew.
    touches_[id].location = touch.location;
  }
  --depth_;
  endDispatch();
  scope.reset();
  releaseHandedOver();
}

// Keys have no claims. Press and release are separate events, so stopping the press does not keep
// the release from anyone.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
  Event event(Event::Type::Keyboard);
  auto scope = std::make_unique<CallBackScope>();
  ++depth_;
  std::vector<Ref<EventListener>> list;
  for (EventListener* l : ordered(EventListener::Type::Keyboard)) list.emplace_back(l);
  for (auto& ref : list) {
    auto* l = static_cast<EventListenerKeyboard*>(ref.get());
    if (!hears(l)) continue;
    Ref<Node> node(l->node_);
    auto& fn = pressed ? l->onKeyPressed : l->onKeyReleased;
    if (fn) fn(key, &event);
    if (event.isStopped()) break;
  }
  --depth_;
  endDispatch();
  scope.reset();
  releaseHandedOver();
}

// Answers in the order the touch was claimed. A null entry stands for a fixed-priority listener;
// nodes deleted since are left out, and an id that is not down gives an empty list.
std::vector<Node*> EventDispatcher::touchTakers(int id) const {
  std::vector<Node*> out;
  auto it = takers_.find(id);
  if (it == takers_.end()) return out;
  for (const Taker& t : it->second) {
    if (t.fixed)
      out.push_back(nullptr);
    else if (Node* n = t.node.get())
      out.push_back(n);
  }
  return out;
}

namespace {

EventDispatcher::InputRecord touchRecord(TouchPhase phase, int id, const Vec2& p) {
  EventDispatcher::InputRecord r;
  r.phase = phase;
  r.id = id;
  r.point = p;
  return r;
}

EventDispatcher::InputRecord keyRecord(KeyCode key, bool pressed) {
  EventDispatcher::InputRecord r;
  r.isKey = true;
  r.key = key;
  r.pressed = pressed;
  return r;
}

}  // namespace

// The observer goes first, so records keep the order of injection when a call-back injects more
// input, and include touches that dispatchTouch then ignores.
void EventDispatcher::injectTouchBegan(int id, const Vec2& p) {
  if (observer_) observer_(touchRecord(TouchPhase::Began, id, p));
  dispatchTouch(TouchPhase::Began, id, p);
}
void EventDispatcher::injectTouchMoved(int id, const Vec2& p) {
  if (observer_) observer_(touchRecord(TouchPhase::Moved, id, p));
  dispatchTouch(TouchPhase::Moved, id, p);
}
void EventDispatcher::injectTouchEnded(int id, const Vec2& p) {
  if (observer_) observer_(touchRecord(TouchPhase::Ended, id, p));
  dispatchTouch(TouchPhase::Ended, id, p);
}
void EventDispatcher::injectTouchCancelled(int id, const Vec2& p) {
  if (observer_) observer_(touchRecord(TouchPhase::Cancelled, id, p));
  dispatchTouch(TouchPhase::Cancelled, id, p);
}
void EventDispatcher::injectKeyPressed(KeyCode key) {
  if (observer_) observer_(keyRecord(key, true));
  dispatchKey(key, true);
}
void EventDispatcher::injectKeyReleased(KeyCode key) {
  if (observer_) observer_(keyRecord(key, false));
  dispatchKey(key, false);
}
void EventDispatcher::injectBackKey() {
  injectKeyPressed(KeyCode::Back);
  injectKeyReleased(KeyCode::Back);
}

}  // namespace engine
