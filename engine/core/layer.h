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

#include "engine/core/node.h"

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

  // One untextured quad over (0,0)-(contentSize) in the displayed colour.
  void draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) override;

  // Prefer create(): it runs init() and hands the node to the pool (ref.h).
  LayerColor() = default;

 private:
  BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
