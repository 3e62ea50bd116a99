/*
 * Composites drive their parts by translating time: a step turns the composite's elapsed time into
 * a part's local time, steps the part, then looks at target_, because a call-back in the part may
 * have stopped the whole composite. The due-moment queries translate the other way, from the
 * part's time back to the composite's. How far the steps between due moments may be skipped is
 * worked out from the parts when a composite is made. Its clones and reversals go through the same
 * create functions, so durations, part starts and kinds are computed afresh.
 */
#include "engine/core/action_compose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace engine {

namespace {
// A part of a composite that steps between due moments only as a tween
// does. Instant parts act only at due moments (the boundary where they
// start), so they never step in between. `tweensOnly` is the part's
// tweensOnly(), which implies it.
bool tweensOrActsAtOnce(const FiniteTimeAction& part, bool tweensOnly) {
  return tweensOnly || part.onlyTweensBetweenDue() || part.isInstant();
}
}  // namespace

// ---- Sequence -----------------------------------------------------------

Sequence* Sequence::createFrom(FiniteTimeAction* const* actions, std::size_t count) {
  auto* s = new Sequence();
  s->parts_.reserve(count);
  Micros t = 0;
  // Both begin true, so a sequence without parts counts as a plain tween. A wait followed by an
  // instant part keeps between but clears only.
  bool between = true;
  bool only = true;
  for (std::size_t i = 0; i < count; ++i) {
    FiniteTimeAction* a = actions[i];
    if (!a) continue;
    bool tweens = a->tweensOnly();
    // The part starts where the ones before it end: durations of 200000, 0 and 300000 us give
    // starts 0, 200000 and 200000, and a total of 500000.
    s->parts_.add(Part{a, t, tweens});
    t += a->getDurationMicros();
    between = between && tweensOrActsAtOnce(*a, tweens);
    only = only && tweens;
  }
  s->duration_ = t;
  s->setKind(kindOfParts(between, only));
  s->autorelease();
  return s;
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  index_ = 0;
  childStarted_ = false;
}

void Sequence::stop() {
  // Only the running part needs stopping: step() stopped the earlier ones as they finished, and
  // the later ones have not started.
  if (childStarted_ && index_ < parts_.size()) parts_[index_].action->stop();
  childStarted_ = false;
  ActionInterval::stop();
}

void Sequence::step(Micros elapsed) {
  elapsed_ = elapsed;
  // One call may cross several boundaries. With parts of 200000, 0 and 300000 us, step(200000)
  // ends the first, runs the instant one and starts the third at local time 0, where the loop
  // breaks.
  while (index_ < parts_.size()) {
    const Part& part = parts_[index_];
    FiniteTimeAction* a = part.action;
    if (!childStarted_) {
      childStarted_ = true;
      a->startWithTarget(target_);
    }
    // Capped so that a late step still lands on the part's exact end: a part of 300000 us starting
    // at 200000 gets 300000, not 400000, when elapsed is 600000.
    Micros local = std::min(elapsed - part.start, a->getDurationMicros());
    a->step(local);
    if (!target_) return;  // stopped from inside the step
    if (!a->isDone()) break;
    a->stop();
    childStarted_ = false;
    ++index_;
  }
  // nextDue() reads done_ while isDone() compares index_, so the two must agree. An empty sequence
  // comes here without entering the loop.
  if (index_ >= parts_.size()) done_ = true;
}

Micros Sequence::nextDue() const {
  if (done_) return kNever;
  if (index_ >= parts_.size()) return 0;  // empty: finishes at its first step
  const Part& part = parts_[index_];
  if (!childStarted_) return part.start;
  Micros c = part.action->nextDue();
  // kNever is handed on as it is; with an offset added it would no longer compare equal to kNever.
  return c == kNever ? kNever : part.start + c;
}

// Quiet while the running part is: in the part's time, from the part's start.
Micros Sequence::quietUntil() const {
  if (done_ || index_ >= parts_.size() || !childStarted_) return 0;
  const Part& part = parts_[index_];
  Micros q = part.action->quietUntil();
  return q == 0 ? 0 : part.start + q;
}

// Looks past the boundaries that nextDue() reports but that only tween. For waits of 200000 and
// 300000 us followed by an instant part, nextDue() first gives 200000 and this gives 500000.
Micros Sequence::nextActingDue() const {
  if (done_ || index_ >= parts_.size()) return nextDue();
  std::size_t i = index_;
  if (childStarted_) {
    if (!parts_[i].tweensOnly) {
      Micros c = parts_[i].action->nextActingDue();
      return c == kNever ? kNever : parts_[i].start + c;
    }
    ++i;
  }
  // Parts that only tween end and start unseen; the first that does more
  // acts at its start, and the sequence's own end is a moment of its parent.
  while (i < parts_.size() && parts_[i].tweensOnly) ++i;
  return i < parts_.size() ? parts_[i].start : duration_;
}

// Goes to this class's step(), which never calls update() back. If the ease falls from 600000 us
// to 500000, max repeats 600000, as finished parts cannot be undone.
void Sequence::update(float progress) { step(std::max(elapsed_, elapsedAtProgress(progress))); }

Sequence* Sequence::clone() const {
  std::vector<FiniteTimeAction*> parts;
  parts.reserve(parts_.size());
  for (const Part& p : parts_) parts.push_back(p.action->clone());
  return createWithVector(parts);
}

Sequence* Sequence::reverse() const {
  std::vector<FiniteTimeAction*> parts;
  parts.reserve(parts_.size());
  // The test decrements i, so the unsigned index runs from the last part down to 0, and an empty
  // sequence skips the body. Parts of 200000, 0 and 300000 us put the instant one at 300000
  // instead of 200000.
  for (std::size_t i = parts_.size(); i-- > 0;) parts.push_back(parts_[i].action->reverse());
  return createWithVector(parts);
}

// ---- Spawn --------------------------------------------------------------

Spawn* Spawn::createFrom(FiniteTimeAction* const* actions, std::size_t count) {
  auto* s = new Spawn();
  s->actions_.reserve(count);
  Micros d = 0;
  bool between = true;
  bool only = true;
  for (std::size_t i = 0; i < count; ++i) {
    FiniteTimeAction* a = actions[i];
    if (!a) continue;
    s->actions_.add(Part{a});
    d = std::max(d, a->getDurationMicros());
    bool tweens = a->tweensOnly();
    between = between && tweensOrActsAtOnce(*a, tweens);
    only = only && tweens;
  }
  s->duration_ = d;
  s->setKind(kindOfParts(between, only));
  s->autorelease();
  return s;
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Every part is started before the first one steps, so a part that reads the node at its start
  // does not see what a sibling's step has changed.
  for (const Part& a : actions_) a.action->startWithTarget(target);
}

void Spawn::stop() {
  for (const Part& a : actions_) {
    // step() stops a part as soon as it finishes, so only those still running are stopped here.
    if (!a.action->isDone()) a.action->stop();
  }
  ActionInterval::stop();
}

void Spawn::step(Micros elapsed) {
  elapsed_ = elapsed;
  bool all = true;
  for (const Part& a : actions_) {
    if (a.action->isDone()) continue;
    a.action->step(std::min(elapsed, a.action->getDurationMicros()));
    // The composite was stopped by this part, and stop() has already dealt with the others;
    // stepping on would run parts without a target.
    if (!target_) return;
    if (a.action->isDone()) {
      a.action->stop();
    } else {
      all = false;
    }
  }
  if (all) done_ = true;
}

Micros Spawn::nextDue() const {
  if (done_) return kNever;
  Micros best = kNever;
  bool any = false;
  for (const Part& a : actions_) {
    if (a.action->isDone()) continue;
    any = true;
    best = std::min(best, a.action->nextDue());
  }
  // With no part left to run and done_ not yet set, as in an empty spawn, 0 asks for the step that
  // sets it.
  return any ? best : 0;
}

// Quiet until the first of the running parts has something to show.
Micros Spawn::quietUntil() const {
  if (done_) return 0;
  // The earliest answer wins: a wait of 300000 us beside a part that keeps the default 0 makes the
  // whole spawn ask for every frame end.
  Micros best = kNever;
  for (const Part& a : actions_) {
    if (a.action->isDone()) continue;
    best = std::min(best, a.action->quietUntil());
    if (best == 0) return 0;
  }
  return best == kNever ? 0 : best;
}

// The first moment of a running part that does more than tween, or the end.
Micros Spawn::nextActingDue() const {
  if (done_) return kNever;
  // The spawn's own end is the latest answer. A tween ending at 200000 us inside a spawn of 500000
  // is a due moment but not an acting one.
  Micros best = duration_;
  bool any = false;
  for (const Part& a : actions_) {
    if (a.action->isDone()) continue;
    any = true;
    if (tweensOnly()) break;  // every part only tweens: the end it is
    if (!a.action->tweensOnly()) best = std::min(best, a.action->nextActingDue());
  }
  return any ? best : 0;
}

bool Spawn::isDone() const { return done_; }

void Spawn::update(float progress) { step(std::max(elapsed_, elapsedAtProgress(progress))); }

Spawn* Spawn::clone() const {
  std::vector<FiniteTimeAction*> parts;
  for (const Part& a : actions_) parts.push_back(a.action->clone());
  return createWithVector(parts);
}

Spawn* Spawn::reverse() const {
  // Each part reversed, shorter ones delayed so that all end together.
  std::vector<FiniteTimeAction*> parts;
  for (const Part& a : actions_) {
    FiniteTimeAction* r = a.action->reverse();
    Micros pad = duration_ - a.action->getDurationMicros();
    // Parts of 200000 and 500000 us leave a pad of 300000, so the shorter becomes a wait of 0.3 s
    // followed by its reverse. The pad is turned into seconds because DelayTime::create takes
    // them.
    if (pad > 0) r = Sequence::create(DelayTime::create(static_cast<float>(microsToSeconds(pad))), r);
    parts.push_back(r);
  }
  return createWithVector(parts);
}

// ---- Repeat -------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  auto* r = new Repeat();
  r->inner_ = Ref<FiniteTimeAction>(action);
  // A null action forces 0 rounds. The loop in step() and the count_ checks in the queries then
  // keep inner_ from being used while null.
  r->times_ = action ? times : 0;
  r->duration_ = action ? action->getDurationMicros() * static_cast<Micros>(r->times_) : 0;
  bool only = action && action->tweensOnly();
  r->setKind(kindOfParts(!action || tweensOrActsAtOnce(*action, only), only));
  r->autorelease();
  return r;
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  count_ = 0;
  innerStarted_ = false;
}

void Repeat::stop() {
  if (innerStarted_ && inner_) inner_->stop();
  innerStarted_ = false;
  ActionInterval::stop();
}

void Repeat::step(Micros elapsed) {
  elapsed_ = elapsed;
  Micros d = inner_ ? inner_->getDurationMicros() : 0;
  // A part of zero duration is done at local time 0, so all its rounds run within this one call
  // unless one of them stops the repeat.
  while (count_ < times_) {
    if (!innerStarted_) {
      innerStarted_ = true;
      inner_->startWithTarget(target_);
    }
    // Time within the current round: with rounds of 200000 us, two of them finished and elapsed at
    // 450000, the part is stepped to 50000.
    Micros local = std::min(elapsed - d * static_cast<Micros>(count_), d);
    inner_->step(local);
    if (!target_) return;
    if (!inner_->isDone()) break;
    inner_->stop();
    innerStarted_ = false;
    ++count_;
  }
  if (count_ >= times_) done_ = true;
}

Micros Repeat::nextDue() const {
  if (done_) return kNever;
  if (count_ >= times_) return 0;
  Micros base = inner_->getDurationMicros() * static_cast<Micros>(count_);
  if (!innerStarted_) return base;
  Micros c = inner_->nextDue();
  return c == kNever ? kNever : base + c;
}

Micros Repeat::quietUntil() const {
  if (done_ || count_ >= times_ || !innerStarted_) return 0;
  Micros q = inner_->quietUntil();
  return q == 0 ? 0 : inner_->getDurationMicros() * static_cast<Micros>(count_) + q;
}

// Rounds of a part that only tweens begin and end unseen, up to the end.
Micros Repeat::nextActingDue() const {
  // Three rounds of a 200000 us wait are first due at 200000 but act only at 600000. A part that
  // does more than tween falls back to the next plain due moment.
  if (done_ || count_ >= times_ || !tweensOnly()) return nextDue();
  return duration_;
}

void Repeat::update(float progress) { step(std::max(elapsed_, elapsedAtProgress(progress))); }

Repeat* Repeat::clone() const { return create(inner_ ? inner_->clone() : nullptr, times_); }
Repeat* Repeat::reverse() const { return create(inner_ ? inner_->reverse() : nullptr, times_); }

// ---- RepeatForever ------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
  auto* r = new RepeatForever();
  r->inner_ = Ref<ActionInterval>(action);
  bool rounds = action && action->getDurationMicros() > 0;
  r->roundsTweenOnly_ = rounds && action->tweensOnly();
  // Between its due moments as its part is; never for a zero-length part,
  // which runs once at every frame end. Not tweensOnly: it never ends.
  if (rounds && tweensOrActsAtOnce(*action, r->roundsTweenOnly_)) r->setKind(kTweensBetweenDue);
  r->autorelease();
  return r;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  roundStart_ = 0;
  innerStarted_ = false;
}

void RepeatForever::stop() {
  if (innerStarted_ && inner_) inner_->stop();
  innerStarted_ = false;
  Action::stop();
}

void RepeatForever::step(Micros elapsed) {
  // Without a part the action idles: nextDue() answers kNever and isDone() stays false, so it
  // lasts until it is stopped.
  if (!inner_) return;
  Micros d = inner_->getDurationMicros();
  if (d == 0) {
    // Once per call (the manager calls it once per frame end).
    inner_->startWithTarget(target_);
    inner_->step(0);
    if (target_) inner_->stop();
    return;
  }
  // Catches up over as many rounds as have passed: with d 200000 and elapsed 500000, rounds begin
  // at 0, 200000 and 400000, and the third is stepped to 100000. A d of 0 has to be handled above,
  // as this loop would never break.
  for (;;) {
    if (!innerStarted_) {
      innerStarted_ = true;
      inner_->startWithTarget(target_);
    }
    inner_->step(std::min(elapsed - roundStart_, d));
    if (!target_) return;
    if (!inner_->isDone()) break;
    inner_->stop();
    innerStarted_ = false;
    // Advanced by the round's length rather than set to elapsed, so a late step does not shift the
    // rounds that follow.
    roundStart_ += d;
  }
}

Micros RepeatForever::nextDue() const {
  if (!inner_ || inner_->getDurationMicros() == 0) return kNever;
  if (!innerStarted_) return roundStart_;
  Micros c = inner_->nextDue();
  return c == kNever ? kNever : roundStart_ + c;
}

Micros RepeatForever::quietUntil() const {
  // A zero-length part runs at every frame end.
  if (!inner_ || inner_->getDurationMicros() == 0 || !innerStarted_) return 0;
  Micros q = inner_->quietUntil();
  return q == 0 ? 0 : roundStart_ + q;
}

Micros RepeatForever::nextActingDue() const {
  if (roundsTweenOnly_) return kNever;
  return nextDue();
}

RepeatForever* RepeatForever::clone() const { return create(inner_ ? inner_->clone() : nullptr); }

// ---- DelayTime ----------------------------------------------------------

DelayTime* DelayTime::create(float seconds) {
  auto* d = new DelayTime(secondsToMicros(seconds));
  d->autorelease();
  return d;
}

DelayTime* DelayTime::clone() const {
  // Built from the stored microseconds, so the copy does not pass through float seconds and keeps
  // the exact duration.
  auto* d = new DelayTime(duration_);
  d->autorelease();
  return d;
}

// ---- Speed --------------------------------------------------------------

Speed* Speed::create(Action* action, float speed) {
  auto* s = new Speed();
  s->inner_ = Ref<Action>(action);
  // A second view of the object that inner_ keeps alive, holding no reference of its own. It is
  // null for an action without a duration, such as RepeatForever.
  s->finite_ = dynamic_cast<FiniteTimeAction*>(action);
  s->setSpeed(speed);
  s->autorelease();
  return s;
}

// The comparison turns NaN into 0 as well. A new speed counts from the last step on, since step()
// applies it to all the time since lastOuter_.
void Speed::setSpeed(float speed) { speed_ = speed > 0.f ? speed : 0.f; }

void Speed::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  lastOuter_ = 0;
  innerElapsed_ = 0.0;
  if (inner_) inner_->startWithTarget(target);
}

void Speed::stop() {
  if (inner_ && !inner_->isDone()) inner_->stop();
  Action::stop();
}

void Speed::step(Micros elapsed) {
  if (!inner_) return;
  // Summed step by step because the speed may change: 100000 us at speed 2 and then 100000 at 0.5
  // make 250000. The double keeps fractions that rounding at each step would lose.
  innerElapsed_ += static_cast<double>(elapsed - lastOuter_) * speed_;
  lastOuter_ = elapsed;
  Micros inner = static_cast<Micros>(std::llround(innerElapsed_));
  if (finite_) inner = std::min(inner, finite_->getDurationMicros());
  inner_->step(inner);
  if (target_ && inner_->isDone()) inner_->stop();
}

Micros Speed::nextDue() const {
  // A held part has no next moment, and the division below needs a speed above 0.
  if (!inner_ || speed_ <= 0.f) return kNever;
  Micros n = inner_->nextDue();
  if (n == kNever) return kNever;
  double remaining = static_cast<double>(n) - innerElapsed_;
  if (remaining <= 0.0) return lastOuter_;
  // Rounded up so that the part has reached its moment when this one comes: 100000 us at speed 3
  // gives 33334, whereas 33333 would bring it only to 99999.
  return lastOuter_ + static_cast<Micros>(std::ceil(remaining / speed_));
}

// The copy takes the speed in force now, not the one given at creation, and begins with its own
// clock at 0.
Speed* Speed::clone() const { return create(inner_ ? inner_->clone() : nullptr, speed_); }

}  // namespace engine
