/*
 * Keeps a text widget and its label child in step. Setters store their value first, then either
 * change the live label and call fit(), or call rebuild(), which drops the label and asks the
 * subclass's makeLabel() for a new one. Because the fields hold the full state, a label made later
 * still gets the text, font and colour set earlier.
 */
#include "engine/ui/text.h"
#include "engine/ui/make.h"

namespace engine::ui {

// ---- what both share ---------------------------------------------------

void TextWidget::rebuild() {
  if (label_) {
    label_->removeFromParent();
    // Cleared at once, because an empty font or a failed makeLabel leaves the widget without a
    // label.
    label_ = nullptr;
  }
  if (font_.empty()) {
    setContentSize(Size());
    return;
  }
  label_ = makeLabel();
  if (!label_) return;
  addChild(label_, -1);
  fit();
}

void TextWidget::fit() {
  if (!label_) return;
  setContentSize(label_->getContentSize());
  // A label of 120 by 30 makes the widget that size and sits at (60, 15).
  label_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void TextWidget::setString(const std::string& text) {
  text_ = text;
  if (label_) {
    label_->setString(text);
    fit();
  } else {
    rebuild();
  }
}

// ---- Text --------------------------------------------------------------

Text* Text::create() { return finishCreate(new Text()); }

Text* Text::create(const std::string& text, const std::string& font, float size) {
  auto* t = create();
  if (!t) return nullptr;
  t->text_ = text;
  t->font_ = font;
  // Fields are set directly so the label is built once, not once per setter. A size of 0 or less
  // becomes 24.
  t->size_ = size > 0 ? size : 24;
  t->rebuild();
  return t;
}

Label* Text::makeLabel() {
  Label* label = Label::createWithTTF(text_, font_, size_, Size(), align_);
  if (label) label->setTextColor(colour_);
  return label;
}

void Text::setFontName(const std::string& font) {
  font_ = font;
  rebuild();
}

void Text::setFontSize(float size) {
  if (size <= 0) return;
  size_ = size;
  rebuild();
}

void Text::setTextColor(const Color4B& colour) {
  colour_ = colour;
  // No fit() here: colour does not change the size.
  if (label_) label_->setTextColor(colour);
}

void Text::setTextHorizontalAlignment(TextHAlign align) {
  align_ = align;
  if (label_) {
    label_->setAlignment(align);
    fit();
  }
}

// ---- BitmapText --------------------------------------------------------

BitmapText* BitmapText::create() { return finishCreate(new BitmapText()); }

BitmapText* BitmapText::create(const std::string& text, const std::string& fntFile) {
  auto* t = create();
  if (!t) return nullptr;
  t->text_ = text;
  t->font_ = fntFile;
  t->rebuild();
  return t;
}

Label* BitmapText::makeLabel() { return Label::createWithBMFont(font_, text_, TextHAlign::Center); }

void BitmapText::setFntFile(const std::string& fntFile) {
  font_ = fntFile;
  rebuild();
}

}  // namespace engine::ui
