/*
 * Builds nine-slice sprites from a name or a frame, all through createWithSpriteFrame(), and
 * leaves each draw to drawNineSlice(), which stretches the stored frame over the current content
 * size.
 */
#include "engine/ui/nine_slice_sprite.h"
#include "engine/ui/make.h"

#include "engine/ui/picture.h"

namespace engine::ui {

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(const SpriteFrame& frame, const Insets& insets) {
  auto* s = finishCreate(new NineSliceSprite());
  if (!s) return nullptr;
  s->setAnchorPoint({0.5f, 0.5f});
  s->setPicture(frame);
  s->setInsets(insets);
  return s;
}

NineSliceSprite* NineSliceSprite::create(const std::string& picture, const Insets& insets) {
  return createWithSpriteFrame(loadPicture(picture), insets);
}

NineSliceSprite* NineSliceSprite::create(const std::string& picture) {
  SpriteFrame frame = loadPicture(picture);
  return createWithSpriteFrame(frame, defaultInsets(frame));
}

void NineSliceSprite::setPicture(const SpriteFrame& frame) {
  frame_ = frame;
  // Puts the size back to the picture's own, so after a picture change a stretched sprite needs
  // its content size set again; the insets stay as they were.
  setContentSize(pictureSize(frame));
}

void NineSliceSprite::draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) {
  drawNineSlice(queue, world, state, frame_, insets_, Rect(Vec2(), getContentSize()), blend_);
}

}  // namespace engine::ui
