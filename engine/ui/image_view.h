// Image views, panels and loading bars: the picture-showing widgets of layouts.
//
//   auto* img = engine::ui::ImageView::create("imgs/Package_txt.png");
//   auto* dim = engine::ui::Panel::create();
//   dim->setBackGroundColor({0, 0, 0});
//   dim->setBackGroundColorOpacity(150);
//   dim->setTouchEnabled(true);                // swallows every touch on it
//   auto* bar = engine::ui::findNode<engine::ui::LoadingBar>(root, "star_loadingBar");
//   bar->setPercent(40);
#pragma once

#include <optional>
#include <string>

#include "engine/core/texture.h"
#include "engine/ui/clipping_node.h"
#include "engine/ui/layout_file.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A picture stretched over the widget's size, or nine-sliced when cap insets
// are set. Loading a picture makes the size the picture's size.
class ImageView : public Widget {
 public:
  static ImageView* create();
  static ImageView* create(const std::string& picture);

  void loadTexture(const std::string& picture);  // a name as loadPicture() takes it
  void setPicture(const SpriteFrame& frame);
  const SpriteFrame& getPicture() const { return frame_; }
  void setCapInsets(const Insets& insets) { insets_ = insets; }  // draws nine-sliced
  void setFlippedY(bool flipped) { flipY_ = flipped; }
  bool isFlippedY() const { return flipY_; }

  void draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) override;

 protected:
  ImageView() = default;

 private:
  SpriteFrame frame_;
  std::optional<Insets> insets_;
  bool flipY_ = false;
};

// A rectangle with an optional background colour (and its own opacity) and an
// optional background picture; may cut its children to its box.
class Panel : public Widget, public Clipper {
 public:
  static Panel* create();
  bool init() override;

  void setBackGroundColor(const Color3B& colour);
  void setBackGroundColorOpacity(std::uint8_t opacity) { bgOpacity_ = opacity; }
  std::uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
  bool hasBackGroundColor() const { return hasColour_; }
  const Color3B& getBackGroundColor() const { return bgColour_; }
  void setBackGroundImage(const std::string& picture);
  void setBackGroundPicture(const SpriteFrame& frame);
  void setClippingEnabled(bool on) { clip_ = on; }
  bool isClippingEnabled() const { return clip_; }

  bool clipContains(const Vec2& world) const override;
  void visit(RenderQueue& queue, const AffineTransform& parent, const DrawState& parentState) override;
  void draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) override;

 protected:
  Panel() = default;

 private:
  bool hasColour_ = false;
  Color3B bgColour_;
  std::uint8_t bgOpacity_ = 255;
  SpriteFrame image_;
  bool hasImage_ = false;
  bool clip_ = false;
};

// A bar picture shown from one end up to a percentage of its length.
class LoadingBar : public Widget {
 public:
  enum class Direction { LeftToRight, RightToLeft };

  static LoadingBar* create();
  static LoadingBar* create(const std::string& picture, float percent = 0);

  void loadTexture(const std::string& picture);
  void setPicture(const SpriteFrame& frame);
  // Clamped to 0..100.
  void setPercent(float percent);
  float getPercent() const { return percent_; }
  void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }
  // The part shown, in node points.
  Rect shownRect() const;

  void draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) override;

 protected:
  LoadingBar() = default;

 private:
  SpriteFrame frame_;
  float percent_ = 100;
  Direction direction_ = Direction::LeftToRight;
};

}  // namespace engine::ui
