/*
 * Picks one of up to three pictures from the widget's state and draws it over the button's whole
 * size, with an optional text child on top. The texture loaders turn a name into a SpriteFrame and
 * hand it to setPictures(), which stores the pictures, the flags and the size. When drawing,
 * getLook() turns the widget state into a look and getShownPicture() turns the look into a
 * picture. The title setters go through title(), which makes the child on first need, so they can
 * come in any order.
 */
#include "engine/ui/button.h"
#include "engine/ui/make.h"

#include "engine/ui/picture.h"
#include "engine/ui/text.h"

namespace engine::ui {

Button* Button::create() { return finishCreate(new Button()); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  auto* b = create();
  if (b) b->loadTextures(normal, pressed, disabled);
  return b;
}

bool Button::init() {
  if (!Widget::init()) return false;
  setTouchEnabled(true);
  return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  if (!normal.empty()) loadTextureNormal(normal);
  if (!pressed.empty()) loadTexturePressed(pressed);
  if (!disabled.empty()) loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& picture) {
  SpriteFrame f = loadPicture(picture);
  setPictures(&f, nullptr, nullptr);
}

void Button::loadTexturePressed(const std::string& picture) {
  SpriteFrame f = loadPicture(picture);
  setPictures(nullptr, &f, nullptr);
}

void Button::loadTextureDisabled(const std::string& picture) {
  SpriteFrame f = loadPicture(picture);
  setPictures(nullptr, nullptr, &f);
}

// A null argument leaves that picture as it was, so the loaders can change one at a time. The
// frames are copied, which is why callers may pass the address of a local.
void Button::setPictures(const SpriteFrame* normal, const SpriteFrame* pressed, const SpriteFrame* disabled) {
  if (normal) {
    normal_ = *normal;
    setContentSize(pictureSize(normal_));
    // The title is placed by absolute position, so a new size means centring it again.
    if (title_) title_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  }
  if (pressed) pressed_ = *pressed, hasPressed_ = true;
  if (disabled) disabled_ = *disabled, hasDisabled_ = true;
}

Button::Look Button::getLook() const {
  // Tested before the highlight, so a disabled button that is still held shows its disabled look.
  if (!isEnabled() || !isBright()) return Look::Disabled;
  if (isHighlighted()) return Look::Pressed;
  return Look::Normal;
}

const SpriteFrame& Button::getShownPicture() const {
  switch (getLook()) {
    case Look::Disabled: return hasDisabled_ ? disabled_ : normal_;
    case Look::Pressed: return hasPressed_ ? pressed_ : normal_;
    case Look::Normal: break;
  }
  return normal_;
}

Text* Button::title() {
  if (!title_) {
    title_ = Text::create("", "", 24);
    title_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(title_, 1);
  }
  return title_;
}

void Button::setTitleText(const std::string& text) { title()->setString(text); }
std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }
void Button::setTitleFontName(const std::string& font) { title()->setFontName(font); }
void Button::setTitleFontSize(float size) { title()->setFontSize(size); }
void Button::setTitleColor(const Color3B& colour) { title()->setColor(colour); }

void Button::draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) {
  const SpriteFrame& f = getShownPicture();
  // Source is the whole picture and target the content size: a 90 x 40 pressed picture on a 100 x
  // 50 button is stretched to 100 x 50.
  drawPicturePart(queue, world, state, f, Rect(Vec2(), pictureSize(f)), Rect(Vec2(), getContentSize()),
                  BlendMode::Alpha, isFlippedX());
}

}  // namespace engine::ui
