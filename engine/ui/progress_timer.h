// A picture shown in part, by a percentage: the loading screen's bar and the
// score ring of the play screen.
//
//   Radial: a sweep around the midpoint starting at twelve o'clock, clockwise
//   (counter-clockwise when reversed); 25 % shows the quarter to three o'clock.
//   Bar: a rectangle that grows from the midpoint along the axes whose change
//   rate is 1 (an axis with rate 0 is always shown whole). Midpoint (0, 0.5)
//   with rate (1, 0) fills from left to right.
//
// The picture, colour, opacity and flip come from the sprite it is made from;
// the sprite itself is kept but not drawn. The content size is the picture's.
//
//   auto* bar = engine::ui::ProgressTimer::create(engine::Sprite::create("loading_top.png"));
//   bar->setType(engine::ui::ProgressTimer::Type::Bar);
//   bar->setMidpoint({0, 0.5f});
//   bar->setBarChangeRate({1, 0});
//   bar->setPercentage(3);
#pragma once

#include <vector>

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"

namespace engine::ui {

class ProgressTimer : public Node {
 public:
  enum class Type { Radial, Bar };

  // A null sprite gives an empty timer of size 0 (nothing drawn).
  static ProgressTimer* create(Sprite* sprite);

  void setType(Type type) { type_ = type; }
  Type getType() const { return type_; }
  // Clamped to 0..100.
  void setPercentage(float percent);
  float getPercentage() const { return percent_; }
  void setReverseDirection(bool reverse) { reverse_ = reverse; }
  bool isReverseDirection() const { return reverse_; }
  // Fractions of the content size, each clamped to 0..1.
  void setMidpoint(const Vec2& midpoint);
  const Vec2& getMidpoint() const { return midpoint_; }
  void setBarChangeRate(const Vec2& rate);
  const Vec2& getBarChangeRate() const { return rate_; }

  Sprite* getSprite() const { return sprite_.get(); }

  // The shown part in node points. Bar: one rectangle (empty at 0 % unless an
  // axis has rate 0). Radial: a fan around the midpoint, midpoint first,
  // then the outline in sweep order (empty below 0.0001 %).
  Rect barRect() const;
  std::vector<Vec2> radialOutline() const;

  void draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) override;

 protected:
  ProgressTimer() = default;

 private:
  Ref<Sprite> sprite_;
  Type type_ = Type::Radial;
  float percent_ = 0;
  bool reverse_ = false;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
};

// Moves a progress timer's percentage to a value over time (from where it is,
// or from a given start). On any other node it does nothing.
//   ring->runAction(engine::ui::ProgressTo::create(0.5f, 62.5f));
class ProgressFromTo : public ActionInterval {
 public:
  static ProgressFromTo* create(float seconds, float from, float to);
  void update(float t) override;
  ProgressFromTo* clone() const override;
  ProgressFromTo* reverse() const override;

 protected:
  ProgressFromTo(Micros d, float from, float to) : ActionInterval(d), from_(from), to_(to) {}
  float from_, to_;
};

class ProgressTo : public ProgressFromTo {
 public:
  static ProgressTo* create(float seconds, float percent);
  void startWithTarget(Node* target) override;
  ProgressTo* clone() const override;

 private:
  ProgressTo(Micros d, float to) : ProgressFromTo(d, 0, to) {}
};

}  // namespace engine::ui
