#pragma once
// Bitmap fonts in the BMFont text format (.fnt): glyph rectangles on one or
// more page pictures, with offsets, advances and kerning pairs.
//
//   info face="Score" size=40
//   common lineHeight=48 base=38 scaleW=256 scaleH=256 pages=1
//   page id=0 file="score.png"
//   chars count=2
//   char id=48 x=0 y=0 width=24 height=36 xoffset=1 yoffset=4 xadvance=26 page=0 chnl=15
//   kerning first=49 second=48 amount=-2
//
// Errors name the file and line: a line without a known tag is skipped, but
// a missing common line, a page id outside pages, a glyph on an unknown page,
// a non-numeric or negative size, or a glyph outside its page is an error.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/res/load_result.h"

namespace engine {

struct BMFontGlyph {
  uint32_t id = 0;                          // Unicode code point
  int x = 0, y = 0, width = 0, height = 0;  // on the page, pixels, top-left origin
  int xOffset = 0, yOffset = 0;             // from the pen to the glyph's top-left, y down
  int xAdvance = 0;
  int page = 0;
};

struct BMFont {
  std::string file;
  std::string face;
  int size = 0;
  int lineHeight = 0;
  int base = 0;  // from the top of a line to the baseline
  int scaleW = 0, scaleH = 0;
  std::vector<std::string> pages;  // file names resolved against the .fnt's folder
  std::unordered_map<uint32_t, BMFontGlyph> glyphs;
  std::map<std::pair<uint32_t, uint32_t>, int> kernings;

  const BMFontGlyph* glyph(uint32_t codePoint) const;  // nullptr when absent
  int kerning(uint32_t first, uint32_t second) const;
};

// folder: prefix for page files ("fonts/" for "fonts/score.fnt").
LoadResult<BMFont> parseBMFont(const std::string& text, const std::string& fileName = "",
                               const std::string& folder = "");
LoadResult<BMFont> readBMFontFile(const std::string& name);

// Splits UTF-8 into code points; invalid bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace engine
