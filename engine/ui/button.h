// Button: a widget with three pictures - normal, pressed (while a finger is on
// it) and disabled (when it is not enabled or not bright) - and an optional
// title. A missing pressed or disabled picture shows the normal one. Its size
// is the normal picture's. Touchable from the start (see widget.h for the
// touch events).
//
//   auto* b = engine::ui::Button::create("goBtn_up.png", "goBtn_down.png");
//   b->addTouchEventListener([](engine::ui::Widget* s, engine::ui::Widget::TouchEventType t) {
//     if (t == engine::ui::Widget::TouchEventType::Began) s->setScale(1.05f);
//     if (t == engine::ui::Widget::TouchEventType::Ended || t == engine::ui::Widget::TouchEventType::Canceled) s->setScale(1);
//   });
#pragma once

#include <string>

#include "engine/core/texture.h"
#include "engine/ui/widget.h"

namespace engine::ui {

class Text;

class Button : public Widget {
 public:
  enum class Look { Normal, Pressed, Disabled };

  static Button* create();
  // Picture names as loadPicture() takes them; empty names are skipped.
  static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "");
  bool init() override;

  void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "");
  void loadTextureNormal(const std::string& picture);
  void loadTexturePressed(const std::string& picture);
  void loadTextureDisabled(const std::string& picture);
  void setPictures(const SpriteFrame* normal, const SpriteFrame* pressed, const SpriteFrame* disabled);

  // The picture on show now.
  Look getLook() const;
  const SpriteFrame& getShownPicture() const;

  // A TTF title centred on the button.
  void setTitleText(const std::string& text);
  std::string getTitleText() const;
  void setTitleFontName(const std::string& font);
  void setTitleFontSize(float size);
  void setTitleColor(const Color3B& colour);
  Text* getTitleRenderer() const { return title_; }

  void draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) override;

 protected:
  Button() = default;

 private:
  Text* title();  // made on first use
  SpriteFrame normal_, pressed_, disabled_;
  bool hasPressed_ = false, hasDisabled_ = false;
  Text* title_ = nullptr;  // a child
};

}  // namespace engine::ui
