#include "engine/core/render.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/director.h"
#include "engine/core/headless_backend.h"

namespace engine {

namespace {
Rect intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
  float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
  return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

bool sameClip(const std::optional<Rect>& a, const Rect* clip) {
  if (!clip) return !a.has_value();
  return a.has_value() && *a == *clip;
}


bool allTransparent(const Vertex* vertices, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (vertices[i].color.a != 0) return false;
  return true;
}

// Pixels a clip must leave around geometry to leave it whole (or to cut it
// away whole): the backend rounds a clip's left and top edges outwards to
// the pixel grid but its right and bottom edges by up to a pixel inwards,
// and a pixel is drawn when its centre is covered.
constexpr float kClipMarginPixels = 2.f;

// How far the search for an earlier batch goes, so that adding geometry
// stays cheap in a frame of many batches: so many batches back, and through
// a batch of more pieces than this only by its whole extent.
constexpr std::size_t kBatchesLooked = 32;
constexpr std::size_t kPiecesLooked = 1024;

// A point of margin around each rectangle: pixels along a shared edge, and
// the rounding of corners to the pixel grid, count as touching.
constexpr float kNearMargin = 1.f;

}  // namespace

ClipPixels clipPixels(const Rect& clip, float scale, float height) {
  return ClipPixels{static_cast<int>(std::floor(clip.getMinX() * scale)),
                    static_cast<int>(std::floor(height - clip.getMaxY() * scale)),
                    static_cast<int>(std::ceil(clip.size.width * scale)),
                    static_cast<int>(std::ceil(clip.size.height * scale))};
}

void RenderQueue::Bounds::add(const Bounds& b) {
  if (b.maxX < b.minX) return;
  if (maxX < minX) {
    *this = b;
    return;
  }
  minX = std::min(minX, b.minX);
  minY = std::min(minY, b.minY);
  maxX = std::max(maxX, b.maxX);
  maxY = std::max(maxY, b.maxY);
}

bool RenderQueue::Bounds::near(const Bounds& b) const {
  if (maxX < minX || b.maxX < b.minX) return false;
  return !(maxX + kNearMargin < b.minX || b.maxX + kNearMargin < minX || maxY + kNearMargin < b.minY ||
           b.maxY + kNearMargin < minY);
}

bool RenderQueue::Open::near(const Bounds& b) const {
  if (!bounds.near(b)) return false;
  if (pieces.size() > kPiecesLooked) return true;  // too many to look through: near, to be safe
  for (const Bounds& piece : pieces)
    if (piece.near(b)) return true;
  return false;
}

RenderQueue::Bounds RenderQueue::boundsOf(const Vertex* vertices, std::size_t count) {
  Bounds b;
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    if (i == 0) {
      b.minX = b.maxX = v.x;
      b.minY = b.maxY = v.y;
      continue;
    }
    b.minX = std::min(b.minX, v.x);
    b.maxX = std::max(b.maxX, v.x);
    b.minY = std::min(b.minY, v.y);
    b.maxY = std::max(b.maxY, v.y);
  }
  return b;
}

float RenderQueue::clipMargin() const {
  if (clipMargin_ < 0.f) {
    const Size frame = Director::getInstance()->getFrameSize();
    const float scale = Director::fitDesign(frame.width, frame.height).scale;
    scale_ = scale;
    height_ = frame.height;
    clipMargin_ = scale > 0.f ? kClipMarginPixels / scale : std::numeric_limits<float>::max();
  }
  return clipMargin_;
}

bool RenderQueue::within(const Bounds& b, const Rect& clip) const {
  // The clip's left and top edges are rounded outwards: no margin there.
  const float m = clipMargin();
  return b.minX >= clip.getMinX() && b.maxX <= clip.getMaxX() - m && b.minY >= clip.getMinY() + m &&
         b.maxY <= clip.getMaxY();
}

bool RenderQueue::cutAway(const Bounds& b) const {
  const Rect* c = clip();
  if (!c) return false;
  const float m = clipMargin();
  return b.maxX <= c->getMinX() - m || b.minX >= c->getMaxX() + m || b.maxY <= c->getMinY() - m ||
         b.minY >= c->getMaxY() + m;
}

bool RenderQueue::uncut(const Bounds& b) const { return !clip() || within(b, *clip()); }

bool RenderQueue::cutToClip(const Vertex q[4], Vertex cut[4], bool& empty) const {
  clipMargin();  // the frame's scale and height
  if (scale_ <= 0.f) return false;
  // Upright: corner 0 shares its y with one neighbour (along x) and its x
  // with the other (along y), in either winding.
  int alongX = 1, alongY = 3;
  if (q[0].x == q[1].x && q[1].y == q[2].y && q[2].x == q[3].x && q[3].y == q[0].y)
    std::swap(alongX, alongY);
  else if (!(q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x))
    return false;
  const float dx = q[alongX].x - q[0].x, dy = q[alongY].y - q[0].y;
  if (dx == 0.f || dy == 0.f) return false;
  // One colour, and texture coordinates of a parallelogram: both triangles
  // then map the picture alike, and any part of the quad draws the same
  // pixels the whole one did there.
  for (int i = 1; i < 4; ++i)
    if (!(q[i].color == q[0].color)) return false;
  if (q[0].u + q[2].u != q[1].u + q[3].u || q[0].v + q[2].v != q[1].v + q[3].v) return false;

  // The clip's pixels, back in design points: a cut on a pixel boundary
  // keeps exactly the pixels whose centres lie inside.
  const ClipPixels p = clipPixels(clips_.back(), scale_, height_);
  const float x0 = float(p.x) / scale_, x1 = float(p.x + p.w) / scale_;
  const float y0 = (height_ - float(p.y + p.h)) / scale_, y1 = (height_ - float(p.y)) / scale_;
  const float cx0 = std::max(std::min(q[0].x, q[alongX].x), x0), cx1 = std::min(std::max(q[0].x, q[alongX].x), x1);
  const float cy0 = std::max(std::min(q[0].y, q[alongY].y), y0), cy1 = std::min(std::max(q[0].y, q[alongY].y), y1);
  empty = !(cx0 < cx1 && cy0 < cy1);
  if (empty) return true;
  const float dudx = (q[alongX].u - q[0].u) / dx, dvdx = (q[alongX].v - q[0].v) / dx;
  const float dudy = (q[alongY].u - q[0].u) / dy, dvdy = (q[alongY].v - q[0].v) / dy;
  for (int i = 0; i < 4; ++i) {
    cut[i] = q[i];
    const float x = std::clamp(q[i].x, cx0, cx1), y = std::clamp(q[i].y, cy0, cy1);
    if (x != q[i].x) {
      cut[i].u += dudx * (x - q[i].x);
      cut[i].v += dvdx * (x - q[i].x);
      cut[i].x = x;
    }
    if (y != q[i].y) {
      cut[i].u += dudy * (y - q[i].y);
      cut[i].v += dvdy * (y - q[i].y);
      cut[i].y = y;
    }
  }
  return true;
}

bool RenderQueue::sameKind(const RenderBatch& b, const Texture* texture, BlendMode blend, const Bounds& bounds) const {
  if (b.texture != texture || b.blend != blend) return false;
  if (sameClip(b.clip, clip())) return true;
  // Another clip: geometry that neither clip cuts looks the same through either.
  return uncut(bounds) && (!b.clip || within(bounds, *b.clip));
}

std::size_t RenderQueue::batchFor(const Texture* texture, BlendMode blend, const Bounds& bounds) {
  flat_ = false;
  // Back through the batches while nothing in them comes near the new
  // geometry: the first of the same kind takes it.
  const std::size_t last = batches_.size() > kBatchesLooked ? batches_.size() - kBatchesLooked : 0;
  for (std::size_t i = batches_.size(); i-- > last;) {
    if (sameKind(batches_[i], texture, blend, bounds)) {
      open_[i].bounds.add(bounds);
      open_[i].pieces.push_back(bounds);
      return i;
    }
    if (open_[i].near(bounds)) break;
  }
  RenderBatch b;
  b.texture = texture;
  b.blend = blend;
  if (!uncut(bounds)) b.clip = *clip();  // geometry its clip does not cut starts an unclipped batch
  batches_.push_back(b);
  if (open_.size() < batches_.size()) open_.emplace_back();
  Open& o = open_[batches_.size() - 1];
  o.indices.clear();
  o.bounds = bounds;
  o.pieces.assign(1, bounds);
  return batches_.size() - 1;
}

bool RenderQueue::hold(const Node* run, int z, Node* effect, const AffineTransform& parentWorld,
                       const DrawState& parentState) {
  if (drawingHeld_) return false;
  std::optional<Rect> clip;
  if (!clips_.empty()) clip = clips_.back();
  held_.push_back(Held{run, z, clip, effect, parentWorld, parentState});
  return true;
}

void RenderQueue::drawHeld(const Node* run, const int* nextZ, DrawHeld draw) {
  while (!drawingHeld_ && !held_.empty() && held_.back().run == run && !(nextZ && held_.back().z == *nextZ)) {
    std::size_t first = held_.size() - 1;
    while (first > 0 && held_[first - 1].run == run && held_[first - 1].z == held_.back().z) --first;
    drawGroup(first, draw);
  }
}

void RenderQueue::drawAllHeld(DrawHeld draw) {
  while (!drawingHeld_ && !held_.empty()) drawGroup(0, draw);
}

void RenderQueue::drawGroup(std::size_t first, DrawHeld draw) {
  drawing_.assign(held_.begin() + static_cast<std::ptrdiff_t>(first), held_.end());
  held_.resize(first);
  drawingHeld_ = true;
  clipsOutside_.swap(clips_);
  for (const Held& h : drawing_) {
    clips_.clear();
    if (h.clip) clips_.push_back(*h.clip);
    draw(h.effect, *this, h.parentWorld, h.parentState);
  }
  clips_.swap(clipsOutside_);
  drawingHeld_ = false;
}

void RenderQueue::addQuad(const Texture* texture, BlendMode blend, const Vertex quad[4]) {
  if (allTransparent(quad, 4)) return;
  Vertex cut[4];
  bool empty = false;
  if (clip() && cutToClip(quad, cut, empty)) {
    if (empty) return;  // nothing inside its clip: no pixel
    quad = cut;
    cutFree_ = true;
  }
  const Bounds bounds = boundsOf(quad, 4);
  if (cutAway(bounds)) return;  // wholly outside its clip: no pixel
  std::size_t at = batchFor(texture, blend, bounds);
  cutFree_ = false;
  int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), quad, quad + 4);
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  std::vector<int>& out = open_[at].indices;
  for (int i : idx) out.push_back(base + i);
  batches_[at].indexCount += 6;
  batches_[at].quadCount += 1;
  ++quads_;
  triangles_ += 2;
}

void RenderQueue::addTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices, std::size_t vertexCount,
                               const int* indices, std::size_t indexCount) {
  if (!vertices || !indices || indexCount < 3) return;
  if (allTransparent(vertices, vertexCount)) return;
  indexCount -= indexCount % 3;
  const Bounds bounds = boundsOf(vertices, vertexCount);
  if (cutAway(bounds)) return;
  std::size_t at = batchFor(texture, blend, bounds);
  int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  std::vector<int>& out = open_[at].indices;
  for (std::size_t i = 0; i < indexCount; ++i) {
    int k = indices[i];
    if (k < 0 || static_cast<std::size_t>(k) >= vertexCount) k = 0;  // bad index: degenerate
    out.push_back(base + k);
  }
  batches_[at].indexCount += static_cast<std::uint32_t>(indexCount);
  triangles_ += indexCount / 3;
}

void RenderQueue::flatten() const {
  if (flat_) return;
  indices_.clear();
  for (std::size_t i = 0; i < batches_.size(); ++i) {
    batches_[i].firstIndex = static_cast<std::uint32_t>(indices_.size());
    indices_.insert(indices_.end(), open_[i].indices.begin(), open_[i].indices.end());
  }
  flat_ = true;
}

const std::vector<int>& RenderQueue::indices() const {
  flatten();
  return indices_;
}

const std::vector<RenderBatch>& RenderQueue::batches() const {
  flatten();
  return batches_;
}

void RenderQueue::pushClip(const Rect& worldRect) {
  clips_.push_back(clips_.empty() ? worldRect : intersect(clips_.back(), worldRect));
}

void RenderQueue::popClip() {
  if (!clips_.empty()) clips_.pop_back();
}

void RenderQueue::clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  clips_.clear();
  held_.clear();
  drawingHeld_ = false;
  cutFree_ = false;
  clipMargin_ = -1.f;
  visits_ = 0;
  quads_ = 0;
  triangles_ = 0;
  flat_ = true;
}

void HeadlessBackend::render(const RenderQueue& queue) {
  last_.quads = queue.quadCount();
  last_.triangles = queue.triangleCount();
  last_.batches = queue.batchCount();
  ++frames_;
  totalQuads_ += last_.quads;
}

}  // namespace engine
