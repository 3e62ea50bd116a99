// The board's plain sequences, held by value (see action_chain.h).
//
// What each step does, as the engine part it stands for:
//   move      reads its node's position as it starts; writes start + offset x
//             progress, the exact end at progress 1 (a move to a point takes
//             the offset to it from where the node stands as it starts)
//   scale     reads the scale across, then up; writes the interpolation, the
//             exact end at progress 1
//   move and scale   the move's read and write first, then the scale's
//   wait      writes nothing and shows nothing until it ends
//   call, leaving    happen at once when reached
// and the chain as a sequence: steps start at the sums of the lengths before
// them, a step of the chain runs on through the steps it reaches the end of,
// and a step that stops the chain (a call-back, leaving) ends it there.
#include "game/board/action_chain.h"

#include <algorithm>

#include "engine/core/node.h"

using namespace engine;

namespace {

// A tween's progress at `elapsed` into a step of `length` (1 for a zero length).
float progressIn(Micros elapsed, Micros length) {
  if (length <= 0 || elapsed >= length) return 1.f;
  if (elapsed <= 0) return 0.f;
  return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(length));
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

ActionChain* ActionChain::create() {
  auto* chain = new ActionChain();
  chain->setKind(kindOfParts(true, true));
  chain->autorelease();
  return chain;
}

ActionChain* ActionChain::add(Kind kind, Micros length, Vec2 move, float scaleX, float scaleY) {
  const Step s{kind, 0, duration_, length, move.x, move.y, scaleX, scaleY};
  if (count_ < kInline) {
    inline_[count_] = s;
  } else {
    more_.push_back(s);
  }
  ++count_;
  duration_ += length;
  // Every step steps between due moments as a tween does (calls and
  // leaving act only where they start); any call or leaving ends "only tweens".
  tweensOnly_ = tweensOnly_ && onlyTweens(kind);
  setKind(kindOfParts(true, tweensOnly_));
  return this;
}

ActionChain* ActionChain::moveBy(float seconds, Vec2 delta) { return add(Kind::kMoveBy, secondsToMicros(seconds), delta); }

ActionChain* ActionChain::moveTo(float seconds, Vec2 position) {
  return add(Kind::kMoveTo, secondsToMicros(seconds), position);
}

ActionChain* ActionChain::scaleTo(float seconds, float scaleX, float scaleY) {
  return add(Kind::kScaleTo, secondsToMicros(seconds), Vec2(), scaleX, scaleY);
}

ActionChain* ActionChain::moveByAndScaleTo(float seconds, Vec2 delta, float scaleX, float scaleY) {
  return add(Kind::kMoveByAndScaleTo, secondsToMicros(seconds), delta, scaleX, scaleY);
}

ActionChain* ActionChain::wait(float seconds) {
  const Micros length = secondsToMicros(seconds);
  return length > 0 ? add(Kind::kWait, length) : this;
}

ActionChain* ActionChain::call(std::function<void()> fn) {
  const std::uint32_t at = callCount_++;
  if (at < calls_.size()) {
    calls_[at] = std::move(fn);
  } else {
    moreCalls_.push_back(std::move(fn));
  }
  add(Kind::kCall, 0);
  (count_ - 1 < kInline ? inline_[count_ - 1] : more_.back()).call = at;
  return this;
}

ActionChain* ActionChain::removeSelf() { return add(Kind::kRemoveSelf, 0); }

void ActionChain::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  index_ = 0;
  stepStarted_ = false;
}

void ActionChain::begin(const Step& s) {
  switch (s.kind) {
    case Kind::kMoveBy:
      moveFrom_ = target_->getPosition();
      moveBy_ = Vec2(s.moveX, s.moveY);
      break;
    case Kind::kMoveTo:
      moveFrom_ = target_->getPosition();
      moveBy_ = Vec2(s.moveX, s.moveY) - moveFrom_;
      break;
    case Kind::kMoveByAndScaleTo:
      moveFrom_ = target_->getPosition();
      moveBy_ = Vec2(s.moveX, s.moveY);
      [[fallthrough]];
    case Kind::kScaleTo:
      scaleFrom_.x = target_->getScaleX();
      scaleFrom_.y = target_->getScaleY();
      break;
    default:
      break;
  }
}

void ActionChain::play(const Step& s, Micros local) {
  switch (s.kind) {
    case Kind::kWait:
      return;
    case Kind::kCall: {
      std::function<void()>& fn = s.call < calls_.size() ? calls_[s.call] : moreCalls_[s.call - calls_.size()];
      if (fn) fn();
      return;
    }
    case Kind::kRemoveSelf:
      target_->removeFromParentAndCleanup(true);
      return;
    default:
      break;
  }
  const float t = progressIn(local, s.length);
  if (s.kind != Kind::kScaleTo) target_->setPosition(t == 1.f ? moveFrom_ + moveBy_ : moveFrom_ + moveBy_ * t);
  if (s.kind == Kind::kMoveBy || s.kind == Kind::kMoveTo) return;
  if (t == 1.f) {
    target_->setScale(s.scaleX, s.scaleY);
  } else {
    target_->setScale(lerp(scaleFrom_.x, s.scaleX, t), lerp(scaleFrom_.y, s.scaleY, t));
  }
}

void ActionChain::step(Micros elapsed) {
  elapsed_ = elapsed;
  while (index_ < count_) {
    const Step& s = stepAt(index_);
    if (!stepStarted_) {
      stepStarted_ = true;
      begin(s);
    }
    const Micros local = std::min(elapsed - s.start, s.length);
    play(s, local);
    if (!target_) return;  // a call-back or leaving stopped the chain
    if (local < s.length) break;
    stepStarted_ = false;
    ++index_;
  }
  if (index_ >= count_) done_ = true;
}

Micros ActionChain::nextDue() const {
  if (done_) return kNever;
  if (index_ >= count_) return 0;
  const Step& s = stepAt(index_);
  if (!stepStarted_) return s.start;
  // A started call or leaving has happened (it stopped the chain on the way).
  return onlyTweens(s.kind) ? s.start + s.length : kNever;
}

// Quiet while a wait runs; moves and scales write at every frame end.
Micros ActionChain::quietUntil() const {
  if (done_ || index_ >= count_ || !stepStarted_) return 0;
  const Step& s = stepAt(index_);
  return s.kind == Kind::kWait ? s.start + s.length : 0;
}

// The steps that only tween start and end unseen: the next one that acts is
// the next call or leaving, or the chain's end.
Micros ActionChain::nextActingDue() const {
  if (done_ || index_ >= count_) return nextDue();
  std::size_t i = index_;
  if (stepStarted_) {
    if (!onlyTweens(stepAt(i).kind)) return kNever;
    ++i;
  }
  while (i < count_ && onlyTweens(stepAt(i).kind)) ++i;
  return i < count_ ? stepAt(i).start : duration_;
}

void ActionChain::update(float progress) { step(std::max(elapsed_, elapsedAtProgress(progress))); }

ActionChain* ActionChain::clone() const {
  auto* copy = create();
  copy->inline_ = inline_;
  copy->more_ = more_;
  copy->calls_ = calls_;
  copy->moreCalls_ = moreCalls_;
  copy->count_ = count_;
  copy->callCount_ = callCount_;
  copy->tweensOnly_ = tweensOnly_;
  copy->duration_ = duration_;
  copy->setKind(kindOfParts(true, tweensOnly_));
  return copy;
}
