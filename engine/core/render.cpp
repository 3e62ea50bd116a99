#include "engine/core/render.h"

#include <algorithm>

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
}  // namespace

RenderBatch& RenderQueue::batchFor(const Texture* texture, BlendMode blend) {
  if (!batches_.empty()) {
    RenderBatch& last = batches_.back();
    if (last.texture == texture && last.blend == blend && sameClip(last.clip, clips_)) return last;
  }
  RenderBatch b;
  b.texture = texture;
  b.blend = blend;
  if (!clips_.empty()) b.clip = clips_.back();
  b.firstIndex = static_cast<std::uint32_t>(indices_.size());
  batches_.push_back(b);
  return batches_.back();
}

void RenderQueue::addQuad(const Texture* texture, BlendMode blend, const Vertex quad[4]) {
  RenderBatch& b = batchFor(texture, blend);
  int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), quad, quad + 4);
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  for (int i : idx) indices_.push_back(base + i);
  b.indexCount += 6;
  b.quadCount += 1;
  ++quads_;
}

void RenderQueue::addTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices, std::size_t vertexCount,
                               const int* indices, std::size_t indexCount) {
  if (!vertices || !indices || indexCount < 3) return;
  indexCount -= indexCount % 3;
  RenderBatch& b = batchFor(texture, blend);
  int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  for (std::size_t i = 0; i < indexCount; ++i) {
    int k = indices[i];
    if (k < 0 || static_cast<std::size_t>(k) >= vertexCount) k = 0;  // bad index: degenerate
    indices_.push_back(base + k);
  }
  b.indexCount += static_cast<std::uint32_t>(indexCount);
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
  quads_ = 0;
}

void HeadlessBackend::render(const RenderQueue& queue) {
  last_.quads = queue.quadCount();
  last_.triangles = queue.triangleCount();
  last_.batches = queue.batches().size();
  ++frames_;
  totalQuads_ += last_.quads;
}

}  // namespace engine
