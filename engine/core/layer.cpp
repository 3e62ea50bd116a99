/*
 * Sizes layers to the visible area and paints a colour layer as one quad. The LayerColor factories
 * end in initWithColor(), which stores colour and opacity in the node. They reach draw() through
 * the DrawState, after visit() has applied any cascading from the parent.
 */
#include "engine/core/layer.h"

#include "engine/core/director.h"

namespace engine {

Layer* Layer::create() { return engine::create<Layer>(); }

bool Layer::init() {
  setContentSize(Director::getInstance()->getVisibleSize());
  setAnchorPoint(Vec2(0.5f, 0.5f));
  // For an 800 x 1280 layer at (0, 0) the pivot is then (400, 640), while the corner stays at (0,
  // 0).
  setIgnoreAnchorPointForPosition(true);
  return true;
}

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color) {
  auto* l = new LayerColor();
  if (!l->initWithColor(color)) {
    // Not in the pool yet, so the reference from new is dropped directly.
    l->release();
    return nullptr;
  }
  l->autorelease();
  return l;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* l = new LayerColor();
  if (!l->initWithColor(color, width, height)) {
    l->release();
    return nullptr;
  }
  l->autorelease();
  return l;
}

bool LayerColor::initWithColor(const Color4B& color) {
  Size s = Director::getInstance()->getVisibleSize();
  return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  setColor(Color3B(color.r, color.g, color.b));
  setOpacity(color.a);
  // Must follow Layer::init(), which sets the visible size.
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::setWhiteFrame(const SpriteFrame& white) {
  // A texture without width or height counts as none, which keeps the divisions below from
  // dividing by zero.
  white_ = white.texture && white.texture->width > 0 && white.texture->height > 0 ? white.texture : nullptr;
  if (!white_) return;
  // The middle of the frame: smoothing there reads only the frame's own pixels.
  whiteUV_ = Vec2(white.rect.getMidX() / float(white_->width), white.rect.getMidY() / float(white_->height));
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) {
  const Size& s = getContentSize();
  if (s.width <= 0.f || s.height <= 0.f) return;
  Color4B c(state.color, state.opacity);
  Vec2 corners[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = world.apply(corners[i]);
    v[i].x = p.x;
    v[i].y = p.y;
    v[i].color = c;
    // All four vertices share one point, so the quad reads a single spot of the sheet: a 4 x 4
    // frame at (8, 8) in a 100 x 100 texture gives (0.1, 0.1).
    v[i].u = whiteUV_.x;
    v[i].v = whiteUV_.y;
  }
  queue.addQuad(white_.get(), blend_, v);
}

}  // namespace engine
