/*
 * Draws pictures, coloured boxes and partly filled bars into the box given by the widget's content
 * size. Loading a picture into an image view or a bar also sets that size, so a size of one's own
 * has to be set afterwards, and the picture is then stretched to it. A panel keeps its size
 * whatever its background, and can clip its children through the same push and pop pair as
 * ClippingRectNode.
 */
#include "engine/ui/image_view.h"
#include "engine/ui/make.h"

#include <algorithm>

#include "engine/ui/picture.h"

namespace engine::ui {

// ---- ImageView ---------------------------------------------------------

ImageView* ImageView::create() { return finishCreate(new ImageView()); }

ImageView* ImageView::create(const std::string& picture) {
  auto* v = create();
  if (v) v->loadTexture(picture);
  return v;
}

void ImageView::loadTexture(const std::string& picture) { setPicture(loadPicture(picture)); }

void ImageView::setPicture(const SpriteFrame& frame) {
  frame_ = frame;
  setContentSize(pictureSize(frame));
}

void ImageView::draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) {
  Rect box(Vec2(), getContentSize());
  if (insets_) {
    drawNineSlice(queue, world, state, frame_, *insets_, box, BlendMode::Alpha);
    return;
  }
  Size s = pictureSize(frame_);
  drawPicturePart(queue, world, state, frame_, Rect(Vec2(), s), box, BlendMode::Alpha, isFlippedX(), flipY_);
}

// ---- Panel -------------------------------------------------------------

Panel* Panel::create() { return finishCreate(new Panel()); }

bool Panel::init() {
  if (!Widget::init()) return false;
  // The box then runs up and right from the panel's position.
  setAnchorPoint({0, 0});
  return true;
}

void Panel::setBackGroundColor(const Color3B& colour) {
  bgColour_ = colour;
  hasColour_ = true;
}

void Panel::setBackGroundImage(const std::string& picture) { setBackGroundPicture(loadPicture(picture)); }

void Panel::setBackGroundPicture(const SpriteFrame& frame) {
  image_ = frame;
  hasImage_ = true;
}

bool Panel::clipContains(const Vec2& world) const {
  if (!clip_) return true;
  return getNodeToWorldTransform().apply(Rect(Vec2(), getContentSize())).containsPoint(world);
}

void Panel::visit(RenderQueue& queue, const AffineTransform& parent, const DrawState& parentState) {
  // An invisible panel takes the plain path too, so no clip is pushed for it.
  if (!clip_ || !isVisible()) {
    Widget::visit(queue, parent, parentState);
    return;
  }
  queue.pushClip((parent * getNodeToParentTransform()).apply(Rect(Vec2(), getContentSize())));
  Widget::visit(queue, parent, parentState);
  queue.popClip();
}

void Panel::draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) {
  Rect box(Vec2(), getContentSize());
  if (hasColour_) {
    DrawState fill;
    // The background is tinted by the inherited colour and faded by the inherited opacity: a red
    // of 200 under 128 gives 200 * 128 / 255 = 100, rounded down. The picture is drawn afterwards
    // and so lies over the fill.
    fill.color = Color3B(uint8_t(bgColour_.r * state.color.r / 255), uint8_t(bgColour_.g * state.color.g / 255),
                         uint8_t(bgColour_.b * state.color.b / 255));
    fill.opacity = uint8_t(bgOpacity_ * state.opacity / 255);
    drawBox(queue, world, fill, box);
  }
  if (hasImage_) drawPicturePart(queue, world, state, image_, Rect(Vec2(), pictureSize(image_)), box, BlendMode::Alpha);
}

// ---- LoadingBar --------------------------------------------------------

LoadingBar* LoadingBar::create() { return finishCreate(new LoadingBar()); }

LoadingBar* LoadingBar::create(const std::string& picture, float percent) {
  auto* b = create();
  if (!b) return nullptr;
  b->loadTexture(picture);
  b->setPercent(percent);
  return b;
}

void LoadingBar::loadTexture(const std::string& picture) { setPicture(loadPicture(picture)); }

void LoadingBar::setPicture(const SpriteFrame& frame) {
  frame_ = frame;
  setContentSize(pictureSize(frame));
}

void LoadingBar::setPercent(float percent) { percent_ = std::clamp(percent, 0.f, 100.f); }

Rect LoadingBar::shownRect() const {
  const Size& s = getContentSize();
  float w = s.width * percent_ / 100.f;
  // Right to left keeps the right end in place: at 40 percent a bar 100 wide shows x from 60 to
  // 100.
  return direction_ == Direction::LeftToRight ? Rect(0, 0, w, s.height) : Rect(s.width - w, 0, w, s.height);
}

void LoadingBar::draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) {
  const Size& box = getContentSize();
  Size pic = pictureSize(frame_);
  // Must come before the divisions by the box size below.
  if (box.width <= 0 || box.height <= 0) return;
  Rect shown = shownRect();
  // The same fraction of the picture, stretched when the bar's size differs from it.
  float kx = pic.width / box.width, ky = pic.height / box.height;
  // With a picture 200 wide on a bar 100 wide, kx is 2, so the shown part from 60 to 100 takes the
  // picture from 120 to 200.
  Rect source(shown.origin.x * kx, shown.origin.y * ky, shown.size.width * kx, shown.size.height * ky);
  drawPicturePart(queue, world, state, frame_, source, shown, BlendMode::Alpha, isFlippedX());
}

}  // namespace engine::ui
