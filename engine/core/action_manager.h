// Runs every action of every node on the exact clock. Owned by the
// Director; game code uses Node::runAction and friends.
//
// Holds a reference to each running action (not to the node). An action
// reaches each of its due moments (action.h) exactly when the clock does,
// in (time, scheduling order) with timers; at the frame end every running
// action is brought up to the frame's time. Finished actions are removed
// (and released) at the moment they finish. While an action steps, its node
// and the action itself are kept alive, so a call-back may stop the action
// or remove (even release) the node safely.
//
// Paused targets (nodes that are not running) keep their actions and their
// remaining time; resume continues from there.
//
// Each node keeps the list of its running actions' slots (Node's action
// record), so nothing is looked up per step. Whatever walks that list and
// runs action code on the way (stop hooks, steps) walks a copy, and checks
// each slot still holds the same run: the code may stop, start or reuse
// actions, on this node or others, or remove the node.
//
// Steps nobody sees: while no backend draws (the headless driver, the
// benchmarks), a frame-end step of a plain tween (Action::
// onlyTweensBetweenDue) is skipped when every action on its node is one;
// the action then owes its node that step. Whoever looks at or writes the
// node's position, scale, rotation, opacity or colour - its getters and
// setters, transforms, bounding box, displayed colour, drawing - first
// makes the node's owed steps (catchUp), in the order the frame ends would
// have made them, and so do the manager's own moments on the node: one of
// its actions reaching a due moment, starting, stopping, or the node
// pausing. A tween's step writes values that follow from its elapsed time
// and its start values alone, and the set of properties it writes changes
// only at due moments, so the one owed step leaves the node exactly as
// all the skipped ones would have.
//
// Moments nobody sees: while no backend draws, a due moment of a node's
// only action that just ends and starts parts that only tween (Action::
// nextActingDue) is not queued either; the clock wakes the action at its
// next moment that does more. A look at the node makes the moments that
// have passed by then (Clock::hasPassed), with the owed frame-end step
// first, so it sees what it would have seen; a second action on the
// node, a pause or a drawn frame end queue the action's next due moment
// again. A tween part's start reads only its node's properties, which
// nobody wrote in between without looking, so the late start reads what
// the timely one would have.
//
// Leaving nodes: a node leaving the scene pauses and is then usually
// cleaned up and destroyed with nobody looking. While no backend draws, a
// deferred action on it keeps the moments it let pass by the pause (and
// the frame-end step it owed) with the clock's point then (Clock::Point),
// rather than making them at the pause; removing it frees its slot at once
// but keeps the steps and the stop that follows them for the node's next
// look. The node's destruction drops them: nobody can see them any more.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public DueSink {
 public:
  explicit ActionManager(Clock& clock);
  ~ActionManager() override;

  // Starts `action` on `target` now. A null action or target, or an action
  // that is already running, is refused (error log).
  void addAction(Action* action, Node* target, bool paused);

  // Unknown actions / targets are ignored. Removal is immediate.
  void removeAction(Action* action);
  void removeAllActionsFromTarget(const Node* target);
  void removeActionByTag(int tag, const Node* target);  // first with the tag
  void removeAllActionsByTag(int tag, const Node* target);
  void removeAllActions();
  // For the node's destructor: drops its actions without running their
  // stop hooks (an Animate would otherwise restore a frame on a half
  // destroyed sprite).
  void forgetTarget(const Node* target);

  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  std::size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;
  std::size_t getNumberOfRunningActions() const;

  void pauseTarget(const Node* target);
  void resumeTarget(const Node* target);
  bool isTargetPaused(const Node* target) const;

  // Frame end: brings every running action up to now(), or notes the
  // step as owed (see above) unless `drawn`. Director only.
  void updateAll(bool drawn = false);

  // Makes the steps the node owes (see above); at once when it owes none.
  void catchUp(const Node* target);
  void catchUpAll();
  bool owesSteps(const Node* target) const;
  // Whether frame-end steps nobody sees are skipped while nothing draws
  // (on by default). Turning it off makes every owed step first.
  void setSkipUnseenSteps(bool on);
  bool skipsUnseenSteps() const { return skipUnseen_; }

  void onDue(std::uint32_t slot, std::uint32_t generation, Micros due) override;

 private:
  struct Running {
    Ref<Action> action;
    Node* target = nullptr;
    Micros start = 0;  // clock time of elapsed 0 (moved on by pauses)
    Micros pausedAt = 0;
    Micros due = kNever;  // absolute next due moment queued
    // Elapsed time before which frame-end steps change nothing (action.h,
    // quietUntil), noted after each step, while the action is in the cache.
    Micros quiet = 0;
    std::uint32_t generation = 0;
    std::uint64_t order = 0;  // scheduling order (clock.h); also tells one run from the next in a slot
    bool paused = false;
    bool dueCanMove = false;  // a Speed: setSpeed moves its next due moment
    bool live = false;
    bool tweens = false;  // the action's onlyTweensBetweenDue(), asked at its start
    bool owed = false;    // it owes its node a skipped frame-end step (owedAt)
    // `due` is its next acting moment: the moments before it pass unseen.
    bool deferred = false;
    // Deferred and paused before making the moments it let pass: they are
    // the ones passed at `frozenAt`, after the step it owed then (at
    // `frozenOwedAt`, kNever when it owed none).
    bool frozen = false;
    Clock::Point frozenAt;
    Micros frozenOwedAt = kNever;
  };
  // The steps and the stop a removed run still owes its node (see above).
  struct Lingering {
    const Node* target;
    Ref<Action> action;
    Micros start;
    std::uint64_t order;
    Micros owedAt;  // kNever: no frame-end step owed
    Clock::Point passedAt;
  };
  class Snapshot;

  // Queues the action's next due moment; while nobody draws, its next
  // acting one when `mayDefer` and it is the node's only action.
  void arm(std::uint32_t slot, bool justStepped = false, bool mayDefer = true);
  // Makes the moments a deferred action let pass by now, after the frame-end
  // step it owes; it stays deferred.
  void catchUpDeferred(std::uint32_t slot);
  // Steps `action`, started at `start`, to `owedAt` (unless kNever), then
  // to each of its due moments passed at `point`, while `runs()` says it
  // still runs. Returns whether it stepped.
  template <class StillRuns>
  static bool makePassed(Action& action, Micros start, std::uint64_t order, Micros owedAt,
                         const Clock::Point& point, StillRuns runs);
  // The node's only action is deferred: its pause keeps the moments for
  // later (frozen) and returns true; otherwise false.
  bool freeze(const Node* target);
  // The node's only action is deferred or frozen and nobody else holds it:
  // removes it, keeping its steps and stop for the node's next look, and
  // returns true; otherwise false.
  bool linger(const Node* target);
  // Makes the steps and the stop the node's removed run owes: true when
  // it had one.
  bool endLingering(const Node* target);
  // Queues the next due moment of the node's deferred action again (after
  // a catch-up): the node gets a second action, pauses, or is drawn.
  void stopDeferring(const Node* target);
  // The run's queued moment is its next due again (or none): true when it
  // was deferred.
  bool endDeferral(Running& r) {
    if (!r.deferred) return false;
    r.deferred = false;
    --deferring_;
    return true;
  }
  void finish(std::uint32_t slot, bool callStop);
  void stepTo(std::uint32_t slot, Micros now);
  void syncTarget(const Node* target, std::uint32_t except, Micros now);
  bool isPaused(const Node* target) const;
  // Notes the action's quiet after a step; a quiet reaching past now takes
  // it off the frame end's list at once.
  void noteQuiet(std::uint32_t slot);
  // Off the frame end's list until its quiet ends (a waking entry).
  void leaveQuiet(std::uint32_t slot);
  void visitAtFrameEnd(std::uint32_t slot, Micros now, bool skip);
  void stepAtFrameEnd(std::uint32_t slot, Micros now);  // visitAtFrameEnd's step
  static constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};
  // catchUp, but `dueSlot` (about to step to its due moment) is let off
  // its owed step. The node owes steps (its record says so).
  void catchUpOwed(const Node* target, std::uint32_t dueSlot);
  static bool owes(const Node* target);
  void lookFirst(const Node* target);
  void setVisited(std::uint32_t slot, bool on) {
    std::uint64_t bit = std::uint64_t{1} << (slot % 64);
    if (on) {
      visit_[slot / 64] |= bit;
    } else {
      visit_[slot / 64] &= ~bit;
    }
  }
  // The frame end whose step an owing slot owes: the last one, except
  // during a frame end for the slots it has not reached yet.
  Micros owedAt(std::uint32_t slot) const {
    return updating_ && slot > cursor_ ? previousFrameEnd_ : lastFrameEnd_;
  }
  // True while `slot` still holds the run whose order key is `order`.
  bool stillRuns(std::uint32_t slot, std::uint64_t order) const {
    return running_[slot].live && running_[slot].order == order;
  }

  Clock& clock_;
  std::vector<Running> running_;
  std::vector<std::uint32_t> free_;
  // A node is paused while its record holds the current round; removing
  // every action starts a new round, which un-pauses every node at once.
  std::uint64_t pauseRound_ = 1;
  std::size_t liveCount_ = 0;
  // One bit per slot: the slots the frame end visits. A slot that owes
  // its step is left out (it owes the step of every frame end from then
  // on: nothing else happens to it until someone looks, which puts it
  // back), so a frame end costs nothing for it.
  std::vector<std::uint64_t> visit_;
  // Quiet slots left off the list (at a frame end in their quiet), with
  // the time their quiet ends; a min-heap. Entries of runs that ended or
  // stepped meanwhile only put a slot back early, which is harmless.
  struct Waking {
    Micros at;
    std::uint32_t slot;
    std::uint64_t order;
  };
  // A type rather than a function, so the heap's steps compare inline.
  struct WakesLater {
    bool operator()(const Waking& x, const Waking& y) const { return x.at > y.at; }
  };
  std::vector<Waking> waking_;
  std::vector<Lingering> lingering_;  // a few: their nodes die soon after
  std::size_t owing_ = 0;  // slots owing a step
  std::size_t deferring_ = 0;  // slots whose queued due is a later acting moment
  bool unseenFrames_ = false;  // the last frame end skipped unseen steps
  bool skipUnseen_ = true;
  bool updating_ = false;
  std::uint32_t cursor_ = 0;  // the slot the frame end is at
  Micros lastFrameEnd_ = 0;
  Micros previousFrameEnd_ = 0;
};

}  // namespace engine
