// The interpolating actions: move, jump, bezier, scale, rotate, fade, tint.
//
// "To" actions read the node's value when they start and end exactly on the
// given value; "By" actions end exactly at start + offset (or start * factor
// for ScaleBy). Values are computed from the start value and the progress,
// never accumulated, so the end state does not depend on how time was cut
// into frames. Durations are seconds (rounded to microseconds); a duration
// of 0 jumps to the end value at once.
//
//   node->runAction(engine::MoveTo::create(0.24f, {312, 468}));
//   node->runAction(engine::JumpBy::create(0.5f, {0, 0}, 40.f, 2));
//   node->runAction(engine::TintTo::create(0.3f, 255, 0, 0));
#pragma once

#include "engine/core/action.h"
#include "engine/core/geometry.h"

namespace engine {

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float seconds, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveBy* clone() const override;
  MoveBy* reverse() const override;

 protected:
  MoveBy(Micros d, const Vec2& delta) : ActionInterval(d, kTween), delta_(delta) {}
  Vec2 delta_;
  Vec2 start_;
};

class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float seconds, const Vec2& position);
  void startWithTarget(Node* target) override;
  MoveTo* clone() const override;

 private:
  MoveTo(Micros d, const Vec2& p) : MoveBy(d, Vec2()), end_(p) {}
  Vec2 end_;
};

// Hops along the way: `jumps` arcs of `height` points (negative jumps count
// as 0: a plain move).
class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(float seconds, const Vec2& delta, float height, int jumps);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  JumpBy* clone() const override;
  JumpBy* reverse() const override;

 protected:
  JumpBy(Micros d, const Vec2& delta, float h, int j)
      : ActionInterval(d, kTween), delta_(delta), height_(h), jumps_(j < 0 ? 0 : j) {}
  Vec2 delta_;
  float height_;
  int jumps_;
  Vec2 start_;
};

class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float seconds, const Vec2& position, float height, int jumps);
  void startWithTarget(Node* target) override;
  JumpTo* clone() const override;

 private:
  JumpTo(Micros d, const Vec2& p, float h, int j) : JumpBy(d, Vec2(), h, j), end_(p) {}
  Vec2 end_;
};

// Cubic bezier from the start position through two control points to the
// end. BezierBy's points are offsets from the start.
struct BezierConfig {
  Vec2 controlPoint1;
  Vec2 controlPoint2;
  Vec2 endPosition;
};

class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float seconds, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  BezierBy* clone() const override;
  BezierBy* reverse() const override;

 protected:
  BezierBy(Micros d, const BezierConfig& c) : ActionInterval(d, kTween), config_(c) {}
  BezierConfig config_;  // relative to start_
  Vec2 start_;
};

class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float seconds, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  BezierTo* clone() const override;

 private:
  BezierTo(Micros d, const BezierConfig& c) : BezierBy(d, c), absolute_(c) {}
  BezierConfig absolute_;
};

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float seconds, float scale);
  static ScaleTo* create(float seconds, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleTo* clone() const override;

 protected:
  ScaleTo(Micros d, float sx, float sy) : ActionInterval(d, kTween), endX_(sx), endY_(sy) {}
  float endX_, endY_;
  float startX_ = 1.f, startY_ = 1.f;
};

// Multiplies the scale: ends at start * factor.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float seconds, float factor);
  static ScaleBy* create(float seconds, float factorX, float factorY);
  void startWithTarget(Node* target) override;
  ScaleBy* clone() const override;
  ScaleBy* reverse() const override;

 private:
  ScaleBy(Micros d, float fx, float fy) : ScaleTo(d, fx, fy), factorX_(fx), factorY_(fy) {}
  float factorX_, factorY_;
};

// Turns to an angle by the shorter way (RotateTo) or by an amount
// (RotateBy); clockwise degrees.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float seconds, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateTo* clone() const override;

 private:
  RotateTo(Micros d, float deg) : ActionInterval(d, kTween), end_(deg) {}
  float end_;
  float start_ = 0.f, diff_ = 0.f;
};

class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float seconds, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy* clone() const override;
  RotateBy* reverse() const override;

 private:
  RotateBy(Micros d, float deg) : ActionInterval(d, kTween), delta_(deg) {}
  float delta_;
  float start_ = 0.f;
};

// Opacity to a value (0..255) from the current one. FadeIn ends at 255,
// FadeOut at 0.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float seconds, std::uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FadeTo* clone() const override;

 protected:
  FadeTo(Micros d, std::uint8_t o) : ActionInterval(d, kTween), end_(o) {}
  std::uint8_t end_;
  std::uint8_t start_ = 255;
};

class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float seconds);
  FadeIn* clone() const override;
  FadeTo* reverse() const override;

 private:
  friend class FadeOut;
  explicit FadeIn(Micros d) : FadeTo(d, 255) {}
};

class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float seconds);
  FadeOut* clone() const override;
  FadeTo* reverse() const override;

 private:
  friend class FadeIn;
  explicit FadeOut(Micros d) : FadeTo(d, 0) {}
};

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float seconds, std::uint8_t r, std::uint8_t g, std::uint8_t b);
  static TintTo* create(float seconds, const Color3B& color);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintTo* clone() const override;

 private:
  TintTo(Micros d, const Color3B& c) : ActionInterval(d, kTween), end_(c) {}
  Color3B end_;
  Color3B start_;
};

}  // namespace engine
