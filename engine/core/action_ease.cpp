/*
 * Runs an inner interval action through a pacing curve, with the curve formulas kept as plain
 * functions above the action code. Each step turns elapsed time into progress, bends it with the
 * subclass's curve() and passes the result to the inner action's update(). nextDue() goes the
 * other way, searching for the outer time at which the bent progress reaches the inner action's
 * next boundary. Two macros produce the concrete eases, whose create() must call settleKind() once
 * the object is built, since the kind depends on the inner action and the curve.
 */
#include "engine/core/action_ease.h"

#include <cmath>

namespace engine {

namespace ease {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}

float in(float t, float rate) { return std::pow(t, rate); }
// Inverse of in() for the same nonzero rate: with rate 2, 0.25 becomes 0.5, which in() takes back
// to 0.25.
float out(float t, float rate) { return std::pow(t, 1.f / rate); }
// Doubles t so that each half runs a full power curve at half height, the second one mirrored.
// With rate 2, 0.25 gives 0.5 * 0.5^2 = 0.125 and 0.75 gives 1 - 0.125 = 0.875.
float inOut(float t, float rate) {
  t *= 2.f;
  if (t < 1.f) return 0.5f * std::pow(t, rate);
  return 1.f - 0.5f * std::pow(2.f - t, rate);
}
// The formula gives 2^-10, about 0.001, at t = 0, so the start has to be returned as it is.
float exponentialIn(float t) { return (t == 0.f || t == 1.f) ? t : std::pow(2.f, 10.f * (t - 1.f)); }
// Here it is the end that the formula misses: at t = 1 it gives about 0.999.
float exponentialOut(float t) { return t == 1.f ? 1.f : -std::pow(2.f, -10.f * t) + 1.f; }
float exponentialInOut(float t) {
  if (t == 0.f || t == 1.f) return t;
  if (t < 0.5f) return 0.5f * std::pow(2.f, 10.f * (t * 2.f - 1.f));
  return 0.5f * (-std::pow(2.f, -10.f * (t * 2.f - 1.f)) + 2.f);
}
float sineIn(float t) { return t == 1.f ? 1.f : -std::cos(t * kPi / 2.f) + 1.f; }
float sineOut(float t) { return std::sin(t * kPi / 2.f); }
float sineInOut(float t) { return t == 1.f ? 1.f : -0.5f * (std::cos(kPi * t) - 1.f); }
// The shift s is a quarter period, which puts the sine at -1 when t = 1 and so brings the curve to
// 1. At t = 0 a small remainder of the swing would be left, hence the early return. The period
// must not be zero.
float elasticIn(float t, float period) {
  if (t == 0.f || t == 1.f) return t;
  float s = period / 4.f;
  t -= 1.f;
  return -std::pow(2.f, 10.f * t) * std::sin((t - s) * kPi * 2.f / period);
}
float elasticOut(float t, float period) {
  if (t == 0.f || t == 1.f) return t;
  float s = period / 4.f;
  return std::pow(2.f, -10.f * t) * std::sin((t - s) * kPi * 2.f / period) + 1.f;
}
float elasticInOut(float t, float period) {
  if (t == 0.f || t == 1.f) return t;
  t *= 2.f;
  float s = period / 4.f;
  // t now runs from -1 to 1, and the sign picks the half. Both formulas give 0.5 at zero, so the
  // halves join without a jump.
  t -= 1.f;
  if (t < 0.f) return -0.5f * std::pow(2.f, 10.f * t) * std::sin((t - s) * kPi * 2.f / period);
  return std::pow(2.f, -10.f * t) * std::sin((t - s) * kPi * 2.f / period) * 0.5f + 1.f;
}
float backIn(float t) {
  if (t == 1.f) return 1.f;
  const float k = 1.70158f;
  // Negative while t is below k / (k + 1), about 0.63: t = 0.5 gives about -0.088, a pull back
  // before the start.
  return t * t * ((k + 1.f) * t - k);
}
float backOut(float t) {
  if (t == 1.f) return 1.f;
  const float k = 1.70158f;
  // With t shifted to [-1, 0] this is backIn() mirrored: an input of 0.5 gives about 1.088, past
  // the end before it settles.
  t -= 1.f;
  return t * t * ((k + 1.f) * t + k) + 1.f;
}
float backInOut(float t) {
  if (t == 1.f) return 1.f;
  const float k = 1.70158f * 1.525f;
  t *= 2.f;
  if (t < 1.f) return (t * t * ((k + 1.f) * t - k)) / 2.f;
  t -= 2.f;
  return (t * t * ((k + 1.f) * t + k)) / 2.f + 1.f;
}
// Four parabolas with the same steepness, each meeting the next at height 1. The added constants
// are the low points of the later arcs: the second dips to 0.75 at t = 1.5 / 2.75. Only the branch
// taken shifts t, so the later range tests still compare the original value.
float bounceOut(float t) {
  if (t < 1.f / 2.75f) return 7.5625f * t * t;
  if (t < 2.f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  if (t >= 1.f) return 1.f;
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) { return t == 1.f ? 1.f : 1.f - bounceOut(1.f - t); }
float bounceInOut(float t) {
  if (t == 1.f) return 1.f;
  if (t < 0.5f) return (1.f - bounceOut(1.f - t * 2.f)) * 0.5f;
  return bounceOut(t * 2.f - 1.f) * 0.5f + 0.5f;
}

}  // namespace ease

// A null inner action is allowed and gives an ease of zero duration; the methods below check
// inner_ for that reason.
ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner ? inner->getDurationMicros() : 0), inner_(inner) {}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

// step() has already stopped the inner action when done_ is set, so it is not stopped a second
// time here.
void ActionEase::stop() {
  if (inner_ && !done_) inner_->stop();
  ActionInterval::stop();
}

void ActionEase::step(Micros elapsed) {
  elapsed_ = elapsed;
  if (inner_) inner_->update(curve(progressAt(elapsed)));
  // Checked after the update because the inner action may run code that ends this run; without a
  // target the ease neither marks itself done nor stops the inner action.
  if (!target_) return;
  if (elapsed >= duration_) {
    // Set before the inner stop, so a stop() arriving from within it does not stop the inner
    // action again.
    done_ = true;
    if (inner_) inner_->stop();
  }
}

// Used when a parent, such as another ease, drives this one by progress. It leaves done_ alone, so
// the parent's later stop() still reaches the inner action.
void ActionEase::update(float t) {
  if (inner_) inner_->update(curve(t));
}

void ActionEase::settleKind() {
  bool between =
      inner_ && inner_->onlyTweensBetweenDue() && (!inner_->updateFollowsEarlierOnes() || curveGoesForward());
  // The second argument is stricter than the first: an inner action whose updates follow earlier
  // ones can pass the first under a forward curve, but never the second.
  setKind(kindOfParts(between, between && !updateFollowsEarlierOnes()));
}

bool ActionEase::isDone() const { return done_; }

// The result counts from the action's start, in microseconds. With EaseIn at rate 2 over 1000000,
// an inner boundary at 250000 comes due at about 500000, where 0.5 squared is 0.25.
Micros ActionEase::nextDue() const {
  if (done_) return kNever;
  if (!inner_) return duration_;
  Micros b = inner_->nextDue();
  if (b == kNever || b >= duration_) return duration_;
  // An inner boundary at inner time b: the first outer time whose eased
  // time reaches it (curves that go forward; a search over microseconds).
  auto reaches = [&](Micros e) { return elapsedAtProgress(curve(progressAt(e))) >= b; };
  // The search keeps lo short of the boundary and takes hi as having reached it, which holds at
  // duration_ because the curve ends at 1 and b is smaller. It stops when they are one microsecond
  // apart and returns hi, so the inner boundary is not stepped too early.
  Micros lo = elapsed_, hi = duration_;
  if (reaches(lo)) return lo;
  while (hi - lo > 1) {
    Micros mid = lo + (hi - lo) / 2;
    if (reaches(mid)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return hi;
}

// settleKind() runs after the constructor because a virtual call made inside ActionEase's
// constructor would not reach the subclass. create() returns an autoreleased object, so a caller
// that wants to keep it must retain it. clone() and reverse() copy or reverse the inner action
// too, and pass a null one through.
#define ENGINE_DEFINE_EASE(Name, Expr, Reverse)                                    \
  Name* Name::create(ActionInterval* action) {                                     \
    auto* e = new Name(action);                                                    \
    e->settleKind();                                                               \
    e->autorelease();                                                              \
    return e;                                                                      \
  }                                                                                \
  float Name::curve(float t) const { return Expr; }                                \
  Name* Name::clone() const { return create(inner_ ? inner_->clone() : nullptr); } \
  ActionInterval* Name::reverse() const { return Reverse::create(inner_ ? inner_->reverse() : nullptr); }

// As above, with param_ carried into the clone and the reverse: an EaseIn of rate 3 reverses to an
// EaseOut of rate 3.
#define ENGINE_DEFINE_RATE_EASE(Name, Expr, Reverse)                                       \
  Name* Name::create(ActionInterval* action, float p) {                                    \
    auto* e = new Name(action, p);                                                         \
    e->settleKind();                                                                       \
    e->autorelease();                                                                      \
    return e;                                                                              \
  }                                                                                        \
  float Name::curve(float t) const { return Expr; }                                        \
  Name* Name::clone() const { return create(inner_ ? inner_->clone() : nullptr, param_); } \
  ActionInterval* Name::reverse() const { return Reverse::create(inner_ ? inner_->reverse() : nullptr, param_); }

// The last argument names the type reverse() builds: In and Out name each other, InOut names
// itself. The macro used must match the one that declares the class in the header, as only rate
// eases have param_.
ENGINE_DEFINE_RATE_EASE(EaseIn, ease::in(t, param_), EaseOut)
ENGINE_DEFINE_RATE_EASE(EaseOut, ease::out(t, param_), EaseIn)
ENGINE_DEFINE_RATE_EASE(EaseInOut, ease::inOut(t, param_), EaseInOut)
ENGINE_DEFINE_EASE(EaseExponentialIn, ease::exponentialIn(t), EaseExponentialOut)
ENGINE_DEFINE_EASE(EaseExponentialOut, ease::exponentialOut(t), EaseExponentialIn)
ENGINE_DEFINE_EASE(EaseExponentialInOut, ease::exponentialInOut(t), EaseExponentialInOut)
ENGINE_DEFINE_EASE(EaseSineIn, ease::sineIn(t), EaseSineOut)
ENGINE_DEFINE_EASE(EaseSineOut, ease::sineOut(t), EaseSineIn)
ENGINE_DEFINE_EASE(EaseSineInOut, ease::sineInOut(t), EaseSineInOut)
ENGINE_DEFINE_RATE_EASE(EaseElasticIn, ease::elasticIn(t, param_), EaseElasticOut)
ENGINE_DEFINE_RATE_EASE(EaseElasticOut, ease::elasticOut(t, param_), EaseElasticIn)
ENGINE_DEFINE_RATE_EASE(EaseElasticInOut, ease::elasticInOut(t, param_), EaseElasticInOut)
ENGINE_DEFINE_EASE(EaseBackIn, ease::backIn(t), EaseBackOut)
ENGINE_DEFINE_EASE(EaseBackOut, ease::backOut(t), EaseBackIn)
ENGINE_DEFINE_EASE(EaseBackInOut, ease::backInOut(t), EaseBackInOut)
ENGINE_DEFINE_EASE(EaseBounceIn, ease::bounceIn(t), EaseBounceOut)
ENGINE_DEFINE_EASE(EaseBounceOut, ease::bounceOut(t), EaseBounceIn)
ENGINE_DEFINE_EASE(EaseBounceInOut, ease::bounceInOut(t), EaseBounceInOut)

}  // namespace engine
