// A node that shows its children only inside a rectangle (the shop's success
// halo is cut to 900 x 319). The rectangle is in the node's own coordinates;
// rotation of the node is not honoured by the cut (its bounds are used).
// Touches outside the rectangle do not reach widgets below it.
//
//   auto* clip = engine::ui::ClippingRectNode::create({0, 0, 900, 319});
//   clip->addChild(halo);
#pragma once

#include "engine/core/node.h"

namespace engine::ui {

// Anything that cuts what its children show (clipping nodes, scroll views,
// clipping panels); widgets ask it whether a touch point is visible.
class Clipper {
 public:
  virtual ~Clipper() = default;
  // True when the world point lies inside the cut, or when cutting is off.
  virtual bool clipContains(const Vec2& world) const = 0;
};

// True when no clipping ancestor of `node` hides the world point.
bool visibleThroughClippers(const Node* node, const Vec2& world);

class ClippingRectNode : public Node, public Clipper {
 public:
  static ClippingRectNode* create(const Rect& region);
  static ClippingRectNode* create();  // clipping off until a region is set

  void setClippingRegion(const Rect& region);
  const Rect& getClippingRegion() const { return region_; }
  void setClippingEnabled(bool on) { enabled_ = on; }
  bool isClippingEnabled() const { return enabled_; }

  bool clipContains(const Vec2& world) const override;
  void visit(RenderQueue& queue, const AffineTransform& parent, const DrawState& parentState) override;

 protected:
  ClippingRectNode() = default;

 private:
  Rect region_;
  bool enabled_ = false;
};

}  // namespace engine::ui
