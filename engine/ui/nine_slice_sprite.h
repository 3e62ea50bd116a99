// A picture that stretches without stretching its corners: dialog panels and
// frames of any size from one small picture ("showBox1.png" full width and
// 408 high). The content size is the size it is drawn at.
//
//   auto* panel = engine::ui::NineSliceSprite::create("showBox1.png");  // insets: a third each side
//   panel->setContentSize({800, 408});
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/core/texture.h"
#include "engine/ui/layout_file.h"

namespace engine::ui {

class NineSliceSprite : public Node {
 public:
  // A picture name as loadPicture() takes it; without insets a third of the
  // picture on each side stays unstretched. The size starts as the picture's.
  static NineSliceSprite* create(const std::string& picture);
  static NineSliceSprite* create(const std::string& picture, const Insets& insets);
  static NineSliceSprite* createWithSpriteFrame(const SpriteFrame& frame, const Insets& insets);

  void setPicture(const SpriteFrame& frame);
  const SpriteFrame& getPicture() const { return frame_; }
  // Corner sizes in picture points.
  void setInsets(const Insets& insets) { insets_ = insets; }
  const Insets& getInsets() const { return insets_; }
  void setBlendMode(BlendMode mode) { blend_ = mode; }

  void draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) override;

 protected:
  NineSliceSprite() = default;

 private:
  SpriteFrame frame_;
  Insets insets_;
  BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine::ui
