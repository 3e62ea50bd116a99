// Layer: a full-screen node that game screens and dialogs derive from;
// LayerColor: a layer that fills its rectangle with one colour (dimming
// backgrounds, fades).
//
// Like a scene, a layer's position is its bottom-left corner while it scales
// and rotates about its centre; its content size is the visible size.
// Touch handling is added with listeners (event_dispatcher.h).
//
//   class PauseDialog : public engine::Layer {
//    public:
//     bool init() override { if (!Layer::init()) return false; ...; return true; }
//   };
//   auto* dim = engine::LayerColor::create({0, 0, 0, 150});
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/core/texture.h"

namespace engine {

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;

  // Prefer create(): it runs init() and hands the node to the pool (ref.h).
  Layer() = default;
};

class LayerColor : public Layer {
 public:
  // Colour and opacity from `color`; size the visible size, or given.
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  static LayerColor* create();  // transparent black (alpha 0)

  bool initWithColor(const Color4B& color);
  bool initWithColor(const Color4B& color, float width, float height);

  void setBlendMode(BlendMode mode) { blend_ = mode; }
  BlendMode getBlendMode() const { return blend_; }

  // Draws the colour from the middle of `white`, a plain white frame of a
  // sheet, instead of without a texture: the same pixels, and the quad joins
  // the batch of that sheet's pictures drawn around it. A frame without a
  // texture goes back to drawing untextured.
  void setWhiteFrame(const SpriteFrame& white);

  // One quad over (0,0)-(contentSize) in the displayed colour.
  void draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) override;

  // Prefer create(): it runs init() and hands the node to the pool (ref.h).
  LayerColor() = default;

 private:
  BlendMode blend_ = BlendMode::Alpha;
  std::shared_ptr<Texture> white_;  // null: untextured
  Vec2 whiteUV_;                    // the middle of the white frame, normalised
};

}  // namespace engine
