/*
 * Builds, combines and inverts 2D affine transforms, and defines the named colours. The factories
 * start from identity and set only the fields they need. Products chain the results with the
 * rightmost acting first, and inverse() leads back, as when Node turns world points into its own
 * space.
 */
#include "engine/core/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::GRAY{166, 166, 166};

float Vec2::length() const { return std::sqrt(x * x + y * y); }

AffineTransform AffineTransform::translation(float x, float y) {
  AffineTransform t;
  t.tx = x;
  t.ty = y;
  return t;
}

AffineTransform AffineTransform::scaling(float sx, float sy) {
  AffineTransform t;
  t.a = sx;
  t.d = sy;
  return t;
}

AffineTransform AffineTransform::rotation(float radians) {
  AffineTransform t;
  float s = std::sin(radians), c = std::cos(radians);
  t.a = c;
  t.b = s;
  t.c = -s;
  t.d = c;
  return t;
}

Rect AffineTransform::apply(const Rect& r) const {
  Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
               apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
  // Any corner can become the extreme: scaling x by -1 takes (0, 0, 2, 1) to (-2, 0, 2, 1).
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
  AffineTransform t;
  t.a = a * o.a + c * o.b;
  t.b = b * o.a + d * o.b;
  t.c = a * o.c + c * o.d;
  t.d = b * o.c + d * o.d;
  // The offset of o passes through this matrix first: scaling(2, 2) * translation(3, 0) has tx =
  // 6, the reverse order tx = 3.
  t.tx = a * o.tx + c * o.ty + tx;
  t.ty = b * o.tx + d * o.ty + ty;
  return t;
}

AffineTransform AffineTransform::inverse() const {
  float det = a * d - b * c;
  if (det == 0.f) return identity();
  AffineTransform t;
  t.a = d / det;
  t.b = -b / det;
  t.c = -c / det;
  t.d = a / det;
  // With scale 2 and tx = 6, det is 4 and the new tx is (0 - 2 * 6) / 4 = -3.
  t.tx = (c * ty - d * tx) / det;
  t.ty = (b * tx - a * ty) / det;
  return t;
}

}  // namespace engine
