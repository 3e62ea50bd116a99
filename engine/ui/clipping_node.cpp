/*
 * Cuts drawing to a rectangle by pushing a clip around the visit of the node and its children, and
 * answers the matching question for touches by testing a world point against each clipping
 * ancestor.
 */
#include "engine/ui/clipping_node.h"
#include "engine/ui/make.h"

namespace engine::ui {

bool visibleThroughClippers(const Node* node, const Vec2& world) {
  // The walk starts at the parent, so a clipper does not hide its own points; a null node counts
  // as visible.
  for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
    if (auto* c = dynamic_cast<const Clipper*>(n); c && !c->clipContains(world)) return false;
  return true;
}

ClippingRectNode* ClippingRectNode::create() { return finishCreate(new ClippingRectNode()); }

ClippingRectNode* ClippingRectNode::create(const Rect& region) {
  auto* n = create();
  if (n) n->setClippingRegion(region);
  return n;
}

void ClippingRectNode::setClippingRegion(const Rect& region) {
  region_ = region;
  enabled_ = true;
}

bool ClippingRectNode::clipContains(const Vec2& world) const {
  if (!enabled_) return true;
  return getNodeToWorldTransform().apply(region_).containsPoint(world);
}

void ClippingRectNode::visit(RenderQueue& queue, const AffineTransform& parent, const DrawState& parentState) {
  if (!enabled_ || !isVisible()) {
    Node::visit(queue, parent, parentState);
    return;
  }
  // The queue takes the region in world space, and each push needs its pop after the children.
  queue.pushClip((parent * getNodeToParentTransform()).apply(region_));
  Node::visit(queue, parent, parentState);
  queue.popClip();
}

}  // namespace engine::ui
