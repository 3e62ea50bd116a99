// A vegetable's fall along its path and its landing bounce, as one action.
//
// Each part behaves as the engine part it stands for: a move as a MoveBy
// (it reads its node's position as it starts and writes start + delta x
// progress, the exact end at progress 1), a bounce as a Spawn of a MoveBy
// and a ScaleTo (position read, then scale; position written, then scale),
// the call-back as a CallFunc; and the whole as a Sequence of them: parts
// start at the sums of the lengths before them, a step runs on through the
// parts it reaches the end of, and a call-back that stops the fall ends the
// step at once.
#include "game/board/piece_fall.h"

#include <algorithm>

#include "engine/core/node.h"
#include "game/board/tween_progress.h"

using namespace engine;

using board_tween::lerp;
using board_tween::progressIn;

PieceFall* PieceFall::create(const Path& path, float squash, std::function<void()> landed) {
  auto* fall = new PieceFall();
  fall->parts_.reserve(path.size() + 3);
  float step = 0.9f * 0.13f;
  float total = 0.f;
  for (const auto& [dr, dc] : path) {
    fall->addPart(Kind::kMove, secondsToMicros(step), Vec2(dc * 78.f, dr * 78.f));
    total += step;
    step *= 0.9f;
  }
  fall->movesSeconds_ = total;
  fall->addPart(Kind::kBounce, secondsToMicros(0.1f), Vec2(0, -5), Vec2(1 + squash, 0.85f + squash));
  fall->addPart(Kind::kBounce, secondsToMicros(0.08f), Vec2(0, 5), Vec2(1.f, 1.f));
  if (landed) {
    fall->landed_ = std::move(landed);
    fall->addPart(Kind::kLanded, 0, Vec2());
  }
  // Every part steps between due moments as a tween does; all but the
  // call-back only tween.
  fall->setKind(kindOfParts(true, !fall->landed_));
  fall->autorelease();
  return fall;
}

void PieceFall::addPart(Kind kind, Micros length, Vec2 delta, Vec2 scaleEnd) {
  parts_.push_back(Part{kind, duration_, length, delta, scaleEnd});
  duration_ += length;
}

void PieceFall::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  index_ = 0;
  partStarted_ = false;
}

void PieceFall::startPart(const Part& part) {
  if (part.kind == Kind::kLanded) return;
  // Position first, then the scale across and up, as a spawn's parts read them.
  moveFrom_ = target_->getPosition();
  if (part.kind != Kind::kBounce) return;
  scaleFrom_.x = target_->getScaleX();
  scaleFrom_.y = target_->getScaleY();
}

void PieceFall::stepPart(const Part& part, Micros local) {
  if (part.kind == Kind::kLanded) {
    landed_();
    return;
  }
  const float t = progressIn(local, part.length);
  target_->setPosition(t == 1.f ? moveFrom_ + part.delta : moveFrom_ + part.delta * t);
  if (part.kind != Kind::kBounce) return;
  if (t == 1.f) {
    target_->setScale(part.scaleEnd.x, part.scaleEnd.y);
  } else {
    target_->setScale(lerp(scaleFrom_.x, part.scaleEnd.x, t), lerp(scaleFrom_.y, part.scaleEnd.y, t));
  }
}

void PieceFall::step(Micros elapsed) {
  elapsed_ = elapsed;
  while (index_ < parts_.size()) {
    const Part& part = parts_[index_];
    if (!partStarted_) {
      partStarted_ = true;
      startPart(part);
    }
    const Micros local = std::min(elapsed - part.start, part.length);
    stepPart(part, local);
    if (!target_) return;  // the call-back stopped the fall
    if (local < part.length) break;
    partStarted_ = false;
    ++index_;
  }
  if (index_ >= parts_.size()) done_ = true;
}

Micros PieceFall::nextDue() const {
  if (done_) return kNever;
  if (index_ >= parts_.size()) return 0;
  const Part& part = parts_[index_];
  if (!partStarted_) return part.start;
  // A started call-back has run (it stopped the fall on the way).
  return part.kind == Kind::kLanded ? kNever : part.start + part.length;
}

// Moves and bounces only tween: the next moment that acts is the call-back,
// which comes at the end, or the end itself.
Micros PieceFall::nextActingDue() const {
  if (done_ || index_ >= parts_.size()) return nextDue();
  if (partStarted_ && parts_[index_].kind == Kind::kLanded) return kNever;
  return duration_;
}

void PieceFall::update(float progress) { step(std::max(elapsed_, elapsedAtProgress(progress))); }

PieceFall* PieceFall::clone() const {
  auto* copy = new PieceFall();
  copy->parts_ = parts_;
  copy->landed_ = landed_;
  copy->duration_ = duration_;
  copy->movesSeconds_ = movesSeconds_;
  copy->setKind(kindOfParts(true, !landed_));
  copy->autorelease();
  return copy;
}
