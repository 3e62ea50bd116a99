// Text widgets of layouts: a TTF text and a bitmap-font text. Each holds a
// label (engine/res/label.h) centred in it; the widget's size follows the text.
//
//   auto* hint = engine::ui::Text::create("Tap to\nplay", "fonts/w9_BG.ttf", 28);
//   hint->setTextColor({96, 52, 14, 255});
//   auto* level = engine::ui::BitmapText::create("7", "fonts/level.fnt");
//   level->setString("8");
#pragma once

#include <string>

#include "engine/res/label.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// What both text widgets share: the text, the font, and the label made from
// them, centred in the widget, whose size follows it.
class TextWidget : public Widget {
 public:
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  Label* getVirtualRenderer() const { return label_; }

 protected:
  TextWidget() = default;
  // Makes the label anew from the text and font (none without a font).
  void rebuild();
  void fit();
  // The label for text_ in font_; null if it cannot be made.
  virtual Label* makeLabel() = 0;

  std::string text_, font_;
  Label* label_ = nullptr;  // a child
};

class Text : public TextWidget {
 public:
  static Text* create();
  static Text* create(const std::string& text, const std::string& font, float size);

  void setFontName(const std::string& font);
  const std::string& getFontName() const { return font_; }
  void setFontSize(float size);
  float getFontSize() const { return size_; }
  void setTextColor(const Color4B& colour);
  const Color4B& getTextColor() const { return colour_; }
  void setTextHorizontalAlignment(TextHAlign align);

 protected:
  Text() = default;

 private:
  Label* makeLabel() override;
  float size_ = 24;
  Color4B colour_{255, 255, 255, 255};
  TextHAlign align_ = TextHAlign::Center;
};

class BitmapText : public TextWidget {
 public:
  static BitmapText* create();
  static BitmapText* create(const std::string& text, const std::string& fntFile);

  void setFntFile(const std::string& fntFile);
  const std::string& getFntFile() const { return font_; }

 protected:
  BitmapText() = default;

 private:
  Label* makeLabel() override;
};

}  // namespace engine::ui
