/*
 * Measures, wraps and draws text. A font from openFont goes into layoutText, which splits the
 * string into lines with their widths and a block size, and renderText then places exactly those
 * lines, so it needs the same font the layout was measured with. Fonts belong to a static cache
 * until closeAllFonts or the end of the program, so callers do not close what openFont gives them.
 */
#include "engine/res/text_layout.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/res/file_utils.h"
#include "engine/res/media_libraries.h"
#include "engine/res/res_log.h"

namespace engine::detail {

namespace {

// The open fonts, closed when the program ends if nobody closed them before
// (a headless program never quits the font library). A font is only ever
// opened once the font library is.
struct FontCache : std::map<std::pair<std::string, int>, TTF_Font*> {
  // Failed opens are cached as null entries and have nothing to close.
  ~FontCache() {
    for (auto& entry : *this)
      if (entry.second) fontLibrary()->CloseFont(entry.second);
  }
};

FontCache& fonts() {
  static FontCache f;
  return f;
}

// An empty string or a failed measurement gives 0, which fits into every positive box.
int widthOf(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || fontLibrary()->SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Bytes of the form 10xxxxxx continue a character, so a two-byte letter at 0 gives 2. At least one
// byte is always passed, which ends the loops even on malformed text.
size_t utf8Next(const std::string& s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// Wraps one paragraph (no "\n") into lines no wider than box.
void wrapParagraph(TTF_Font* font, const std::string& para, int box, std::vector<std::string>& out) {
  // An empty paragraph has width 0 and leaves here as an empty line, which keeps blank lines in
  // the text.
  if (box <= 0 || widthOf(font, para) <= box) {
    out.push_back(para);
    return;
  }
  std::string line;
  size_t i = 0;
  while (i < para.size()) {
    size_t wordEnd = para.find(' ', i);
    if (wordEnd == std::string::npos) wordEnd = para.size();
    std::string word = para.substr(i, wordEnd - i);
    // The joined text is measured as a whole, so the space and any kerning count too.
    std::string candidate = line.empty() ? word : line + " " + word;
    if (widthOf(font, candidate) <= box) {
      line = candidate;
    } else {
      if (!line.empty()) out.push_back(line);
      line.clear();
      // A word wider than the box is cut between characters.
      std::string piece;
      // A word that would fit on a line of its own also passes through here and comes out whole in
      // piece.
      for (size_t c = 0; c < word.size();) {
        size_t n = utf8Next(word, c);
        std::string next = piece + word.substr(c, n - c);
        // The test for an empty piece lets a single character wider than the box through, so no
        // empty line is produced.
        if (!piece.empty() && widthOf(font, next) > box) {
          out.push_back(piece);
          piece = word.substr(c, n - c);
        } else {
          piece = next;
        }
        c = n;
      }
      // The rest of a cut word stays open, and the next word may join it.
      line = piece;
    }
    i = wordEnd + 1;
  }
  out.push_back(line);
}

}  // namespace

TTF_Font* openFont(const std::string& file, int size) {
  if (size <= 0) size = 1;
  auto key = std::make_pair(file, size);
  auto it = fonts().find(key);
  // A cached null counts as a hit: a font that failed is not tried again until closeAllFonts.
  if (it != fonts().end()) return it->second;
  std::string why;
  const FontLibrary* ttf = fontLibrary(&why);
  if (!ttf || (!ttf->WasInit() && ttf->Init() != 0)) {
    resLogOnce("ttf:init", "text: cannot start the font library: " + (ttf ? mediaError() : why));
    return fonts()[key] = nullptr;
  }
  std::string path = FileUtils::instance().fullPathFor(file);
  TTF_Font* font = nullptr;
  if (path.empty())
    resLogOnce("font:" + file, "text: font \"" + file + "\" not found");
  else if (!(font = ttf->OpenFont(path.c_str(), size)))
    resLogOnce("font:" + file, "text: cannot read font " + path + ": " + mediaError());
  return fonts()[key] = font;
}

TextLayout layoutText(TTF_Font* font, const std::string& text, int boxWidth, int boxHeight) {
  TextLayout layout;
  if (!font) return layout;
  layout.lineHeight = fontLibrary()->FontLineSkip(font);
  size_t start = 0;
  while (true) {
    // A final "\n" gives one more, empty line: "a\n" makes two.
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    wrapParagraph(font, para, boxWidth, layout.lines);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  int widest = 0;
  for (const auto& l : layout.lines) {
    // Empty lines get a width as well, so both vectors share their indices.
    layout.lineWidths.push_back(widthOf(font, l));
    widest = std::max(widest, layout.lineWidths.back());
  }
  layout.width = boxWidth > 0 ? boxWidth : widest;
  int textHeight = layout.lineHeight * static_cast<int>(layout.lines.size());
  layout.height = boxHeight > 0 ? boxHeight : textHeight;
  return layout;
}

SDL_Surface* renderText(TTF_Font* font, const TextLayout& layout, TextHAlign h, TextVAlign v) {
  if (!font || layout.width <= 0 || layout.height <= 0) return nullptr;
  const SdlLibrary* sdl = sdlLibrary();
  const FontLibrary* ttf = fontLibrary();
  SDL_Surface* block = sdl->CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!block) return nullptr;
  sdl->FillRect(block, nullptr, sdl->MapRGBA(block->format, 255, 255, 255, 0));
  int textHeight = layout.lineHeight * static_cast<int>(layout.lines.size());
  // Text taller than the box starts above it: 60 in a box of 40 gives y = -10 centred and -20 at
  // the bottom, and the blit clips the rest.
  int y = v == TextVAlign::Top      ? 0
          : v == TextVAlign::Center ? (layout.height - textHeight) / 2
                                    : layout.height - textHeight;
  SDL_Color white{255, 255, 255, 255};
  // y moves on in the loop header, so a skipped line still takes up its height.
  for (size_t i = 0; i < layout.lines.size(); ++i, y += layout.lineHeight) {
    if (layout.lines[i].empty()) continue;
    SDL_Surface* line = ttf->RenderUTF8_Blended(font, layout.lines[i].c_str(), white);
    if (!line) continue;
    int w = layout.lineWidths[i];
    int x = h == TextHAlign::Left ? 0 : h == TextHAlign::Center ? (layout.width - w) / 2 : layout.width - w;
    SDL_Rect dst{x, y, line->w, line->h};
    // Copying without blending carries the glyphs' alpha into the block unchanged.
    sdl->SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
    sdl->UpperBlit(line, nullptr, block, &dst);
    sdl->FreeSurface(line);
  }
  return block;
}

// Every font pointer handed out before is invalid after this.
void closeAllFonts() {
  for (auto& [key, font] : fonts())
    if (font) fontLibrary()->CloseFont(font);
  fonts().clear();
}

}  // namespace engine::detail
