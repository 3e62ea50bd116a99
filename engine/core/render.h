// What drawing produces: a render queue of textured, coloured triangles in
// world (design) coordinates, grouped into batches, handed once per frame to
// a RenderBackend.
//
// Visiting the scene in drawing order appends quads (two triangles) and
// triangle lists. Geometry with the same texture, blend mode and clip
// rectangle as the previous batch joins it, so a board of pieces from one
// atlas is one batch. It also joins an earlier batch of the same kind when
// nothing drawn since that batch comes near it: moving it forward past
// pictures it does not touch changes no pixel, and a heads-up display whose
// pictures and digits alternate between two sheets is two batches, not
// twenty. Geometry that is fully transparent (alpha 0 at every vertex)
// changes no pixel either and is left out. A backend (SDL:
// SDL_RenderGeometry per batch; headless: only counts) consumes the queue.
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
  // Each batch's indices lie together, in batch order.
  const std::vector<int>& indices() const;
  const std::vector<RenderBatch>& batches() const;
  std::size_t batchCount() const { return batches_.size(); }
  std::size_t quadCount() const { return quads_; }
  std::size_t triangleCount() const { return triangles_; }

 private:
  // World rectangle a batch's geometry covers, for the overlap test.
  struct Bounds {
    float minX = 0.f, minY = 0.f, maxX = -1.f, maxY = -1.f;  // empty
    void add(const Bounds& b);
    bool near(const Bounds& b) const;
  };
  struct Open {
    std::vector<int> indices;
    Bounds bounds;               // all of the batch's geometry
    std::vector<Bounds> pieces;  // each quad or triangle list
    bool near(const Bounds& b) const;
  };
  static Bounds boundsOf(const Vertex* vertices, std::size_t count);
  // The batch new geometry of this kind and extent goes into.
  std::size_t batchFor(const Texture* texture, BlendMode blend, const Bounds& bounds);
  bool sameKind(const RenderBatch& b, const Texture* texture, BlendMode blend) const;
  void flatten() const;

  std::vector<Vertex> vertices_;
  std::vector<Open> open_;  // per batch; emptied, not freed, by clear()
  std::vector<Rect> clips_;
  std::size_t quads_ = 0;
  std::size_t triangles_ = 0;
  // Flattened on demand from open_.
  mutable std::vector<RenderBatch> batches_;
  mutable std::vector<int> indices_;
  mutable bool flat_ = true;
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
