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
// twenty. Geometry that is fully transparent (alpha 0 at every vertex), or
// wholly outside its clip rectangle, changes no pixel either and is left
// out; geometry its clip does not cut joins batches of other clips, or of
// none, that do not cut it either (a piece dropping in through the top of
// the board and the pieces below it are one batch). A quad upright in the
// window (edges along the axes, one colour, a picture not skewed) that its
// clip cuts is cut on the spot to the window pixels the clip lets through,
// texture coordinates with it: it then covers exactly the pixels the clip
// would have left and needs no clip, so it joins unclipped batches too (a
// vegetable growing past the board's top edge and a piece dropping in
// there). Other geometry keeps its clip. A backend (SDL:
// SDL_RenderGeometry per batch; headless: only counts) consumes the queue.
//
// Effects behind pieces: a sparkle behind a piece (an effect child of the
// piece with a negative z) would sit between the piece and the one before
// it, one batch of its own between every two pieces. Visiting holds such an
// effect back (hold()) and draws it when the run of the piece's siblings
// with the same z ends (drawHeld()), with the others held there: one batch
// over the pieces. Where a sparkle reaches over a piece, its own or a
// neighbour, it now shows over it, as effects usually do.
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

class Node;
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

// The window pixels a clip rectangle lets through, at `scale` pixels a
// design point in a window `height` pixels high: x, y of the top-left
// pixel (y down from the window's top), width and height. The corner is
// rounded outwards, the size up. The backend sets exactly these, and the
// queue cuts upright quads to them.
struct ClipPixels {
  int x = 0, y = 0, w = 0, h = 0;
};
ClipPixels clipPixels(const Rect& clip, float scale, float height);

// Everything a node's draw() needs besides the queue.
struct DrawState {
  Color3B color;               // displayed colour (cascaded)
  std::uint8_t opacity = 255;  // displayed opacity (cascaded)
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

  // Holds `effect`, drawn beneath a picture that is among the children of
  // `run` with z `z`, until that run of children ends; `parentWorld` and
  // `parentState` are what it would have been visited with. False (draw it
  // now) while held effects are being drawn.
  bool hold(const Node* run, int z, Node* effect, const AffineTransform& parentWorld, const DrawState& parentState);
  bool holdsEffects() const { return !held_.empty(); }
  // Draws the effects held for the children of `run`, unless their run goes
  // on: `nextZ` is the z of the child visited next (null: the children are
  // done). `draw` visits one of them.
  using DrawHeld = void (*)(Node* effect, RenderQueue& queue, const AffineTransform& parentWorld,
                            const DrawState& parentState);
  void drawHeld(const Node* run, const int* nextZ, DrawHeld draw);
  // Draws every held effect (a visit from a node whose parent does not draw
  // its children, as a test may do).
  void drawAllHeld(DrawHeld draw);
  // Node::visit counts its visits: when the outermost one ends, effects
  // still held are drawn (endVisit() is true).
  void beginVisit() { ++visits_; }
  bool endVisit() { return --visits_ == 0 && !held_.empty(); }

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
  struct Held {
    const Node* run;
    int z;
    std::optional<Rect> clip;   // in force where it was held
    Node* effect;
    AffineTransform parentWorld;
    DrawState parentState;
  };
  void drawGroup(std::size_t first, DrawHeld draw);
  bool sameKind(const RenderBatch& b, const Texture* texture, BlendMode blend, const Bounds& bounds) const;
  // Clips and geometry: design points of margin for a pixel-exact answer
  // at the frame's scale; wholly inside `clip`; wholly outside the clip in
  // force; not cut by the clip in force.
  float clipMargin() const;
  // Cuts `quad` to the pixels its clip lets through, when it is upright
  // and evenly coloured (false: it keeps the clip). `cut` is empty when
  // nothing of it is left.
  bool cutToClip(const Vertex quad[4], Vertex cut[4], bool& empty) const;
  const Rect* clip() const { return clips_.empty() || cutFree_ ? nullptr : &clips_.back(); }
  bool within(const Bounds& b, const Rect& clip) const;
  bool cutAway(const Bounds& b) const;
  bool uncut(const Bounds& b) const;
  void flatten() const;

  std::vector<Vertex> vertices_;
  std::vector<Open> open_;  // per batch; emptied, not freed, by clear()
  std::vector<Rect> clips_;
  std::vector<Held> held_;
  std::vector<Held> drawing_;  // the group being drawn, kept for its storage
  bool drawingHeld_ = false;
  std::vector<Rect> clipsOutside_;  // the clips of the visit, while held effects are drawn
  int visits_ = 0;
  mutable float clipMargin_ = -1.f;  // clipMargin(), worked out once a frame
  mutable float scale_ = 0.f, height_ = 0.f;  // the frame's, with clipMargin_
  bool cutFree_ = false;  // the quad being added was cut to its clip: the clip no longer applies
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

}  // namespace engine
