#pragma once
// Laying out and drawing TrueType text (engine internal, SDL2_ttf, opened
// with the first font: media_libraries.h): "\n" breaks lines, a box width
// wraps words, lines align left, centre or right. Glyphs are drawn white; a
// label tints them with its colour when drawing. Main thread only.
#include <string>
#include <vector>

#include "engine/res/load_result.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

namespace detail {

struct TextLayout {
  std::vector<std::string> lines;
  std::vector<int> lineWidths;
  int lineHeight = 0;
  int width = 0;   // of the text block (box width when one is set)
  int height = 0;  // of the text block (box height when one is set)
};

// The font at a pixel size, cached; nullptr with a logged-once error when the
// file is missing or unreadable.
TTF_Font* openFont(const std::string& file, int size);

// Lines of text at the font; boxWidth > 0 wraps words (a word longer than
// the box is broken between characters).
TextLayout layoutText(TTF_Font* font, const std::string& text, int boxWidth, int boxHeight);

// The whole block as white-on-transparent RGBA; nullptr for an empty block.
// The caller frees it with freeImage (image_decode.h).
SDL_Surface* renderText(TTF_Font* font, const TextLayout& layout, TextHAlign h, TextVAlign v);

void closeAllFonts();

}  // namespace detail
}  // namespace engine
