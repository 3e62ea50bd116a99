// Action: something a node does over virtual time - move, fade, a sequence
// of steps ending in a call-back. The base classes of every action.
//
// Ownership: create() hands the action to the pool (ref.h); Node::runAction
// retains it while it runs (the ActionManager holds it), and composite
// actions hold their parts. An action instance runs on one node at a time;
// use clone() for a second node.
//
// Time: an action is driven on the exact clock (clock.h). The manager calls
// step(elapsed) with the microseconds since the action started. Every
// discrete moment inside an action - its end, each boundary inside a
// sequence or repeat, an instant action - is reported by nextDue(), and the
// manager steps the action exactly to that moment when the clock reaches it.
// Between due moments the action is brought up to date once per frame, at
// the frame end (so interpolated positions are exact at frame ends and at
// the node's own due moments); while nothing draws, a plain tween's
// frame-end step is made only when someone looks at its node
// (onlyTweensBetweenDue, action_manager.h), with the same result.
//
// Stopping: stop() is final for this run. It is called when the action
// ends, is stopped (stopAction, stopActionByTag, stopAllActions) or its node
// is removed with cleanup or destroyed. After stop() getTarget() is null and
// nothing of the action fires again, even in the middle of a step.
//
//   Action* a = node->runAction(Sequence::create(MoveTo::create(0.24f, p), CallFunc::create(f)));
//   a->setTag(5);
//   node->stopActionByTag(5);
#pragma once

#include <cstdint>

#include "engine/core/clock.h"
#include "engine/core/ref.h"

namespace engine {

class Node;

class Action : public RefCounted {
 public:
  static constexpr int kInvalidTag = -1;

  // Binds the action to its node and captures start values (a MoveBy reads
  // the node's position here). Called by the manager or a composite parent.
  virtual void startWithTarget(Node* target) { target_ = target; }
  // Ends this run. Subclasses call the base version.
  virtual void stop() { target_ = nullptr; }
  // Brings the action to `elapsed` us after its start. Calls come with
  // non-decreasing elapsed values, never past nextDue() (the manager steps
  // to each due moment first).
  virtual void step(Micros elapsed) = 0;
  // The next moment (us since start) at which step() does something
  // discrete not yet done: the end, a boundary, an instant action. kNever
  // when nothing is pending (a finished action, or a repeat-for-ever of an
  // instant action, which runs once per frame end instead).
  virtual Micros nextDue() const = 0;
  // The elapsed time (us since start) before which a step between due
  // moments changes nothing anyone can see or read: no node property, no
  // state but the action's own clock. The manager skips frame-end steps
  // before it (a wait, a frame animation between two of its frames). 0,
  // the default, asks for a step at every frame end. Never later than the
  // next change; earlier only costs a step.
  virtual Micros quietUntil() const { return 0; }
  // True when every step between the action's due moments only writes
  // its own target's plain properties (position, scale, rotation,
  // opacity, colour, a sprite's frame and size), with values that follow from the elapsed time and
  // what the action read at its start and at its due moments: it calls
  // nothing, reads nothing and touches no other node. While nobody draws,
  // the manager skips such steps at frame ends and makes them up as soon
  // as anyone looks at the node (action_manager.h). Each class opts in
  // with its kind (setKind); the default, false, is always right.
  bool onlyTweensBetweenDue() const { return (kind_ & kTweensBetweenDue) != 0; }
  // True when every step of the action, its due moments included, only
  // tweens its own node: a plain tween, a wait, or a composite of them (no
  // instant part anywhere). Its start reads, and its steps and stop write,
  // nothing but the node's plain properties. It implies
  // onlyTweensBetweenDue. The default, false, is always right.
  bool tweensOnly() const { return (kind_ & kTweensOnly) != 0; }
  // The next due moment (us since start, as nextDue) whose step does more
  // than end and start parts that only tween (tweensOnly): it runs an
  // instant part, reaches a part that does more, or ends the action. The
  // due moments before it change nothing but the node's plain properties,
  // so while nobody draws the manager may let them pass and make them with
  // the node's next look or step (action_manager.h). Never earlier than
  // nextDue(); nextDue(), the default, is always right.
  virtual Micros nextActingDue() const { return nextDue(); }
  // True for an action whose next due moment can move while it runs
  // (a Speed whose rate is changed), so the manager asks again after
  // every step. Asked once, when the action starts.
  virtual bool nextDueCanMove() const { return false; }
  // True for an action that happens at one moment (ActionInstant).
  bool isInstant() const { return (kind_ & kInstant) != 0; }
  virtual bool isDone() const = 0;
  // A fresh copy, not running. Composite actions copy their parts.
  virtual Action* clone() const = 0;

  Node* getTarget() const { return target_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }

  // Used by the manager: true between runAction and removal.
  bool isScheduled() const { return scheduled_; }

 protected:
  // The three answers above, fixed when the action is made: a class (or a
  // composite, from its parts) sets them once, so that asking costs no call.
  enum Kind : std::uint8_t {
    kTweensBetweenDue = 1,
    kTweensOnly = 2,  // always with kTweensBetweenDue
    kInstant = 4,
  };
  static constexpr std::uint8_t kTween = kTweensBetweenDue | kTweensOnly;
  Action() = default;
  void setKind(std::uint8_t kind) { kind_ = kind; }
  // The kind of a composite whose parts all step between due moments as
  // tweens do (`between`) and, beyond that, all only tween (`only`).
  static std::uint8_t kindOfParts(bool between, bool only) {
    return static_cast<std::uint8_t>((between ? kTweensBetweenDue : 0) | (between && only ? kTweensOnly : 0));
  }
  Node* target_ = nullptr;

 private:
  friend class ActionManager;
  int tag_ = kInvalidTag;
  bool scheduled_ = false;
  std::uint8_t kind_ = 0;
  std::uint32_t slot_ = 0;  // the manager's slot while scheduled
};

// An action with a known duration (exact microseconds).
class FiniteTimeAction : public Action {
 public:
  Micros getDurationMicros() const { return duration_; }
  float getDuration() const { return static_cast<float>(microsToSeconds(duration_)); }
  // A copy that does the opposite where that is defined (MoveBy by the
  // opposite offset, a sequence backwards). Actions without a reverse
  // return a clone.
  virtual FiniteTimeAction* reverse() const;
  FiniteTimeAction* clone() const override = 0;

 protected:
  explicit FiniteTimeAction(Micros duration) : duration_(duration < 0 ? 0 : duration) {}
  Micros duration_;
};

// An action that interpolates over its duration: update(progress) with
// progress 0 at the start and 1 at the end. Eases map progress through a
// curve and may pass values outside [0, 1] (back, elastic overshoot).
// Duration 0 jumps straight to update(1) at its first step.
class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
  }
  void step(Micros elapsed) override;
  Micros nextDue() const override { return done_ ? kNever : duration_; }
  bool isDone() const override { return done_; }
  virtual void update(float progress) = 0;
  Micros getElapsedMicros() const { return elapsed_; }
  // True when update(progress) depends on the updates before it (a
  // composite never goes back in its own time), so that leaving some out
  // could change what a later one does.
  virtual bool updateFollowsEarlierOnes() const { return false; }
  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override;

 protected:
  explicit ActionInterval(Micros duration, std::uint8_t kind = 0) : FiniteTimeAction(duration) { setKind(kind); }
  // Progress of `elapsed` (1 for a zero duration).
  float progressAt(Micros elapsed) const {
    if (duration_ <= 0 || elapsed >= duration_) return 1.f;
    if (elapsed <= 0) return 0.f;
    return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(duration_));
  }
  // The elapsed time a progress stands for, clamped to [0, duration]
  // (composites under an ease).
  Micros elapsedAtProgress(float progress) const;
  Micros elapsed_ = 0;
  bool done_ = false;
};

// An action that happens at one moment: execute() runs once at the first
// step.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override {
    Action::startWithTarget(target);
    done_ = false;
  }
  void step(Micros elapsed) override;
  Micros nextDue() const override { return done_ ? kNever : 0; }
  bool isDone() const override { return done_; }
  virtual void execute() = 0;
  ActionInstant* clone() const override = 0;

 protected:
  ActionInstant() : FiniteTimeAction(0) { setKind(kInstant); }
  bool done_ = false;
};

}  // namespace engine
