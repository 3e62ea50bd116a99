/*
 * Shows part of a sprite's picture according to a percentage, and animates that percentage with
 * actions. Each draw works out the shown shape afresh: barRect() gives a rectangle for
 * drawPicturePart(), while radialOutline() gives points that draw() turns into a triangle fan.
 * Shapes are computed in node points and then mapped to picture points for texturing. The actions
 * reach the timer only through its percentage, which setPercentage() keeps within range.
 */
#include "engine/ui/progress_timer.h"
#include "engine/ui/make.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/picture.h"

namespace engine::ui {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// Clockwise angle from twelve o'clock of `p` seen from `m`, in [0, 2 pi).
float sweepAngle(const Vec2& m, const Vec2& p, bool reverse) {
  float dx = p.x - m.x, dy = p.y - m.y;
  if (reverse) dx = -dx;
  // The arguments are swapped from the usual atan2(y, x), which puts zero straight up and makes
  // angles grow clockwise. A point directly to the right gives a quarter turn; reversing mirrors
  // x, so it then gives three quarters.
  float a = std::atan2(dx, dy);
  return a < 0 ? a + kTwoPi : a;
}

// Where the ray from m at sweep angle a leaves the rectangle (0,0)-(w,h).
Vec2 rayExit(const Vec2& m, float a, bool reverse, float w, float h) {
  float dx = std::sin(a), dy = std::cos(a);
  if (reverse) dx = -dx;
  // Finds the distance to each side the ray heads for and keeps the shortest. Directions below
  // 1e-6 count as parallel to a side, which avoids dividing by almost zero.
  float t = 1e30f;
  if (dx > 1e-6f) t = std::min(t, (w - m.x) / dx);
  if (dx < -1e-6f) t = std::min(t, -m.x / dx);
  if (dy > 1e-6f) t = std::min(t, (h - m.y) / dy);
  if (dy < -1e-6f) t = std::min(t, -m.y / dy);
  if (t > 1e29f) t = 0;
  return Vec2(m.x + dx * t, m.y + dy * t);
}
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  auto* p = finishCreate(new ProgressTimer());
  if (!p) return nullptr;
  p->setAnchorPoint({0.5f, 0.5f});
  p->sprite_ = sprite;
  if (sprite) {
    p->setContentSize(sprite->getContentSize());
    // Colour, opacity and size are copied once here, so later changes to them on the sprite don't
    // reach the timer. The frame, the blend mode and the horizontal flip are read from the sprite
    // at each draw.
    p->setColor(sprite->getColor());
    p->setOpacity(sprite->getOpacity());
  }
  return p;
}

void ProgressTimer::setPercentage(float percent) { percent_ = std::clamp(percent, 0.f, 100.f); }

void ProgressTimer::setMidpoint(const Vec2& m) {
  midpoint_ = Vec2(std::clamp(m.x, 0.f, 1.f), std::clamp(m.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
  rate_ = Vec2(std::clamp(r.x, 0.f, 1.f), std::clamp(r.y, 0.f, 1.f));
}

Rect ProgressTimer::barRect() const {
  const Size& s = getContentSize();
  float p = percent_ / 100.f;
  // A rate of 0 gives a factor of 1 and a rate of 1 gives p itself. At 25 % with rate (1, 0), a
  // 200 x 20 timer shows 50 x 20, placed at x = 0 for midpoint x 0 and at x = 75 for 0.5.
  float fx = 1 - rate_.x + rate_.x * p, fy = 1 - rate_.y + rate_.y * p;
  float w = s.width * fx, h = s.height * fy;
  return Rect(midpoint_.x * (s.width - w), midpoint_.y * (s.height - h), w, h);
}

std::vector<Vec2> ProgressTimer::radialOutline() const {
  std::vector<Vec2> out;
  const Size& s = getContentSize();
  if (percent_ < 1e-4f || s.width <= 0 || s.height <= 0) return out;
  Vec2 m(midpoint_.x * s.width, midpoint_.y * s.height);
  float sweep = kTwoPi * percent_ / 100.f;
  out.push_back(m);
  out.push_back(rayExit(m, 0, reverse_, s.width, s.height));
  // Corners passed by the sweep, in sweep order.
  const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
  std::vector<std::pair<float, Vec2>> passed;
  for (const Vec2& c : corners) {
    float a = sweepAngle(m, c, reverse_);
    // The strict bounds leave out a corner at angle 0, either straight above the midpoint, where
    // the first ray already ends, or on the midpoint itself. At 25 % of a centred 100 x 100 timer
    // only (100, 100) passes, giving the outline (50, 50), (50, 100), (100, 100), (100, 50).
    if (a > 0 && a < sweep) passed.push_back({a, c});
  }
  std::sort(passed.begin(), passed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& pc : passed) out.push_back(pc.second);
  out.push_back(rayExit(m, std::min(sweep, kTwoPi), reverse_, s.width, s.height));
  return out;
}

void ProgressTimer::draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) {
  if (!sprite_) return;
  const SpriteFrame& frame = sprite_->getSpriteFrame();
  bool flip = sprite_->isFlippedX();
  if (type_ == Type::Bar) {
    Rect r = barRect();
    // The same rectangle is source and target, so the bar uncovers the picture without scaling it;
    // this relies on node points and picture points being the same size.
    drawPicturePart(queue, world, state, frame, r, r, sprite_->getBlendMode(), flip);
    return;
  }
  std::vector<Vec2> outline = radialOutline();
  if (outline.size() < 3) return;
  Size full = pictureSize(frame);
  Rect t = trimmedRect(frame);
  const Size& s = getContentSize();
  float kx = s.width > 0 ? full.width / s.width : 1, ky = s.height > 0 ? full.height / s.height : 1;
  std::vector<Vertex> vertices;
  Color4B colour = vertexColour(state);
  for (const Vec2& p : outline) {
    Vertex v;
    Vec2 w = world.apply(p);
    v.x = w.x;
    v.y = w.y;
    // Picture point, held inside the picture's pixels.
    Vec2 pic(p.x * kx, p.y * ky);
    // The flip must come before the clamp, because t is in unflipped picture points.
    if (flip) pic.x = full.width - pic.x;
    pic.x = std::clamp(pic.x, t.getMinX(), t.getMaxX());
    pic.y = std::clamp(pic.y, t.getMinY(), t.getMaxY());
    textureCoord(frame, pic, v.u, v.v);
    v.color = colour;
    vertices.push_back(v);
  }
  std::vector<int> indices;
  // Each triangle joins the midpoint, vertex 0, to two neighbouring outline points, so four points
  // give (0, 1, 2) and (0, 2, 3). This depends on radialOutline() putting the midpoint first and
  // keeping sweep order.
  for (size_t i = 1; i + 1 < vertices.size(); ++i) {
    indices.push_back(0);
    indices.push_back(int(i));
    indices.push_back(int(i + 1));
  }
  queue.addTriangles(frame.texture.get(), sprite_->getBlendMode(), vertices.data(), vertices.size(), indices.data(),
                     indices.size());
}

// ---- actions -----------------------------------------------------------

namespace {
template <class T>
T* pooled(T* action) {
  action->autorelease();
  return action;
}
}  // namespace

ProgressFromTo* ProgressFromTo::create(float seconds, float from, float to) {
  return pooled(new ProgressFromTo(secondsToMicros(seconds), from, to));
}

// From t = 1 on, the exact end value is set, so rounding in the interpolation can't leave the
// timer just short of it.
void ProgressFromTo::update(float t) {
  if (auto* timer = dynamic_cast<ProgressTimer*>(target_))
    timer->setPercentage(t >= 1.f ? to_ : from_ + (to_ - from_) * t);
}

// Calls the constructor because duration_ is already in microseconds, while create() expects
// seconds.
ProgressFromTo* ProgressFromTo::clone() const { return pooled(new ProgressFromTo(duration_, from_, to_)); }
ProgressFromTo* ProgressFromTo::reverse() const { return pooled(new ProgressFromTo(duration_, to_, from_)); }

ProgressTo* ProgressTo::create(float seconds, float percent) {
  return pooled(new ProgressTo(secondsToMicros(seconds), percent));
}

void ProgressTo::startWithTarget(Node* target) {
  ProgressFromTo::startWithTarget(target);
  // The start value is read at each start, replacing the 0 from the constructor, so the move
  // continues from whatever is on show then.
  if (auto* timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->getPercentage();
}

// Copies only the duration and the goal; the copy picks up its own start value when it is started.
ProgressTo* ProgressTo::clone() const { return pooled(new ProgressTo(duration_, to_)); }

}  // namespace engine::ui
