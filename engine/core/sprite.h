// Sprite: a node that shows one picture - a whole texture or a frame of a
// sprite sheet - tinted by its displayed colour and opacity, optionally
// mirrored (flipX).
//
// The sprite shares its texture (std::shared_ptr) with the texture cache.
// Its content size is the frame's original (untrimmed) size; a trimmed frame
// is drawn at its offset inside that size. A sprite without a texture draws
// an untextured quad of its content size (a headless stand-in), or nothing
// when the size is zero.
//
// A picture file that a loaded sprite sheet also holds, under the same name,
// is shown from the sheet (create(file), setTexture(file)): the same pixels
// and size, and the sheet's other pictures then draw in the same batch.
// setTextureRect() counts from the texture's corner, so a picture cut into
// tiles that way stays out of the sheets.
//
// Frame animations (Animate) swap the displayed frame. While nothing draws
// they may leave their frame changes for later, like tweens: every read of
// the frame, the texture or the content size, and every write of them,
// makes those first (Node::catchUpActions), so what it sees is what every
// frame end would have shown.
//
//   auto* s = engine::Sprite::create("pepper1.png");
//   auto* f = engine::Sprite::createWithSpriteFrameName("bomb_1.png");
//   s->setFlippedX(true);
//   s->setOpacity(128);
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/texture.h"

namespace engine {

class Sprite : public Node {
 public:
  static Sprite* create();  // empty, size 0
  // The sheet's frame of that name, else through the texture resolver;
  // unknown files give the placeholder.
  static Sprite* create(const std::string& file);
  static Sprite* createWithTexture(const std::shared_ptr<Texture>& texture);
  static Sprite* createWithSpriteFrame(const SpriteFrame& frame);
  // Through the sprite-frame resolver; unknown names give the placeholder.
  static Sprite* createWithSpriteFrameName(const std::string& name);

  bool init() override;

  // Shows the whole texture; the content size becomes the texture's size.
  void setTexture(const std::shared_ptr<Texture>& texture);
  void setTexture(const std::string& file);
  const std::shared_ptr<Texture>& getTexture() const {
    catchUpActions();
    return frame_.texture;
  }

  // Shows the frame; the content size becomes its original size.
  void setSpriteFrame(const SpriteFrame& frame);
  void setSpriteFrame(const std::string& name);
  const SpriteFrame& getSpriteFrame() const {
    catchUpActions();
    return frame_;
  }
  // Same texture and rectangle (what a frame animation compares).
  bool isFrameDisplayed(const SpriteFrame& frame) const;

  // Part of the current texture in pixels (top-left origin); content size
  // becomes the rectangle's size.
  void setTextureRect(const Rect& rect);

  void setBlendMode(BlendMode mode) { blend_ = mode; }
  BlendMode getBlendMode() const { return blend_; }

  void draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) override;

  // Prefer create(): it runs init() and hands the node to the pool (ref.h).
  Sprite() = default;

 private:
  SpriteFrame frame_;
  BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
