// Actions made of actions: Sequence, Spawn, Repeat, RepeatForever, and the
// plain waiting DelayTime and the time-scaling Speed.
//
// Exactness: each boundary inside a composite (one step of a sequence
// ending and the next starting, one round of a repeat) is a due moment on
// the clock, so call-backs inside sequences fire at their exact time
// however long the frame. Zero-duration parts complete in order at the same
// moment. If a part stops the composite (stopAction, its node removed),
// nothing after it runs.
//
//   node->runAction(engine::Sequence::create(
//       engine::DelayTime::create(0.2f),
//       engine::ScaleTo::create(0.2f, 1.2f),
//       engine::CallFunc::create([] { /* next step of the rules */ })));
//   node->runAction(engine::RepeatForever::create(
//       engine::Sequence::create(engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f))));
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/action.h"

namespace engine {

namespace detail {
// The parts of a composite. They are fixed when it is made, and each holds
// one reference to its action. Up to N sit inside the composite (almost
// every sequence and spawn the game makes); more take one heap block of
// the exact size. T is plain data with an `action` member.
template <class T, std::size_t N>
class CompositeParts {
 public:
  CompositeParts() = default;
  CompositeParts(const CompositeParts&) = delete;
  CompositeParts& operator=(const CompositeParts&) = delete;
  ~CompositeParts() {
    // Inline parts are let go from the last, heap ones from the first.
    if (items_ == local_) {
      for (std::size_t i = size_; i-- > 0;) items_[i].action->release();
    } else {
      for (std::size_t i = 0; i < size_; ++i) items_[i].action->release();
      detail::freeBlock(items_, room_ * sizeof(T));
    }
  }
  // Makes room for `count` parts; called once, before the first add.
  void reserve(std::size_t count) {
    if (count > N) {
      items_ = static_cast<T*>(detail::allocateBlock(count * sizeof(T)));
      room_ = static_cast<std::uint32_t>(count);
    }
  }
  // Appends a part, taking a reference to its action.
  T& add(const T& part) {
    T& p = items_[size_++];
    p = part;
    p.action->retain();
    return p;
  }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T* begin() { return items_; }
  T* end() { return items_ + size_; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + size_; }

 private:
  T local_[N];
  T* items_ = local_;
  std::uint32_t size_ = 0;
  std::uint32_t room_ = N;
};
}  // namespace detail

// Runs its parts one after the other. Null parts are skipped, so the
// customary trailing nullptr is accepted: Sequence::create(a, b, nullptr).
// An empty sequence finishes at once.
class Sequence : public ActionInterval {
 public:
  template <class... A>
  static Sequence* create(A... actions) {
    std::array<FiniteTimeAction*, sizeof...(A)> parts{static_cast<FiniteTimeAction*>(actions)...};
    return createFrom(parts.data(), parts.size());
  }
  static Sequence* create(std::nullptr_t) { return createFrom(nullptr, 0); }
  static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createFrom(actions.data(), actions.size());
  }
  static Sequence* createFrom(FiniteTimeAction* const* actions, std::size_t count);

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(Micros elapsed) override;
  Micros nextDue() const override;
  Micros quietUntil() const override;
  Micros nextActingDue() const override;
  bool updateFollowsEarlierOnes() const override { return true; }
  bool isDone() const override { return index_ >= parts_.size(); }
  // Under an ease: progress maps to a time; going backwards is ignored.
  void update(float progress) override;
  Sequence* clone() const override;
  Sequence* reverse() const override;

 private:
  Sequence() : ActionInterval(0) {}
  struct Part {
    FiniteTimeAction* action;
    Micros start;     // since the sequence's start
    bool tweensOnly;  // the part's tweensOnly(), fixed once made
  };
  detail::CompositeParts<Part, 4> parts_;
  std::size_t index_ = 0;
  bool childStarted_ = false;
};

// Runs its parts at the same time; lasts as long as the longest. Null parts
// (a trailing nullptr too) are skipped. Parts step in the order given at
// each moment.
class Spawn : public ActionInterval {
 public:
  template <class... A>
  static Spawn* create(A... actions) {
    std::array<FiniteTimeAction*, sizeof...(A)> parts{static_cast<FiniteTimeAction*>(actions)...};
    return createFrom(parts.data(), parts.size());
  }
  static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createFrom(actions.data(), actions.size());
  }
  static Spawn* createFrom(FiniteTimeAction* const* actions, std::size_t count);

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(Micros elapsed) override;
  Micros nextDue() const override;
  Micros quietUntil() const override;
  Micros nextActingDue() const override;
  bool updateFollowsEarlierOnes() const override { return true; }
  bool isDone() const override;
  void update(float progress) override;
  Spawn* clone() const override;
  Spawn* reverse() const override;

 private:
  Spawn() : ActionInterval(0) {}
  struct Part {
    FiniteTimeAction* action;
  };
  detail::CompositeParts<Part, 4> actions_;
};

// Runs its part `times` times in a row (0 times finishes at once). The part
// restarts from its start values each round (a MoveBy moves again from
// where it ended).
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(Micros elapsed) override;
  Micros nextDue() const override;
  Micros quietUntil() const override;
  Micros nextActingDue() const override;
  bool updateFollowsEarlierOnes() const override { return true; }
  bool isDone() const override { return count_ >= times_; }
  void update(float progress) override;
  Repeat* clone() const override;
  Repeat* reverse() const override;
  unsigned getTimes() const { return times_; }

 private:
  Repeat() : ActionInterval(0) {}
  Ref<FiniteTimeAction> inner_;
  unsigned times_ = 0;
  unsigned count_ = 0;
  bool innerStarted_ = false;
};

// Runs its part again and again until stopped. A part of zero duration runs
// once per frame end (it cannot repeat "at every instant").
class RepeatForever : public Action {
 public:
  static RepeatForever* create(ActionInterval* action);

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(Micros elapsed) override;
  Micros nextDue() const override;
  Micros quietUntil() const override;
  // Rounds of a part that only tweens begin and end unseen: kNever.
  Micros nextActingDue() const override;
  bool isDone() const override { return false; }
  RepeatForever* clone() const override;
  ActionInterval* getInnerAction() const { return inner_.get(); }

 private:
  RepeatForever() = default;
  Ref<ActionInterval> inner_;
  Micros roundStart_ = 0;
  bool innerStarted_ = false;
  bool roundsTweenOnly_ = false;  // a part with a duration that only tweens
};

// Waits.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float seconds);
  void update(float) override {}
  // A wait shows nothing until it ends (its end is a due moment).
  Micros quietUntil() const override { return done_ ? 0 : duration_; }
  DelayTime* clone() const override;
  DelayTime* reverse() const override { return clone(); }

 private:
  explicit DelayTime(Micros d) : ActionInterval(d, kTween) {}
};

// Runs its part faster (speed > 1) or slower; speed 0 holds it still. The
// speed may change while running (setSpeed). Negative speeds count as 0.
class Speed : public Action {
 public:
  static Speed* create(Action* action, float speed);

  void setSpeed(float speed);
  float getSpeed() const { return speed_; }
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(Micros elapsed) override;
  Micros nextDue() const override;
  bool nextDueCanMove() const override { return true; }
  bool isDone() const override { return inner_ && inner_->isDone(); }
  Speed* clone() const override;
  Action* getInnerAction() const { return inner_.get(); }

 private:
  Speed() = default;
  Ref<Action> inner_;
  FiniteTimeAction* finite_ = nullptr;  // inner_, when it has a duration
  float speed_ = 1.f;
  Micros lastOuter_ = 0;
  double innerElapsed_ = 0.0;
};

}  // namespace engine
