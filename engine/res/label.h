#pragma once
// Text on screen: TrueType labels (a font file at a size, through SDL2_ttf)
// and bitmap-font labels (a BMFont .fnt file and its page pictures).
//
//   auto* title = engine::Label::createWithTTF("Level 3", "fonts/round.ttf", 40);
//   title->setTextColor({255, 230, 120, 255});
//   auto* box = engine::Label::createWithTTF("Form a T type\nof any kind.", "fonts/round.ttf", 28,
//                                            {400, 0}, engine::TextHAlign::Center);
//   auto* score = engine::Label::createWithBMFont("fonts/score.fnt", "12345");
//   score->setString("12350");
//
// "\n" breaks a line. A box (dimensions) wider than 0 wraps words at its
// width and aligns lines inside it; a box height above 0 fixes the height
// and places the text block at the vertical alignment. Without a box the
// label is as large as its text. The content size is in design points and
// the anchor is the centre, as for sprites. The text colour is multiplied
// with the label's own colour and opacity, so tint actions work on labels.
//
// Headless (no window), a TrueType label still measures its text with the
// font, so layout code sees real sizes; nothing is drawn into pixels. The
// font library is opened with the first TrueType label. A missing font file
// or glyph is logged once and draws nothing (size 0).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/texture.h"
#include "engine/res/bmfont.h"
#include "engine/res/text_layout.h"

namespace engine {

namespace detail {
struct BMFace;  // a bitmap font as labels use it (label.cpp)
}

class Label : public Node {
 public:
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions = Size(), TextHAlign hAlign = TextHAlign::Left,
                              TextVAlign vAlign = TextVAlign::Top);
  static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                 TextHAlign hAlign = TextHAlign::Left, float maxLineWidth = 0);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }

  void setTextColor(const Color4B& color) { textColor_ = color; }
  const Color4B& getTextColor() const { return textColor_; }

  void setAlignment(TextHAlign h, TextVAlign v = TextVAlign::Top);
  TextHAlign getHorizontalAlignment() const { return hAlign_; }
  TextVAlign getVerticalAlignment() const { return vAlign_; }
  // The box: width wraps (0 = no wrapping), height fixes the height (0 = as tall as the text).
  void setDimensions(float width, float height);
  Size getDimensions() const { return dimensions_; }
  void setMaxLineWidth(float width) { setDimensions(width, dimensions_.height); }

  float getFontSize() const { return fontSize_; }
  const std::string& getFontFile() const { return fontFile_; }
  bool isBMFont() const { return face_ != nullptr; }
  // Lines as laid out (after wrapping).
  const std::vector<std::string>& getLines() const {
    catchUpContentSize();
    return lines_;
  }

  void draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) override;

  // Drops cached fonts (tests, shutdown).
  static void clearFontCaches();

 protected:
  Label() = default;

 private:
  struct Glyph {
    Rect local;  // design points, in the label's content space
    Rect uv;     // normalised; origin top-left
    const Texture* page = nullptr;
  };
  void relayout();
  // A bitmap-font label's lines and size wait until they are read or drawn:
  // the score changes far more often than anyone looks at its label.
  void workOutContentSize() override { layoutBMFont(false); }
  // Logs, once each, the characters of the text the font has no glyph for,
  // when the text is set (as laying it out at once would).
  void noteMissingGlyphs() const;
  void layoutTTF();
  // Lines and size always; the glyphs' quads only when `placeGlyphs`: they
  // are needed only when drawn, so until then they wait (glyphsStale_).
  void layoutBMFont(bool placeGlyphs);

  std::string text_;
  std::string fontFile_;
  float fontSize_ = 0;
  Size dimensions_;
  TextHAlign hAlign_ = TextHAlign::Left;
  TextVAlign vAlign_ = TextVAlign::Top;
  Color4B textColor_{255, 255, 255, 255};
  std::vector<std::string> lines_;

  std::shared_ptr<Texture> texture_;      // TrueType: the rendered block
  std::shared_ptr<const detail::BMFace> face_;  // bitmap font
  std::shared_ptr<const std::vector<std::shared_ptr<Texture>>> pages_;  // the face's, when made
  std::vector<Glyph> glyphs_;
  bool glyphsStale_ = false;
};

}  // namespace engine
