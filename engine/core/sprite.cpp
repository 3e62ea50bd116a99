#include "engine/core/sprite.h"

#include <utility>

namespace engine {

Sprite* Sprite::create() { return engine::create<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
  if (hasSpriteFrame(file)) return createWithSpriteFrameName(file);
  return createWithTexture(resolveTexture(file));
}

Sprite* Sprite::createWithTexture(const std::shared_ptr<Texture>& texture) {
  Sprite* s = create();
  s->setTexture(texture);
  return s;
}

Sprite* Sprite::createWithSpriteFrame(const SpriteFrame& frame) {
  Sprite* s = create();
  s->setSpriteFrame(frame);
  return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  return createWithSpriteFrame(resolveSpriteFrame(name));
}

bool Sprite::init() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

void Sprite::setTexture(const std::shared_ptr<Texture>& texture) { setSpriteFrame(SpriteFrame::whole(texture)); }

void Sprite::setTexture(const std::string& file) {
  if (hasSpriteFrame(file))
    setSpriteFrame(resolveSpriteFrame(file));
  else
    setTexture(resolveTexture(file));
}

void Sprite::setSpriteFrame(const SpriteFrame& frame) {
  catchUpActions();  // the write lands after the frame changes it follows
  frame_ = frame;
  setContentSize(frame.originalSize);
}

void Sprite::setSpriteFrame(const std::string& name) { setSpriteFrame(resolveSpriteFrame(name)); }

bool Sprite::isFrameDisplayed(const SpriteFrame& frame) const {
  catchUpActions();
  return frame_.texture == frame.texture && frame_.rect == frame.rect && frame_.rotated == frame.rotated;
}

void Sprite::setTextureRect(const Rect& rect) {
  catchUpActions();
  frame_.rect = rect;
  frame_.rotated = false;
  frame_.offset = Vec2();
  frame_.originalSize = rect.size;
  setContentSize(rect.size);
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) {
  catchUpActions();  // visit() has, unless someone draws the sprite by itself
  const Size& content = getContentSize();
  Size drawn = frame_.texture ? frame_.trimmedSize() : content;
  if (drawn.width <= 0.f || drawn.height <= 0.f) return;

  // Where the trimmed picture sits inside the content rectangle.
  float offsetX = isFlippedX() ? -frame_.offset.x : frame_.offset.x;
  float x0 = (content.width - drawn.width) * 0.5f + offsetX;
  float y0 = (content.height - drawn.height) * 0.5f + frame_.offset.y;
  if (!frame_.texture) x0 = y0 = 0.f;
  Vec2 corners[4] = {{x0, y0}, {x0 + drawn.width, y0}, {x0 + drawn.width, y0 + drawn.height}, {x0, y0 + drawn.height}};

  // Texture coordinates of the picture's bl, br, tr, tl.
  float uv[4][2] = {};
  if (const Texture* t = frame_.texture.get(); t && t->width > 0 && t->height > 0) {
    float u0 = frame_.rect.getMinX() / t->width, u1 = frame_.rect.getMaxX() / t->width;
    float v0 = frame_.rect.getMinY() / t->height, v1 = frame_.rect.getMaxY() / t->height;
    // A rectangle reaching outside its picture (a tile set or sheet that could
    // not be read stands as the small placeholder) shows the whole picture: the
    // renderer refuses coordinates outside it, and would drop the whole frame.
    if (u0 < 0.f || v0 < 0.f || u1 > 1.f || v1 > 1.f) {
      u0 = v0 = 0.f;
      u1 = v1 = 1.f;
    }
    if (!frame_.rotated) {
      float q[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
      std::copy(&q[0][0], &q[0][0] + 8, &uv[0][0]);
    } else {
      // Stored turned a quarter clockwise: the picture's top edge is the
      // atlas rectangle's right edge.
      float q[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
      std::copy(&q[0][0], &q[0][0] + 8, &uv[0][0]);
    }
    if (isFlippedX()) {
      std::swap(uv[0], uv[1]);
      std::swap(uv[2], uv[3]);
    }
  }

  Color4B c(state.color, state.opacity);
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = world.apply(corners[i]);
    v[i].x = p.x;
    v[i].y = p.y;
    v[i].u = uv[i][0];
    v[i].v = uv[i][1];
    v[i].color = c;
  }
  queue.addQuad(frame_.texture.get(), blend_, v);
}

}  // namespace engine
