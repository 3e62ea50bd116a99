#include "engine/res/label.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/res/image_decode.h"
#include "engine/res/res_log.h"
#include "engine/res/texture_cache.h"

namespace engine {

// A font read once and shared by its labels: score labels are made by the
// dozen in every turn, each laid out glyph by glyph. Plain ASCII glyphs are
// found by code point; the font's pages are asked of the picture cache once
// for as long as no picture changes.
struct detail::BMFace {
  using Pages = std::vector<std::shared_ptr<Texture>>;
  explicit BMFace(BMFont f) : font(std::move(f)) {
    for (uint32_t c = 0; c < ascii.size(); ++c) {
      ascii[c] = font.glyph(c);
      if (!ascii[c] && c != '\n' && c != '\r') noGlyph[c / 64] |= std::uint64_t{1} << (c % 64);
    }
  }
  // An ASCII character with no glyph, line breaks left out.
  bool lacksAscii(unsigned char c) const { return (noGlyph[c / 64] >> (c % 64)) & 1; }
  BMFace(const BMFace&) = delete;
  BMFace& operator=(const BMFace&) = delete;

  const BMFontGlyph* glyph(uint32_t c) const { return c < ascii.size() ? ascii[c] : font.glyph(c); }
  int kerning(uint32_t first, uint32_t second) const {
    return font.kernings.empty() ? 0 : font.kerning(first, second);
  }
  // The page pictures, as TextureCache::addImage gives them now; a label
  // keeps the list it got, shared with the labels made while it stands.
  const std::shared_ptr<const Pages>& pages() const {
    if (!pagesKnown || pagesGeneration != pictureGeneration()) {
      auto now = std::make_shared<Pages>();
      for (const auto& p : font.pages) now->push_back(TextureCache::instance().addImage(p));
      pagesNow = std::move(now);
      pagesKnown = true;
      pagesGeneration = pictureGeneration();  // after the loads, which count as changes
    }
    return pagesNow;
  }

  const BMFont font;
  std::array<const BMFontGlyph*, 128> ascii{};
  std::uint64_t noGlyph[2] = {0, 0};

 private:
  mutable std::shared_ptr<const Pages> pagesNow;
  mutable bool pagesKnown = false;
  mutable std::uint64_t pagesGeneration = 0;
};

namespace {

std::map<std::string, std::shared_ptr<const detail::BMFace>>& bmfonts() {
  static std::map<std::string, std::shared_ptr<const detail::BMFace>> fonts;
  return fonts;
}

std::shared_ptr<const detail::BMFace> loadBMFont(const std::string& file) {
  auto it = bmfonts().find(file);
  if (it != bmfonts().end()) return it->second;
  auto r = readBMFontFile(file);
  std::shared_ptr<const detail::BMFace> face;
  if (r)
    face = std::make_shared<const detail::BMFace>(std::move(r.value()));
  else
    resLogOnce("fnt:" + file, "bitmap font: " + r.error().text());
  return bmfonts()[file] = face;
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
  Label* l = new Label();
  if (!l->init()) {
    l->release();
    return nullptr;
  }
  l->autorelease();
  l->setAnchorPoint(Vec2(0.5f, 0.5f));
  l->fontFile_ = fontFile;
  l->fontSize_ = fontSize;
  l->dimensions_ = dimensions;
  l->hAlign_ = hAlign;
  l->vAlign_ = vAlign;
  l->text_ = text;
  l->relayout();
  return l;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlign hAlign,
                               float maxLineWidth) {
  Label* l = new Label();
  if (!l->init()) {
    l->release();
    return nullptr;
  }
  l->autorelease();
  l->setAnchorPoint(Vec2(0.5f, 0.5f));
  l->fontFile_ = fntFile;
  l->face_ = loadBMFont(fntFile);
  if (!l->face_) l->face_ = std::make_shared<const detail::BMFace>(BMFont());  // draws nothing
  l->fontSize_ = static_cast<float>(l->face_->font.size);
  // The pages are asked for as the label is made: the first label of a font
  // loads them.
  if (!l->face_->font.pages.empty()) l->pages_ = l->face_->pages();
  l->dimensions_ = Size(maxLineWidth, 0);
  l->hAlign_ = hAlign;
  l->text_ = text;
  l->relayout();
  return l;
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
  if (h == hAlign_ && v == vAlign_) return;
  hAlign_ = h;
  vAlign_ = v;
  relayout();
}

void Label::setDimensions(float width, float height) {
  dimensions_ = Size(std::max(0.f, width), std::max(0.f, height));
  relayout();
}

void Label::relayout() {
  if (!face_) {
    layoutTTF();
    return;
  }
  noteMissingGlyphs();
  glyphs_.clear();
  glyphsStale_ = true;
  oweContentSize();
}

void Label::layoutTTF() {
  texture_.reset();
  TTF_Font* font = detail::openFont(fontFile_, static_cast<int>(std::lround(fontSize_)));
  if (!font) {
    lines_.clear();
    setContentSize(Size());
    return;
  }
  auto layout =
      detail::layoutText(font, text_, static_cast<int>(dimensions_.width), static_cast<int>(dimensions_.height));
  lines_ = layout.lines;
  setContentSize(Size(float(layout.width), float(layout.height)));
  auto& cache = TextureCache::instance();
  if (cache.isHeadless()) return;  // sizes only
  if (SDL_Surface* s = detail::renderText(font, layout, hAlign_, vAlign_)) {
    texture_ = cache.createFromPixels("label:" + fontFile_, s->pixels, s->w, s->h, s->pitch);
    detail::freeImage(s);
  }
}

namespace {

// One laid-out line of a bitmap-font label: a run of the text's code points.
struct LineSpan {
  std::size_t begin = 0, end = 0;
  std::size_t size() const { return end - begin; }
};

// The text's code points: its bytes for plain ASCII (most labels are numbers),
// else decoded.
void codePointsOf(const std::string& text, std::vector<uint32_t>& out) {
  out.clear();
  for (unsigned char c : text)
    if (c >= 0x80) {
      out = decodeUtf8(text);
      return;
    }
  out.assign(text.begin(), text.end());
}

}  // namespace

void Label::noteMissingGlyphs() const {
  const BMFont& f = face_->font;
  if (f.lineHeight <= 0) return;
  // Plain ASCII (most labels are numbers) is looked at byte by byte.
  bool plain = true, lacking = false;
  for (char ch : text_) {
    const auto c = static_cast<unsigned char>(ch);
    plain = plain && c < 0x80;
    lacking = lacking || (c < 0x80 && face_->lacksAscii(c));
  }
  if (plain && !lacking) return;
  for (uint32_t c : decodeUtf8(text_)) {
    if (c == '\n' || c == '\r' || face_->glyph(c)) continue;
    resLogOnce("fnt-glyph:" + fontFile_ + std::to_string(c),
               "bitmap font " + fontFile_ + ": no glyph " + std::to_string(c));
  }
}

void Label::layoutBMFont(bool placeGlyphs) {
  glyphs_.clear();
  glyphsStale_ = !placeGlyphs;
  const BMFont& f = face_->font;
  if (!pages_ && !f.pages.empty()) pages_ = face_->pages();
  // Scratch kept from one layout to the next: score labels are laid out again
  // for every match. Labels are laid out on the main thread only.
  static std::vector<uint32_t> text;     // the code points, as written
  static std::vector<uint32_t> points;   // the same without line breaks, lines end to end
  static std::vector<LineSpan> lines;    // each line's code points in `points`
  static std::vector<int> widths;
  codePointsOf(text_, text);
  points.clear();
  lines.assign(1, LineSpan{});
  const detail::BMFace& face = *face_;
  auto advanceOf = [&](uint32_t c) {
    const BMFontGlyph* g = face.glyph(c);
    return g ? g->xAdvance : 0;
  };
  auto widthOf = [&](const LineSpan& l) {
    int w = 0;
    for (size_t i = l.begin; i < l.end; ++i)
      w += advanceOf(points[i]) + (i > l.begin ? face.kerning(points[i - 1], points[i]) : 0);
    return w;
  };
  // Split into lines, wrapping at spaces when a width is set.
  int box = static_cast<int>(dimensions_.width);
  for (uint32_t c : text) {
    if (c == '\n') {
      lines.push_back(LineSpan{points.size(), points.size()});
      continue;
    }
    if (c == '\r') continue;
    points.push_back(c);
    lines.back().end = points.size();
    if (box > 0 && widthOf(lines.back()) > box && lines.back().size() > 1) {
      // The line breaks at its last space, which goes; without one its last
      // character moves to the next line.
      LineSpan& l = lines.back();
      size_t space = l.end;
      while (space > l.begin && points[space - 1] != ' ') --space;
      LineSpan rest;
      if (space > l.begin) {
        rest = LineSpan{space, l.end};
        l.end = space - 1;
      } else {
        rest = LineSpan{l.end - 1, l.end};
        l.end -= 1;
      }
      lines.push_back(rest);
    }
  }
  int widest = 0;
  widths.clear();
  for (const auto& l : lines) {
    widths.push_back(widthOf(l));
    widest = std::max(widest, widths.back());
  }
  float width = box > 0 ? float(box) : float(widest);
  float height = float(f.lineHeight * static_cast<int>(lines.size()));
  if (!placeGlyphs) {
    setContentSize(Size(width, height));
    lines_.clear();
    lines_.reserve(lines.size());
    for (const LineSpan& l : lines) {
      std::string& utf8 = lines_.emplace_back();
      for (size_t i = l.begin; i < l.end; ++i) utf8 += points[i] < 0x80 ? static_cast<char>(points[i]) : '?';
    }
    return;
  }
  glyphs_.reserve(points.size());
  for (size_t li = 0; li < lines.size(); ++li) {
    const LineSpan& l = lines[li];
    float x = hAlign_ == TextHAlign::Left     ? 0.f
              : hAlign_ == TextHAlign::Center ? (width - float(widths[li])) * 0.5f
                                              : width - float(widths[li]);
    float lineTop = height - float(f.lineHeight) * float(li);
    for (size_t i = l.begin; i < l.end; ++i) {
      if (i > l.begin) x += float(face.kerning(points[i - 1], points[i]));
      const BMFontGlyph* g = face.glyph(points[i]);
      if (!g) continue;
      if (g->width > 0 && g->height > 0) {
        Glyph q;
        float left = x + float(g->xOffset), top = lineTop - float(g->yOffset);
        q.local = Rect(left, top - float(g->height), float(g->width), float(g->height));
        const std::size_t pageCount = pages_ ? pages_->size() : 0;
        const Texture* page = static_cast<size_t>(g->page) < pageCount ? (*pages_)[size_t(g->page)].get() : nullptr;
        float pw = page && page->width > 0 ? float(page->width) : float(f.scaleW);
        float ph = page && page->height > 0 ? float(page->height) : float(f.scaleH);
        q.uv = Rect(float(g->x) / pw, float(g->y) / ph, float(g->width) / pw, float(g->height) / ph);
        q.page = page;
        glyphs_.push_back(q);
      }
      x += float(g->xAdvance);
    }
  }
}

void Label::draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) {
  Color4B c(static_cast<std::uint8_t>(textColor_.r * state.color.r / 255),
            static_cast<std::uint8_t>(textColor_.g * state.color.g / 255),
            static_cast<std::uint8_t>(textColor_.b * state.color.b / 255),
            static_cast<std::uint8_t>(textColor_.a * state.opacity / 255));
  auto emit = [&](const Rect& r, const Rect& uv, const Texture* tex) {
    Vec2 corners[4] = {
        {r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()}, {r.getMaxX(), r.getMaxY()}, {r.getMinX(), r.getMaxY()}};
    float uvs[4][2] = {{uv.getMinX(), uv.getMaxY()},
                       {uv.getMaxX(), uv.getMaxY()},
                       {uv.getMaxX(), uv.getMinY()},
                       {uv.getMinX(), uv.getMinY()}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      Vec2 p = world.apply(corners[i]);
      v[i].x = p.x;
      v[i].y = p.y;
      v[i].u = uvs[i][0];
      v[i].v = uvs[i][1];
      v[i].color = c;
    }
    queue.addQuad(tex, BlendMode::Alpha, v);
  };
  if (face_) {
    catchUpContentSize();
    if (glyphsStale_) layoutBMFont(true);
    for (const Glyph& g : glyphs_) emit(g.local, g.uv, g.page);
    return;
  }
  if (texture_) {
    const Size& s = getContentSize();
    emit(Rect(0, 0, s.width, s.height), Rect(0, 0, 1, 1), texture_.get());
  }
}

void Label::clearFontCaches() {
  bmfonts().clear();
  detail::closeAllFonts();
}

}  // namespace engine
