/*
 * Implements the tweens that move, jump, curve, scale, rotate, fade and tint a node. A create
 * function converts seconds to microseconds, startWithTarget captures the node's current value,
 * and update turns the progress t into a value and writes it through the node's setter. Updates
 * compute from the captured start, not from the last value written, so steps can be skipped or
 * repeated without drift, which the action manager's owed steps rely on. The move, jump and bezier
 * To variants reuse their By variant's update by turning an absolute end into a difference at
 * start; ScaleBy instead derives an end for ScaleTo.
 */
#include "engine/core/action_tween.h"

#include <cmath>

#include "engine/core/node.h"

namespace engine {

namespace {
template <class T>
T* pooled(T* a) {
  // Gives the creation reference to the autorelease pool: a caller that drops the result leaks
  // nothing, and one that keeps it must retain it.
  a->autorelease();
  return a;
}

// Rounding can make this miss b at t = 1: from 1e8 to 1 it yields 0. Callers therefore write their
// end value directly there.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
  float v = std::round(lerp(static_cast<float>(a), static_cast<float>(b), t));
  // Converting an out-of-range float to a byte is undefined, so a t outside 0..1 is clamped first:
  // 200 to 255 at t = 1.2 gives 266, stored as 255.
  return static_cast<std::uint8_t>(v < 0.f ? 0.f : (v > 255.f ? 255.f : v));
}

// Cubic Bezier on one axis: a and d are the ends, b and c the control values that pull the curve
// without lying on it in general.
float bezier(float a, float b, float c, float d, float t) {
  float u = 1.f - t;
  return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}
}  // namespace

// ---- move ---------------------------------------------------------------

MoveBy* MoveBy::create(float seconds, const Vec2& delta) { return pooled(new MoveBy(secondsToMicros(seconds), delta)); }
void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}
void MoveBy::update(float t) {
  // Writes an absolute position, so two moves running on one node don't add up: the later write in
  // a frame wins.
  if (target_) target_->setPosition(t == 1.f ? start_ + delta_ : start_ + delta_ * t);
}
// Passes the stored microseconds straight on, so repeated cloning never rounds the duration again.
MoveBy* MoveBy::clone() const { return pooled(new MoveBy(duration_, delta_)); }
MoveBy* MoveBy::reverse() const { return pooled(new MoveBy(duration_, -delta_)); }

MoveTo* MoveTo::create(float seconds, const Vec2& position) {
  return pooled(new MoveTo(secondsToMicros(seconds), position));
}
void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // Must follow the base start, which reads start_. A restart from another place thus gets a fresh
  // delta to the same end.
  delta_ = end_ - start_;
}
MoveTo* MoveTo::clone() const { return pooled(new MoveTo(duration_, end_)); }

// ---- jump ---------------------------------------------------------------

JumpBy* JumpBy::create(float seconds, const Vec2& delta, float height, int jumps) {
  return pooled(new JumpBy(secondsToMicros(seconds), delta, height, jumps));
}
void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}
void JumpBy::update(float t) {
  if (!target_) return;
  if (t == 1.f) {
    target_->setPosition(start_ + delta_);
    return;
  }
  // Progress within the current hop. With 2 jumps, t = 0.25 gives 0.5, the top of the first hop,
  // and t = 0.5 gives 0, the landing between them.
  float frac = std::fmod(t * static_cast<float>(jumps_), 1.f);
  // A parabola that is 0 at both ends of the hop and peaks at height_ when frac is 0.5, since 4 *
  // 0.5 * 0.5 = 1.
  float y = height_ * 4.f * frac * (1.f - frac);
  target_->setPosition(start_ + Vec2(delta_.x * t, delta_.y * t + y));
}
JumpBy* JumpBy::clone() const { return pooled(new JumpBy(duration_, delta_, height_, jumps_)); }
JumpBy* JumpBy::reverse() const { return pooled(new JumpBy(duration_, -delta_, height_, jumps_)); }

JumpTo* JumpTo::create(float seconds, const Vec2& position, float height, int jumps) {
  return pooled(new JumpTo(secondsToMicros(seconds), position, height, jumps));
}
void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  delta_ = end_ - start_;
}
JumpTo* JumpTo::clone() const { return pooled(new JumpTo(duration_, end_, height_, jumps_)); }

// ---- bezier -------------------------------------------------------------

BezierBy* BezierBy::create(float seconds, const BezierConfig& config) {
  return pooled(new BezierBy(secondsToMicros(seconds), config));
}
void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}
void BezierBy::update(float t) {
  if (!target_) return;
  if (t == 1.f) {
    target_->setPosition(start_ + config_.endPosition);
    return;
  }
  const BezierConfig& c = config_;
  float x = bezier(0.f, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t);
  float y = bezier(0.f, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t);
  target_->setPosition(start_ + Vec2(x, y));
}
BezierBy* BezierBy::clone() const { return pooled(new BezierBy(duration_, config_)); }
BezierBy* BezierBy::reverse() const {
  BezierConfig r;
  r.endPosition = -config_.endPosition;
  // The way back starts at the old end, so the control points swap and are measured from there.
  // With end (10, 0) and controls (2, 5) and (8, 5), the reverse has end (-10, 0) and controls
  // (-2, 5) and (-8, 5).
  r.controlPoint1 = config_.controlPoint2 - config_.endPosition;
  r.controlPoint2 = config_.controlPoint1 - config_.endPosition;
  return pooled(new BezierBy(duration_, r));
}

BezierTo* BezierTo::create(float seconds, const BezierConfig& config) {
  return pooled(new BezierTo(secondsToMicros(seconds), config));
}
void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  // absolute_ stays untouched while config_ is rewritten relative to start_, so every start
  // converts from the original points.
  config_.controlPoint1 = absolute_.controlPoint1 - start_;
  config_.controlPoint2 = absolute_.controlPoint2 - start_;
  config_.endPosition = absolute_.endPosition - start_;
}
// Copies absolute_, because config_ may already be relative to this run's start.
BezierTo* BezierTo::clone() const { return pooled(new BezierTo(duration_, absolute_)); }

// ---- scale --------------------------------------------------------------

ScaleTo* ScaleTo::create(float seconds, float scale) { return create(seconds, scale, scale); }
ScaleTo* ScaleTo::create(float seconds, float sx, float sy) {
  return pooled(new ScaleTo(secondsToMicros(seconds), sx, sy));
}
void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
  if (!target_) return;
  if (t == 1.f) {
    target_->setScale(endX_, endY_);
  } else {
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
  }
}
ScaleTo* ScaleTo::clone() const { return pooled(new ScaleTo(duration_, endX_, endY_)); }

ScaleBy* ScaleBy::create(float seconds, float factor) { return create(seconds, factor, factor); }
ScaleBy* ScaleBy::create(float seconds, float fx, float fy) {
  return pooled(new ScaleBy(secondsToMicros(seconds), fx, fy));
}
void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // Overwrites ScaleTo's end once the start scale is known: a start of 1.5 with factor 2 ends at
  // 3.
  endX_ = startX_ * factorX_;
  endY_ = startY_ * factorY_;
}
// Copies the factors, not endX_ and endY_, which depend on the node this one ran on.
ScaleBy* ScaleBy::clone() const { return pooled(new ScaleBy(duration_, factorX_, factorY_)); }
ScaleBy* ScaleBy::reverse() const {
  // A factor of 0 has no inverse, so its reverse uses 0 too instead of dividing by zero.
  return pooled(new ScaleBy(duration_, factorX_ != 0.f ? 1.f / factorX_ : 0.f, factorY_ != 0.f ? 1.f / factorY_ : 0.f));
}

// ---- rotate -------------------------------------------------------------

RotateTo* RotateTo::create(float seconds, float degrees) {
  return pooled(new RotateTo(secondsToMicros(seconds), degrees));
}
void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Turn the shorter way: bring the difference into (-180, 180].
  start_ = target->getRotation();
  // From 350 to 10 the difference is -340, which becomes 20; from 10 to 350 it is 340, which
  // becomes -20. The node may thus finish at 370 rather than 10, the same angle.
  diff_ = std::fmod(end_ - start_, 360.f);
  if (diff_ > 180.f) diff_ -= 360.f;
  if (diff_ <= -180.f) diff_ += 360.f;
}
void RotateTo::update(float t) {
  if (target_) target_->setRotation(t == 1.f ? start_ + diff_ : start_ + diff_ * t);
}
RotateTo* RotateTo::clone() const { return pooled(new RotateTo(duration_, end_)); }

RotateBy* RotateBy::create(float seconds, float degrees) {
  return pooled(new RotateBy(secondsToMicros(seconds), degrees));
}
void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}
void RotateBy::update(float t) {
  // Not wrapped, so a delta of 720 makes two full turns.
  if (target_) target_->setRotation(start_ + delta_ * t);
}
RotateBy* RotateBy::clone() const { return pooled(new RotateBy(duration_, delta_)); }
RotateBy* RotateBy::reverse() const { return pooled(new RotateBy(duration_, -delta_)); }

// ---- fade and tint ------------------------------------------------------

FadeTo* FadeTo::create(float seconds, std::uint8_t opacity) {
  return pooled(new FadeTo(secondsToMicros(seconds), opacity));
}
void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getOpacity();
}
void FadeTo::update(float t) {
  // Between the ends the opacity is rounded to a whole step: 0 to 255 at t = 0.5 gives 128.
  if (target_) target_->setOpacity(t == 1.f ? end_ : lerpByte(start_, end_, t));
}
FadeTo* FadeTo::clone() const { return pooled(new FadeTo(duration_, end_)); }

FadeIn* FadeIn::create(float seconds) { return pooled(new FadeIn(secondsToMicros(seconds))); }
FadeIn* FadeIn::clone() const { return pooled(new FadeIn(duration_)); }
FadeTo* FadeIn::reverse() const { return pooled(new FadeOut(duration_)); }

FadeOut* FadeOut::create(float seconds) { return pooled(new FadeOut(secondsToMicros(seconds))); }
FadeOut* FadeOut::clone() const { return pooled(new FadeOut(duration_)); }
FadeTo* FadeOut::reverse() const { return pooled(new FadeIn(duration_)); }

TintTo* TintTo::create(float seconds, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return create(seconds, Color3B(r, g, b));
}
TintTo* TintTo::create(float seconds, const Color3B& color) {
  return pooled(new TintTo(secondsToMicros(seconds), color));
}
void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}
void TintTo::update(float t) {
  if (!target_) return;
  if (t == 1.f) {
    target_->setColor(end_);
  } else {
    // Each channel is rounded on its own from the captured start colour.
    target_->setColor(
        Color3B(lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)));
  }
}
TintTo* TintTo::clone() const { return pooled(new TintTo(duration_, end_)); }

}  // namespace engine
