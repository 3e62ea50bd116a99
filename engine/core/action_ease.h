// Eases: an action whose progress runs through a curve. The eased action
// keeps its duration; only the pace within it changes.
//
// Curves (t in [0, 1] to a progress; every curve maps 0 to 0 and 1 to 1):
//   EaseIn(rate) t^rate; EaseOut(rate) t^(1/rate); EaseInOut(rate) both halves;
//   EaseExponentialIn/Out/InOut; EaseSineIn/Out/InOut;
//   EaseElasticIn/Out/InOut(period = 0.3) overshoot and settle;
//   EaseBackIn/Out/InOut go a little beyond and come back;
//   EaseBounceIn/Out/InOut bounce at the end.
// Back and elastic pass progress values outside [0, 1] to the inner action
// (a MoveTo overshoots its target and returns).
//
// An eased composite (a sequence) keeps its inner due moments exact for
// curves that only go forward; curves that turn back (back, elastic) do
// not run earlier steps of an eased sequence again.
//
//   node->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, 1.f)));
//   node->runAction(engine::EaseIn::create(engine::MoveBy::create(0.5f, {0, -78}), 2.f));
#pragma once

#include "engine/core/action.h"

namespace engine {

// The curves themselves, usable on their own.
namespace ease {
float in(float t, float rate);
float out(float t, float rate);
float inOut(float t, float rate);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
}  // namespace ease

// Base of every ease: owns the inner action, maps progress.
class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(Micros elapsed) override;
  Micros nextDue() const override;
  bool isDone() const override;
  void update(float t) override;
  bool updateFollowsEarlierOnes() const override { return inner_ && inner_->updateFollowsEarlierOnes(); }
  ActionInterval* getInnerAction() const { return inner_.get(); }
  virtual float curve(float t) const = 0;
  // True for curves that never go back (progress never falls as time goes on).
  virtual bool curveGoesForward() const { return false; }

 protected:
  explicit ActionEase(ActionInterval* inner);
  // Sets the kind from the inner action and the curve (create calls it
  // once the curve is known). A tween under an ease is still a tween; a
  // composite under a curve that turns back is not (it never steps back in
  // its own time, so which frames it saw would matter).
  void settleKind();
  Ref<ActionInterval> inner_;
};

#define ENGINE_DECLARE_EASE(Name)                       \
  class Name : public ActionEase {                      \
   public:                                              \
    static Name* create(ActionInterval* action);        \
    float curve(float t) const override;                \
    Name* clone() const override;                       \
    ActionInterval* reverse() const override;           \
                                                        \
   private:                                             \
    explicit Name(ActionInterval* a) : ActionEase(a) {} \
  };

#define ENGINE_DECLARE_RATE_EASE(Name, RateName, Default, Forward)         \
  class Name : public ActionEase {                                         \
   public:                                                                 \
    static Name* create(ActionInterval* action, float RateName = Default); \
    float curve(float t) const override;                                   \
    bool curveGoesForward() const override { return Forward; }             \
    Name* clone() const override;                                          \
    ActionInterval* reverse() const override;                              \
    float get##RateName() const { return param_; }                         \
                                                                           \
   private:                                                                \
    Name(ActionInterval* a, float p) : ActionEase(a), param_(p) {}         \
    float param_;                                                          \
  };

ENGINE_DECLARE_RATE_EASE(EaseIn, Rate, 2.f, param_ > 0.f)
ENGINE_DECLARE_RATE_EASE(EaseOut, Rate, 2.f, param_ > 0.f)
ENGINE_DECLARE_RATE_EASE(EaseInOut, Rate, 2.f, param_ > 0.f)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_RATE_EASE(EaseElasticIn, Period, 0.3f, false)
ENGINE_DECLARE_RATE_EASE(EaseElasticOut, Period, 0.3f, false)
ENGINE_DECLARE_RATE_EASE(EaseElasticInOut, Period, 0.3f, false)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)
ENGINE_DECLARE_EASE(EaseBounceIn)
ENGINE_DECLARE_EASE(EaseBounceOut)
ENGINE_DECLARE_EASE(EaseBounceInOut)

#undef ENGINE_DECLARE_EASE
#undef ENGINE_DECLARE_RATE_EASE

}  // namespace engine
