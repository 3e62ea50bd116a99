#include "engine/core/render.h"

#include <algorithm>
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

bool sameClip(const std::optional<Rect>& a, const std::vector<Rect>& clips) {
  if (clips.empty()) return !a.has_value();
  return a.has_value() && *a == clips.back();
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
  if (clips_.empty()) return false;
  const Rect& clip = clips_.back();
  const float m = clipMargin();
  return b.maxX <= clip.getMinX() - m || b.minX >= clip.getMaxX() + m || b.maxY <= clip.getMinY() - m ||
         b.minY >= clip.getMaxY() + m;
}

bool RenderQueue::uncut(const Bounds& b) const { return clips_.empty() || within(b, clips_.back()); }

bool RenderQueue::sameKind(const RenderBatch& b, const Texture* texture, BlendMode blend, const Bounds& bounds) const {
  if (b.texture != texture || b.blend != blend) return false;
  if (sameClip(b.clip, clips_)) return true;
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
  if (!uncut(bounds)) b.clip = clips_.back();  // geometry its clip does not cut starts an unclipped batch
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
  const Bounds bounds = boundsOf(quad, 4);
  if (cutAway(bounds)) return;  // wholly outside its clip: no pixel
  std::size_t at = batchFor(texture, blend, bounds);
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
