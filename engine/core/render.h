// What drawing produces: a render queue of textured, coloured triangles in
// world (design) coordinates, grouped into batches, handed once per frame to
// a RenderBackend.
//
// Visiting the scene in drawing order appends quads (two triangles) and
// triangle lists. Consecutive geometry with the same texture, blend mode and
// clip rectangle joins the previous batch, so a board of pieces from one atlas
// is one batch. A backend (SDL: SDL_RenderGeometry per batch; headless: only
// counts) consumes the queue.
//
// Coordinates: x, y in design points, origin bottom-left, y up. The backend
// maps them to window pixels (Director's visible origin/size and frame size).
// Texture coordinates u, v are normalised with v = 0 at the top row of the
// texture.
//
//   void MyNode::draw(RenderQueue& q, const AffineTransform& world, const DrawState& s) {
//     Vertex v[4]; ... q.addQuad(nullptr, BlendMode::Alpha, v);
//   }
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

struct Texture;

enum class BlendMode : std::uint8_t { Alpha, Additive };

struct Vertex {
  float x = 0.f, y = 0.f;  // world design points
  float u = 0.f, v = 0.f;  // normalised texture coordinates
  Color4B color;           // multiplied with the texture
};

struct RenderBatch {
  const Texture* texture = nullptr;  // null: untextured (colour only)
  BlendMode blend = BlendMode::Alpha;
  std::optional<Rect> clip;      // world rectangle, or none
  std::uint32_t firstIndex = 0;  // into RenderQueue::indices()
  std::uint32_t indexCount = 0;  // multiple of 3
  std::uint32_t quadCount = 0;   // quads that went into this batch
};

class RenderQueue {
 public:
  // Vertices in order bottom-left, bottom-right, top-right, top-left.
  void addQuad(const Texture* texture, BlendMode blend, const Vertex quad[4]);
  // Any triangle list: `indices` index into `vertices` (count multiple of 3).
  void addTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices, std::size_t vertexCount,
                    const int* indices, std::size_t indexCount);

  // Clipping for scroll views: geometry added between push and pop is cut to
  // the intersection of every pushed rectangle (world coordinates).
  void pushClip(const Rect& worldRect);
  void popClip();

  void clear();

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  const std::vector<RenderBatch>& batches() const { return batches_; }
  std::size_t quadCount() const { return quads_; }
  std::size_t triangleCount() const { return indices_.size() / 3; }

 private:
  RenderBatch& batchFor(const Texture* texture, BlendMode blend);
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<RenderBatch> batches_;
  std::vector<Rect> clips_;
  std::size_t quads_ = 0;
};

// Consumes one frame's queue. The Director calls render() once per frame
// after visiting the running scene, only when a backend is set.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void render(const RenderQueue& queue) = 0;
};

// Everything a node's draw() needs besides the queue.
struct DrawState {
  Color3B color;               // displayed colour (cascaded)
  std::uint8_t opacity = 255;  // displayed opacity (cascaded)
};

}  // namespace engine
