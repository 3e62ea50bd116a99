// Fonts: the TTF the layouts use ("w9_BG.ttf", a copy of a free system font)
// and the bitmap fonts of labels, rendered from that font in BMFont text
// format, each with one page picture beside it, or with its glyphs packed on
// the page of a sprite sheet its labels are drawn among (the heads-up
// display's digits on its sheet).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

struct BitmapFont {
  std::string path;   // the .fnt file below the content root
  double size;        // pixel size of the glyphs
  std::string chars;  // the characters it holds
  Rgb top, bottom;    // fill gradient over a glyph's height
  Rgb rim;            // outline colour
  double rim_width;
  // Pictures drawn on the same page below the glyphs and listed as sprite
  // frames in "<font>.plist", so they and the text draw from one texture.
  std::vector<std::string> pictures = {};
  // The sprite sheet (as write_sheet names it) whose page holds the glyphs
  // and pictures instead of a page of the font's own; empty: its own page.
  std::string sheet = "";
};

std::string ascii() {
  std::string s;
  for (int c = 32; c < 127; ++c) s += static_cast<char>(c);
  return s;
}

std::string folder(const std::string& path) {
  size_t s = path.rfind('/');
  return s == std::string::npos ? "" : path.substr(0, s + 1);
}
std::string leaf(const std::string& path) {
  size_t s = path.rfind('/');
  return s == std::string::npos ? path : path.substr(s + 1);
}

struct Glyph {
  char c;
  cairo_text_extents_t e;
  int x = 0, y = 0, w = 0, h = 0;
};

// A font drawn on a page of its own: its glyphs and pictures laid out in rows.
struct Page {
  std::vector<Glyph> glyphs;
  std::vector<FramePlace> frames;  // the pictures below the glyphs
  std::shared_ptr<cairo_surface_t> surface;
  int w = 0, h = 0;
  int line_height = 0, base = 0;
};

bool draw_page(const BitmapFont& f, const Pictures* pics, Page& out) {
  // Measure every glyph first.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_t* m = cairo_create(scratch);
  font_face(m, f.size);
  cairo_font_extents_t fe;
  cairo_font_extents(m, &fe);
  std::vector<Glyph>& glyphs = out.glyphs;
  const int pad = static_cast<int>(std::ceil(f.rim_width / 2)) + 2;
  for (char c : f.chars) {
    Glyph g{c, {}};
    char s[2] = {c, 0};
    cairo_text_extents(m, s, &g.e);
    g.w = c == ' ' ? 1 : static_cast<int>(std::ceil(g.e.width)) + 2 * pad;
    g.h = c == ' ' ? 1 : static_cast<int>(std::ceil(g.e.height)) + 2 * pad;
    glyphs.push_back(g);
  }
  cairo_destroy(m);
  cairo_surface_destroy(scratch);
  // Lay them out in rows on a page 512 wide.
  const int page_w = 512;
  int x = 1, y = 1, row = 0;
  for (auto& g : glyphs) {
    if (x + g.w + 1 > page_w) {
      x = 1;
      y += row + 1;
      row = 0;
    }
    g.x = x;
    g.y = y;
    x += g.w + 1;
    row = std::max(row, g.h);
  }
  std::vector<FramePlace>& frames = out.frames;
  for (const auto& name : f.pictures) {
    const Picture* pic = pics ? pics->find(name) : nullptr;
    if (!pic) {
      std::fprintf(stderr, "contentgen: font %s names unknown picture %s\n", f.path.c_str(), name.c_str());
      return false;
    }
    int w = cairo_image_surface_get_width(pic->surface), h = cairo_image_surface_get_height(pic->surface);
    if (frames.empty() || x + w + 1 > page_w) {  // pictures start on a row of their own
      x = 1;
      y += row + 1;
      row = 0;
    }
    frames.push_back({name, x, y, w, h});
    x += w + 1;
    row = std::max(row, h);
  }
  int page_h = 64;
  while (page_h < y + row + 1) page_h *= 2;
  cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, page_w, page_h);
  cairo_t* cr = cairo_create(page);
  for (const auto& fr : frames) {
    cairo_set_source_surface(cr, pics->find(fr.name)->surface, fr.x, fr.y);
    cairo_paint(cr);
  }
  const double base = std::ceil(fe.ascent);
  for (const auto& g : glyphs) {
    if (g.c == ' ') continue;
    char s[2] = {g.c, 0};
    double ox = g.x + pad - g.e.x_bearing, oy = g.y + pad - g.e.y_bearing;
    font_face(cr, f.size);
    cairo_move_to(cr, ox, oy);
    cairo_text_path(cr, s);
    if (f.rim_width > 0) {
      set(cr, f.rim);
      cairo_set_line_width(cr, f.rim_width);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr);
    }
    fill_vgrad(cr, oy - base * 0.75, oy, f.top, f.bottom);
  }
  cairo_destroy(cr);
  out.surface.reset(page, cairo_surface_destroy);
  out.w = page_w;
  out.h = page_h;
  out.base = static_cast<int>(base);
  out.line_height = static_cast<int>(std::ceil(fe.ascent + fe.descent));
  return true;
}

// A glyph's name among a sheet's pieces.
std::string piece_name(const BitmapFont& f, const Glyph& g) {
  return f.path + ":" + std::to_string(static_cast<unsigned char>(g.c));
}

// The .fnt text of a font whose glyphs lie on `page_file` (beside the font), of page_w x page_h.
std::string fnt_text(const BitmapFont& f, const Page& page, const std::string& page_file, int page_w, int page_h) {
  const int pad = static_cast<int>(std::ceil(f.rim_width / 2)) + 2;
  char line[256];
  std::string s;
  std::snprintf(line, sizeof line,
                "info face=\"DejaVu Sans Bold\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 "
                "smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=%d\n",
                static_cast<int>(f.size), static_cast<int>(f.rim_width / 2));
  s += line;
  std::snprintf(line, sizeof line,
                "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 redChnl=0 "
                "greenChnl=0 blueChnl=0\n",
                page.line_height, page.base, page_w, page_h);
  s += line;
  s += "page id=0 file=\"" + page_file + "\"\n";
  s += "chars count=" + std::to_string(page.glyphs.size()) + "\n";
  for (const auto& g : page.glyphs) {
    int xoff = g.c == ' ' ? 0 : static_cast<int>(std::floor(g.e.x_bearing)) - pad;
    int yoff = g.c == ' ' ? 0 : static_cast<int>(std::floor(page.base + g.e.y_bearing)) - pad;
    std::snprintf(line, sizeof line,
                  "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                  static_cast<unsigned char>(g.c), g.x, g.y, g.w, g.h, xoff, yoff,
                  static_cast<int>(std::lround(g.e.x_advance + f.rim_width / 3)));
    s += line;
  }
  return s;
}

// The path of `file` (below the content root) as seen from the folder of `from`.
std::string relative_to(const std::string& from, const std::string& file) {
  std::string up;
  for (char c : from)
    if (c == '/') up += "../";
  return up + file;
}

// Moves a page's glyphs and pictures to where a sheet put them.
bool place_on_sheet(const BitmapFont& f, Page& page, const SheetPlaces& sheet) {
  auto find = [&](const std::string& name) -> const FramePlace* {
    for (const auto& p : sheet.pieces)
      if (p.name == name) return &p;
    std::fprintf(stderr, "contentgen: sheet %s lacks %s of font %s\n", sheet.page.c_str(), name.c_str(),
                 f.path.c_str());
    return nullptr;
  };
  for (auto& g : page.glyphs) {
    const FramePlace* at = find(piece_name(f, g));
    if (!at) return false;
    g.x = at->x;
    g.y = at->y;
  }
  for (auto& fr : page.frames) {
    const FramePlace* at = find(fr.name);
    if (!at) return false;
    fr.x = at->x;
    fr.y = at->y;
  }
  return true;
}

bool write_bitmap_font(const std::string& root, const BitmapFont& f, const Pictures* pics,
                       const std::vector<SheetPlaces>& on_sheets) {
  Page page;
  if (!draw_page(f, pics, page)) return false;
  bool ok = true;
  std::string page_file, page_name = leaf(f.path).substr(0, leaf(f.path).rfind('.')) + ".png";
  int page_w = page.w, page_h = page.h;
  if (f.sheet.empty()) {
    page_file = page_name;
    ok = write_png(page.surface.get(), root + "/" + folder(f.path) + page_name);
  } else {
    const SheetPlaces* sheet = nullptr;
    for (const auto& s : on_sheets)
      if (s.page == f.sheet + ".png") sheet = &s;
    if (!sheet) {
      std::fprintf(stderr, "contentgen: font %s lies on sheet %s, which was not written\n", f.path.c_str(),
                   f.sheet.c_str());
      return false;
    }
    if (!place_on_sheet(f, page, *sheet)) return false;
    page_file = relative_to(f.path, sheet->page);
    page_w = sheet->width;
    page_h = sheet->height;
  }
  if (!page.frames.empty()) {
    std::string list = root + "/" + f.path.substr(0, f.path.rfind('.')) + ".plist";
    ok = write_file(list, frame_list(page.frames, page_file, page_w, page_h)) && ok;
  }
  return write_file(root + "/" + f.path, fnt_text(f, page, page_file, page_w, page_h)) && ok;
}

// The heads-up display's fonts lie on its sheet's page: its digits and
// pictures draw from one texture.
const char* kHudSheet = "plist/KernelGame_initLayer";
// The scores rising from the bomb chain lie on the effects' page, among
// which they are drawn.
const char* kEffectSheet = "plist/Eff";

const std::vector<BitmapFont>& bitmap_fonts() {
  static const std::string digits = " +-/:x%0123456789";
  static const std::vector<BitmapFont> fonts = {
      // gold, score, moves, prices, counts: light gold with a brown rim
      {"fonts/shop2.fnt", 34, ascii(), hex(0xfffbe8), hex(0xffd060), hex(0x5a2e08), 6, map_hud_pictures(), kHudSheet},
      // the level number in the left panel
      {"fonts/Scorefont3.fnt", 40, ascii(), hex(0xffffff), hex(0xa8e0ff), hex(0x0a3a70), 6, {}, kHudSheet},
      // bomb and clearance scores flying off the board
      {"fonts/Scorefont4_00.fnt", 40, digits, hex(0xfff2a0), hex(0xff7a18), hex(0x6a1a00), 6, {}, kEffectSheet},
      // level numbers of the end dialogs and the map
      {"fonts/level.fnt", 40, ascii(), hex(0xffffff), hex(0xffe0a0), hex(0x6b3a10), 6},
      {"fonts/font1.fnt", 30, ascii(), hex(0xffffff), hex(0xe8f4ff), hex(0x203a5a), 5, map_button_pictures()},
  };
  return fonts;
}

}  // namespace

std::vector<SheetPiece> sheet_font_pieces(const std::string& sheet, const Pictures* pictures) {
  std::vector<SheetPiece> pieces;
  for (const auto& f : bitmap_fonts()) {
    if (f.sheet != sheet) continue;
    Page page;
    if (!draw_page(f, pictures, page)) continue;  // write_fonts reports it
    for (const auto& g : page.glyphs) pieces.push_back({piece_name(f, g), page.surface, g.x, g.y, g.w, g.h});
    for (const auto& fr : page.frames) pieces.push_back({fr.name, page.surface, fr.x, fr.y, fr.w, fr.h});
  }
  return pieces;
}

bool write_fonts(const std::string& root, const std::string& ttf_source, const Pictures* pictures,
                 const std::vector<SheetPlaces>& on_sheets) {
  bool ok = true;
  // The TTF: the same free font the bitmap fonts are drawn from.
  FILE* in = std::fopen(ttf_source.c_str(), "rb");
  if (!in) {
    std::fprintf(stderr, "contentgen: cannot read %s (install fonts-dejavu-core)\n", ttf_source.c_str());
    return false;
  }
  std::string bytes;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) bytes.append(buf, n);
  std::fclose(in);
  ok = write_file(root + "/fonts/w9_BG.ttf", bytes) && ok;
  for (const auto& f : bitmap_fonts()) ok = write_bitmap_font(root, f, pictures, on_sheets) && ok;
  return ok;
}

}  // namespace gen
