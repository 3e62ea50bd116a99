#include "engine/core/action_manager.h"

#include <algorithm>
#include <array>

#include "engine/core/action.h"
#include "engine/core/action_compose.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {

// A copy of (part of) a node's slot list with each slot's run, taken before
// running action code over the list. Short lists, the usual case, stay on
// the stack.
class ActionManager::Snapshot {
 public:
  template <class Slots>
  Snapshot(const ActionManager& manager, const Slots& slots, std::size_t from) {
    n_ = slots.size() - std::min(from, slots.size());
    if (n_ > local_.size()) {
      heap_.resize(n_);
      data_ = heap_.data();
    }
    for (std::size_t i = 0; i < n_; ++i) {
      std::uint32_t s = slots[from + i];
      data_[i] = Entry{s, manager.running_[s].order};
    }
  }
  struct Entry {
    std::uint32_t slot;
    std::uint64_t order;
  };
  const Entry* begin() const { return data_; }
  const Entry* end() const { return data_ + n_; }
  bool empty() const { return n_ == 0; }

 private:
  std::array<Entry, 16> local_;
  std::vector<Entry> heap_;
  Entry* data_ = local_.data();
  std::size_t n_ = 0;
};

ActionManager::ActionManager(Clock& clock) : clock_(clock) {}

ActionManager::~ActionManager() = default;

void ActionManager::noteQuiet(std::uint32_t slot) {
  Running& r = running_[slot];
  r.quiet = r.action->quietUntil();
  if (r.owed) return;
  // Quiet beyond now: the next frame end's visit would only take it off
  // the list, so it goes off now (a speed change can move its due moment,
  // so such an action stays on).
  if (!r.dueCanMove && clock_.now() - r.start < r.quiet) {
    leaveQuiet(slot);
    return;
  }
  // Stepped: back on the frame end's list, whatever quiet it kept before.
  setVisited(slot, true);
}

void ActionManager::leaveQuiet(std::uint32_t slot) {
  const Running& r = running_[slot];
  setVisited(slot, false);
  // A quiet lasting to its due moment (a wait, the last frame of an
  // animation) needs no waking: stepping there puts it back on the list.
  Micros wake = r.start + r.quiet;
  if (r.due != kNever && wake >= r.due) return;
  waking_.push_back(Waking{wake, slot, r.order});
  std::push_heap(waking_.begin(), waking_.end(), WakesLater());
}

inline bool ActionManager::owes(const Node* target) { return target->actionRecord_.owed; }

inline bool ActionManager::isPaused(const Node* target) const {
  return target->actionRecord_.pausedRound == pauseRound_;
}

// catchUp, inline: most nodes owe nothing.
inline void ActionManager::lookFirst(const Node* target) {
  if (owes(target)) catchUpOwed(target, kNoSlot);
}

inline void ActionManager::stopDeferring(const Node* target) {
  const auto& slots = target->actionRecord_.slots;
  if (slots.size() != 1 || !running_[slots[0]].deferred || running_[slots[0]].frozen) return;
  arm(slots[0], false, false);
  target->actionRecord_.owed = running_[slots[0]].owed;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    log::error("runAction: null action or node");
    return;
  }
  if (action->scheduled_) {
    log::error("runAction: the action is already running (use clone() for a second node)");
    return;
  }
  lookFirst(target);  // the new action reads its start values
  if (deferring_ != 0) stopDeferring(target);
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(running_.size());
    running_.emplace_back();
    if (visit_.size() * 64 < running_.size()) visit_.push_back(0);
  }
  target->actionRecord_.slots.push_back(slot);
  Running& r = running_[slot];
  r.action = Ref<Action>(action);
  r.target = target;
  r.start = clock_.now();
  r.pausedAt = r.start;
  r.paused = paused || isPaused(target);
  r.live = true;
  r.due = kNever;
  r.quiet = 0;
  ++r.generation;
  r.order = clock_.takeOrder();
  r.dueCanMove = action->nextDueCanMove();
  r.tweens = action->onlyTweensBetweenDue();
  r.owed = false;
  setVisited(slot, true);
  if (!r.tweens) ++target->actionRecord_.others;
  action->scheduled_ = true;
  action->slot_ = slot;
  ++liveCount_;
  action->startWithTarget(target);
  if (!r.paused) arm(slot);
}

void ActionManager::arm(std::uint32_t slot, bool justStepped, bool mayDefer) {
  Running& r = running_[slot];
  ++r.generation;
  endDeferral(r);
  Micros d = r.action->nextDue();
  r.due = d == kNever ? kNever : r.start + d;
  // An action just stepped to now that still reports now as due would be
  // stepped again and again at the same moment; give it the next
  // microsecond instead (a guard: correct actions never ask for it).
  if (justStepped && r.due != kNever && r.due <= clock_.now()) {
    log::warn("action reported no progress at its due moment; stepping on");
    r.due = clock_.now() + 1;
  }
  // The moment must be one the clock can tell has passed: a later time, or
  // now while advancing with a key after the entry being handed over.
  if (mayDefer && unseenFrames_ && skipUnseen_ && r.tweens && r.due != kNever &&
      r.target->actionRecord_.slots.size() == 1 &&
      (r.due > clock_.now() || (clock_.isAdvancing() && r.order > clock_.firingOrder()))) {
    Micros a = r.action->nextActingDue();
    Micros acting = a == kNever ? kNever : r.start + a;
    if (acting != r.due) {
      r.due = acting;
      r.deferred = true;
      ++deferring_;
      r.target->actionRecord_.owed = true;  // a look makes the moments passed
    }
  }
  if (r.due != kNever) clock_.schedule(r.due, r.order, this, slot, r.generation);
}

template <class StillRuns>
bool ActionManager::makePassed(Action& action, Micros start, std::uint64_t order, Micros owedAt,
                               const Clock::Point& point, StillRuns runs) {
  bool stepped = false;
  // The owed frame end's step first: it makes every moment before it too.
  if (owedAt != kNever) {
    action.step(owedAt - start);
    stepped = true;
    if (!runs()) return true;
  }
  for (Micros last = -1;;) {
    Micros d = action.nextDue();
    // (d <= last: an action that reports no progress; a guard, as in arm)
    if (d == kNever || d <= last || !point.hasPassed(start + d, order)) break;
    last = d;
    action.step(d);
    stepped = true;
    if (!runs()) break;
  }
  return stepped;
}

void ActionManager::catchUpDeferred(std::uint32_t slot) {
  Running& r = running_[slot];
  Node* node = r.target;
  const std::uint64_t order = r.order;
  Ref<Action> action = r.action;
  const bool frozen = r.frozen;
  Micros owedStep = kNever;
  if (r.owed) {
    r.owed = false;
    --owing_;
    setVisited(slot, true);
    owedStep = frozen ? r.frozenOwedAt : owedAt(slot);
  }
  const Clock::Point point = frozen ? r.frozenAt : clock_.point();
  if (frozen) {
    // Paused: once made, its moments are queued again when it resumes.
    r.frozen = false;
    endDeferral(r);
  }
  const bool stepped =
      makePassed(*action, r.start, order, owedStep, point, [&] { return stillRuns(slot, order); });
  if (!stillRuns(slot, order)) return;
  if (!frozen) node->actionRecord_.owed = true;  // still deferred
  if (!stepped) return;
  // Its acting moment is still to come, so it is not done; a guard.
  if (action->isDone()) {
    finish(slot, true);
  } else {
    noteQuiet(slot);
  }
}

bool ActionManager::freeze(const Node* target) {
  const auto& slots = target->actionRecord_.slots;
  if (deferring_ == 0 || slots.size() != 1) return false;
  Running& r = running_[slots[0]];
  if (r.frozen) return true;
  if (!r.deferred || r.paused) return false;
  r.frozen = true;
  r.frozenAt = clock_.point();
  r.frozenOwedAt = r.owed ? owedAt(slots[0]) : kNever;
  return true;
}

bool ActionManager::linger(const Node* target) {
  const auto& slots = target->actionRecord_.slots;
  if (deferring_ == 0 || slots.size() != 1) return false;
  const std::uint32_t slot = slots[0];
  Running& r = running_[slot];
  // Someone else holding the action could see it stop late.
  if (!r.deferred || r.action->getReferenceCount() != 1) return false;
  Micros owed = kNever;
  if (r.owed) owed = r.frozen ? r.frozenOwedAt : owedAt(slot);
  lingering_.push_back(Lingering{target, r.action, r.start, r.order, owed, r.frozen ? r.frozenAt : clock_.point()});
  r.frozen = false;
  target->actionRecord_.pausedRound = 0;  // stopping all un-pauses the node
  finish(slot, false);  // the slot is free again now; the stop waits for the steps
  target->actionRecord_.owed = true;  // its next look makes them
  return true;
}

bool ActionManager::endLingering(const Node* target) {
  for (std::size_t i = 0; i < lingering_.size(); ++i) {
    if (lingering_[i].target != target) continue;
    Lingering l = std::move(lingering_[i]);
    lingering_[i] = std::move(lingering_.back());
    lingering_.pop_back();
    // Nobody else holds the action, so nothing can stop it meanwhile.
    makePassed(*l.action, l.start, l.order, l.owedAt, l.passedAt, [] { return true; });
    l.action->stop();
    return true;
  }
  return false;
}

void ActionManager::finish(std::uint32_t slot, bool callStop) {
  Running& r = running_[slot];
  if (!r.live) return;
  r.live = false;
  ++r.generation;
  endDeferral(r);
  r.frozen = false;
  Ref<Action> action = std::move(r.action);
  Node* target = r.target;
  r.target = nullptr;
  if (r.owed) --owing_;
  r.owed = false;
  setVisited(slot, false);
  if (!r.tweens) --target->actionRecord_.others;
  auto& slots = target->actionRecord_.slots;
  auto listed = std::find(slots.begin(), slots.end(), slot);
  if (listed != slots.end()) slots.erase(listed);
  free_.push_back(slot);
  --liveCount_;
  action->scheduled_ = false;
  if (callStop) action->stop();
}

void ActionManager::syncTarget(const Node* target, std::uint32_t except, Micros now) {
  const auto& current = target->actionRecord_.slots;
  if (current.size() < 2) return;
  auto behind = [&](std::uint32_t s) {
    const Running& r = running_[s];
    return s != except && r.live && !r.paused && r.due != kNever && now < r.due;
  };
  // Most often no other action is behind: then nothing is stepped and
  // nothing copied.
  auto first = std::find_if(current.begin(), current.end(), behind);
  if (first == current.end()) return;
  Snapshot runs(*this, current, static_cast<std::size_t>(first - current.begin()));
  for (const Snapshot::Entry& e : runs) {
    if (!stillRuns(e.slot, e.order) || !behind(e.slot)) continue;
    Running& r = running_[e.slot];
    r.action->step(now - r.start);
    if (stillRuns(e.slot, e.order)) noteQuiet(e.slot);
  }
}

void ActionManager::stepTo(std::uint32_t slot, Micros now) {
  Ref<Action> action = running_[slot].action;
  Ref<Node> target(running_[slot].target);
  std::uint32_t generation = running_[slot].generation;
  // What the node's frame ends skipped, then its other actions, so a
  // call-back here sees the node as it is at this moment. Most nodes owe
  // nothing and run one action: both are asked here, without a call.
  if (owes(target.get())) {
    const auto& slots = target->actionRecord_.slots;
    if (slots.size() == 1 && slots[0] == slot) {
      // The usual case: the node's one action owes the step and is about
      // to make its due one, which stands for it (see catchUpOwed).
      target->actionRecord_.owed = false;
      Running& r = running_[slot];
      if (r.owed) {
        r.owed = false;
        --owing_;
        setVisited(slot, true);
      }
      // The moments it let pass are made by this step too.
      endDeferral(r);
    } else {
      catchUpOwed(target.get(), slot);
    }
  }
  if (target->actionRecord_.slots.size() > 1) syncTarget(target.get(), slot, now);
  if (!running_[slot].live || running_[slot].generation != generation) return;
  action->step(now - running_[slot].start);
  // The step may have stopped the action, removed the node, or reused the slot.
  Running& r = running_[slot];
  if (!r.live || r.action != action) return;
  if (action->isDone()) {
    finish(slot, true);
  } else {
    arm(slot, true);
    noteQuiet(slot);
  }
}

void ActionManager::onDue(std::uint32_t slot, std::uint32_t generation, Micros due) {
  if (slot >= running_.size()) return;
  const Running& r = running_[slot];
  if (!r.live || r.paused || r.generation != generation || r.due != due) return;
  stepTo(slot, due);
}

inline void ActionManager::visitAtFrameEnd(std::uint32_t slot, Micros now, bool skip) {
  Running& r = running_[slot];
  if (!r.live || r.paused) return;
  if (r.due != kNever && now >= r.due) return;  // waits for its due moment
  // Nothing to show yet (a wait, a frame animation between frames): off
  // the list until its quiet ends (or it steps, or resumes).
  if (now - r.start < r.quiet) {
    leaveQuiet(slot);
    return;
  }
  Node* node = r.target;
  if (skip && r.tweens && node->actionRecord_.others == 0) {
    // Nobody sees it now: owed until someone looks, the latest frame
    // end's step standing for all the skipped ones.
    r.owed = true;
    ++owing_;
    setVisited(slot, false);
    node->actionRecord_.owed = true;
    return;
  }
  stepAtFrameEnd(slot, now);
}

void ActionManager::stepAtFrameEnd(std::uint32_t slot, Micros now) {
  Ref<Action> action = running_[slot].action;
  Ref<Node> target(running_[slot].target);
  action->step(now - running_[slot].start);
  Running& r = running_[slot];
  if (!r.live || r.action != action) return;
  if (action->isDone()) {
    finish(slot, true);
    return;
  }
  noteQuiet(slot);
  // Between due moments only a speed change can move the next one.
  if (!r.dueCanMove) return;
  Micros d = action->nextDue();
  Micros abs = d == kNever ? kNever : r.start + d;
  if (abs != r.due) arm(slot, true);
}

void ActionManager::updateAll(bool drawn) {
  const bool skip = skipUnseen_ && !drawn;
  unseenFrames_ = skip;
  // Drawn again after frames nobody saw: the owed steps come first (they
  // are all from earlier frame ends).
  if (!skip) catchUpAll();
  Micros now = clock_.now();
  previousFrameEnd_ = lastFrameEnd_;
  lastFrameEnd_ = now;
  // Quiet actions whose quiet ends by now come back on the list.
  while (!waking_.empty() && waking_.front().at <= now) {
    std::pop_heap(waking_.begin(), waking_.end(), WakesLater());
    const Waking w = waking_.back();
    waking_.pop_back();
    if (stillRuns(w.slot, w.order) && !running_[w.slot].owed) setVisited(w.slot, true);
  }
  updating_ = true;
  // In slot order; a slot put back on the list (or started) meanwhile is
  // visited if the walk has not passed it.
  const std::size_t n = running_.size();
  for (std::size_t word = 0; word * 64 < n; ++word) {
    unsigned from = 0;
    while (from < 64) {
      std::uint64_t left = visit_[word] & (~std::uint64_t{0} << from);
      if (!left) break;
      unsigned bit = static_cast<unsigned>(__builtin_ctzll(left));
      auto slot = static_cast<std::uint32_t>(word * 64 + bit);
      if (slot >= n) break;
      cursor_ = slot;
      visitAtFrameEnd(slot, now, skip);
      from = bit + 1;
    }
  }
  updating_ = false;
}

void ActionManager::removeAction(Action* action) {
  if (!action || !action->scheduled_) return;
  std::uint32_t slot = action->slot_;
  if (slot >= running_.size() || !running_[slot].live || running_[slot].action.get() != action) return;
  lookFirst(running_[slot].target);  // the stop follows the steps it would have followed
  if (running_[slot].live && running_[slot].action.get() == action) finish(slot, true);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
  if (!target) return;
  if (owes(target) && linger(target)) return;
  lookFirst(target);
  // Stopping all un-pauses the node too. Done first: a stop hook may let
  // go of the node, so nothing of it is touched after the loop.
  target->actionRecord_.pausedRound = 0;
  Snapshot runs(*this, target->actionRecord_.slots, 0);
  for (const Snapshot::Entry& e : runs) {
    if (stillRuns(e.slot, e.order)) finish(e.slot, true);
  }
  // Actions a stop hook started meanwhile keep running (and stay listed).
}

void ActionManager::forgetTarget(const Node* target) {
  if (!target) return;
  // Until none is left: the node is going, no action may keep it as target.
  while (!target->actionRecord_.slots.empty()) {
    Snapshot runs(*this, target->actionRecord_.slots, 0);
    for (const Snapshot::Entry& e : runs) {
      if (!stillRuns(e.slot, e.order)) continue;
      running_[e.slot].action->target_ = nullptr;
      finish(e.slot, false);
    }
  }
  target->actionRecord_.pausedRound = 0;
  // A removed run's steps are owed to the node (linger).
  const bool mayLinger = target->actionRecord_.owed;
  target->actionRecord_.owed = false;  // nobody can look at it any more
  for (std::size_t i = 0; mayLinger && i < lingering_.size(); ++i) {
    if (lingering_[i].target != target) continue;
    lingering_[i] = std::move(lingering_.back());
    lingering_.pop_back();
    break;
  }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
  if (!target) return;
  lookFirst(target);
  for (std::uint32_t s : target->actionRecord_.slots) {
    if (running_[s].action->getTag() == tag) {
      finish(s, true);
      return;
    }
  }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
  if (!target) return;
  lookFirst(target);
  Snapshot runs(*this, target->actionRecord_.slots, 0);
  for (const Snapshot::Entry& e : runs) {
    if (stillRuns(e.slot, e.order) && running_[e.slot].action->getTag() == tag) finish(e.slot, true);
  }
}

void ActionManager::removeAllActions() {
  catchUpAll();
  for (std::uint32_t slot = 0; slot < running_.size(); ++slot) finish(slot, true);
  waking_.clear();  // of runs that all ended (any started meanwhile is on the list)
  ++pauseRound_;
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  if (!target) return nullptr;
  for (std::uint32_t s : target->actionRecord_.slots) {
    if (running_[s].action->getTag() == tag) return running_[s].action.get();
  }
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  return target ? target->actionRecord_.slots.size() : 0;
}

std::size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
  if (!target) return 0;
  std::size_t n = 0;
  for (std::uint32_t s : target->actionRecord_.slots) n += running_[s].action->getTag() == tag ? 1 : 0;
  return n;
}

std::size_t ActionManager::getNumberOfRunningActions() const { return liveCount_; }

void ActionManager::pauseTarget(const Node* target) {
  if (!target) return;
  // The pause follows the steps it would have followed: made now, or kept
  // with the point they had passed by (a node leaving the scene).
  if (owes(target) && !freeze(target)) catchUpOwed(target, kNoSlot);
  target->actionRecord_.pausedRound = pauseRound_;
  Micros now = clock_.now();
  for (std::uint32_t s : target->actionRecord_.slots) {
    Running& r = running_[s];
    if (r.paused) continue;
    r.paused = true;
    r.pausedAt = now;
    ++r.generation;
    // Its queued moment is stale now; resuming queues the next one.
    if (!r.frozen && endDeferral(r)) target->actionRecord_.owed = r.owed;
  }
}

void ActionManager::resumeTarget(const Node* target) {
  if (!target) return;
  // Moments kept at the pause are made before its time moves on.
  const auto& slots = target->actionRecord_.slots;
  if (deferring_ != 0 && slots.size() == 1 && running_[slots[0]].frozen) lookFirst(target);
  target->actionRecord_.pausedRound = 0;
  Micros now = clock_.now();
  // arm() runs no action code, so the list cannot change under the loop.
  for (std::uint32_t s : target->actionRecord_.slots) {
    Running& r = running_[s];
    if (!r.live || !r.paused) continue;
    r.paused = false;
    r.start += now - r.pausedAt;
    setVisited(s, true);
    arm(s);
  }
}

void ActionManager::catchUp(const Node* target) {
  if (target) lookFirst(target);
}

void ActionManager::catchUpOwed(const Node* target, std::uint32_t dueSlot) {
  target->actionRecord_.owed = false;  // before stepping: the steps write through the node's setters
  // A removed run's node runs nothing else (starting an action looks first).
  if (!lingering_.empty() && target->actionRecord_.slots.empty() && endLingering(target)) return;
  if (deferring_ != 0 && target->actionRecord_.slots.size() == 1 && running_[target->actionRecord_.slots[0]].deferred) {
    catchUpDeferred(target->actionRecord_.slots[0]);
    return;
  }
  // The owed steps in the order the frame ends would have made them:
  // earlier frame ends first, and in slot order within one (updateAll's).
  struct Owed {
    Micros at;
    std::uint32_t slot;
    std::uint64_t order;
  };
  const auto& slots = target->actionRecord_.slots;
  std::array<Owed, 8> local;
  std::vector<Owed> heap;
  Owed* owed = local.data();
  if (slots.size() > local.size()) {
    heap.resize(slots.size());
    owed = heap.data();
  }
  std::size_t n = 0;
  for (std::uint32_t s : slots) {
    if (running_[s].owed) owed[n++] = Owed{owedAt(s), s, running_[s].order};
  }
  // Usually one or two: sorted in place.
  for (std::size_t i = 1; i < n; ++i) {
    const Owed o = owed[i];
    std::size_t j = i;
    for (; j > 0 && (o.at != owed[j - 1].at ? o.at < owed[j - 1].at : o.slot < owed[j - 1].slot); --j) owed[j] = owed[j - 1];
    owed[j] = o;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Owed& o = owed[i];
    if (!stillRuns(o.slot, o.order) || !running_[o.slot].owed) continue;
    Running& r = running_[o.slot];
    r.owed = false;
    --owing_;
    setVisited(o.slot, true);
    // The action about to step to its due moment needs no owed step first:
    // that step writes all the owed one would have (between due moments a
    // tween writes the same properties at every step, from its start values
    // and the time alone), and nothing looks in between.
    if (o.slot == dueSlot) continue;
    Ref<Action> action = r.action;
    action->step(o.at - r.start);
    if (!stillRuns(o.slot, o.order)) continue;
    // Owed steps come before the action's next due moment, so it is not
    // done; a guard all the same.
    if (action->isDone()) {
      finish(o.slot, true);
    } else {
      noteQuiet(o.slot);
    }
  }
}

bool ActionManager::owesSteps(const Node* target) const { return target && target->actionRecord_.owed; }

void ActionManager::catchUpAll() {
  while (!lingering_.empty()) catchUpOwed(lingering_.back().target, kNoSlot);
  if (owing_ == 0 && deferring_ == 0) return;
  for (std::uint32_t slot = 0; slot < running_.size(); ++slot) {
    const Running& r = running_[slot];
    if (!r.live || !(r.owed || r.deferred)) continue;
    Node* target = r.target;
    lookFirst(target);
    if (deferring_ != 0) stopDeferring(target);
  }
}

void ActionManager::setSkipUnseenSteps(bool on) {
  if (!on) catchUpAll();
  skipUnseen_ = on;
}

bool ActionManager::isTargetPaused(const Node* target) const { return target && isPaused(target); }

}  // namespace engine
