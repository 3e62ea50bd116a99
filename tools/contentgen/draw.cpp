// Colours, the picture registry and the small drawing helpers all makers share.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "tools/contentgen/gen.h"

namespace gen {

// Gives the picture makers their common tools: colour arithmetic, a registry that owns the
// finished surfaces, text in one font, basic shapes and file output. A maker passes a drawing
// function to Pictures::add(), which runs it on a fresh surface and files the result under its
// name. The shape helpers leave a path for the caller or paint at once, and rely on the state of
// the cairo context. PNG and text output both end in write_file().
const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Splits 0xRRGGBB into channels from 0 to 1: 0xe8392c gives about 0.91, 0.22 and 0.17.
Rgb hex(uint32_t v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb darker(Rgb c, double f) { return mix(c, {0, 0, 0}, f); }
// Moves each channel the share f of its way to white: 0.2 with f = 0.35 becomes 0.48.
Rgb lighter(Rgb c, double f) { return mix(c, {1, 1, 1}, f); }
void set(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// A name with a slash is already a whole path and dir is ignored; otherwise "eco_board.png" in
// "imgs" becomes "imgs/eco_board.png".
std::string Picture::path() const {
  if (name.find('/') != std::string::npos) return name;
  return dir + "/" + name;
}

Pictures::~Pictures() {
  for (auto& p : list_) cairo_surface_destroy(p.surface);
}

// Draws on a transparent surface and stores it. The registry owns the result, so the returned
// pointer dies with it or when the name is added again. The drawing runs before the entry changes,
// so it may still read an older picture of the same name.
cairo_surface_t* Pictures::add(const std::string& name, const std::string& dir, int w, int h,
                               const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  auto it = index_.find(name);
  if (it != index_.end()) {  // a later drawing replaces an earlier one
    cairo_surface_destroy(list_[it->second].surface);
    list_[it->second] = Picture{name, dir, s};
  } else {
    index_[name] = list_.size();
    list_.push_back(Picture{name, dir, s});
  }
  return s;
}

// Copies the pixels instead of sharing the surface, because the registry destroys one surface per
// entry. An unknown source is reported and nothing is added.
void Pictures::alias(const std::string& name, const std::string& dir, const std::string& of) {
  const Picture* src = find(of);
  if (!src) {
    std::fprintf(stderr, "contentgen: alias %s of unknown picture %s\n", name.c_str(), of.c_str());
    return;
  }
  int w = cairo_image_surface_get_width(src->surface);
  int h = cairo_image_surface_get_height(src->surface);
  cairo_surface_t* from = src->surface;
  add(name, dir, w, h, [&](cairo_t* cr) {
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_paint(cr);
  });
}

// Returns null for an unknown name. The pointer leads into list_, so do not keep it across an
// add().
const Picture* Pictures::find(const std::string& name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &list_[it->second];
}

// ---------------------------------------------------------------- text
static cairo_font_face_t* game_face() {
  static cairo_font_face_t* face = [] {
    // The library and face are static because the cairo face goes on using them after this
    // function returns.
    static FT_Library lib;
    static FT_Face ft;
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, kFontPath, 0, &ft) != 0) {
      std::fprintf(stderr, "contentgen: cannot open font %s\n", kFontPath);
      return cairo_toy_font_face_create("sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    }
    return cairo_ft_font_face_create_for_ft_face(ft, 0);
  }();
  return face;
}

// Hinting is switched off so that glyph shapes and widths are not fitted to the pixel grid and
// scale evenly with size.
void font_face(cairo_t* cr, double size) {
  cairo_set_font_face(cr, game_face());
  cairo_set_font_size(cr, size);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

double text_width(cairo_t* cr, const std::string& s, double size) {
  font_face(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return e.x_advance;
}

void text_centered(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb fill, Rgb outline,
                   double outline_width) {
  cairo_save(cr);
  font_face(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  // Centres the inked box, not the advance: for x = 100, a bearing of 2 and a width of 40 the pen
  // starts at 78 and the ink spans 80 to 120.
  cairo_move_to(cr, x - e.x_bearing - e.width / 2, y - e.y_bearing - e.height / 2);
  cairo_text_path(cr, s.c_str());
  if (outline_width > 0) {
    set(cr, outline);
    cairo_set_line_width(cr, outline_width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The fill that follows covers the inner half of this stroke, so half of outline_width shows.
    cairo_stroke_preserve(cr);
  }
  set(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- shapes
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius beyond half the shorter side would make the corners overlap: 40 by 10 with r = 20
  // gets r = 5.
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Alternates 2 n points between the radii ro and ri; with rot = 0 the first tip points straight
// up.
void star_path(cairo_t* cr, double cx, double cy, double ro, double ri, int n, double rot) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 2 * n; ++i) {
    double a = rot - M_PI / 2 + i * M_PI / n;
    double r = (i % 2) ? ri : ro;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// Fills a disc that fades to nothing at r. The current path must be empty, since the fill would
// paint leftovers too.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.45, c.r, c.g, c.b, alpha * 0.45);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void fill_vgrad(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, bool preserve) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  if (preserve)
    cairo_fill_preserve(cr);
  else
    cairo_fill(cr);
  // The context holds its own reference to the source, so the pattern can be dropped here.
  cairo_pattern_destroy(g);
}

void fill_shaded(cairo_t* cr, double hx, double hy, double r, Rgb light, Rgb body, Rgb dark, bool preserve) {
  cairo_pattern_t* g = cairo_pattern_create_radial(hx, hy, 0, hx, hy, r);
  cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(g, 0.45, body.r, body.g, body.b);
  cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, g);
  if (preserve)
    cairo_fill_preserve(cr);
  else
    cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A 64-bit linear generator that relies on unsigned wrap-around. Its low bits vary least, so the
// top 31 are returned; a given seed repeats its sequence.
uint32_t Random::next() {
  s_ = s_ * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<uint32_t>(s_ >> 33);
}
// Divides by 2 to the 31st, so the result can be 0 but stays below 1.
double Random::unit() { return next() / 2147483648.0; }

void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom, Rgb border) {
  // drop shadow
  rounded_rect(cr, x + 1, y + 3, w - 2, h - 2, r);
  set(cr, {0, 0, 0}, 0.25);
  cairo_fill(cr);
  // The body is 2 shorter than h, which lets the shadow show below it; the shadow itself reaches y
  // + h + 1.
  rounded_rect(cr, x, y, w, h - 2, r);
  fill_vgrad(cr, y, y + h, top, bottom, true);
  set(cr, border);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // top gloss
  rounded_rect(cr, x + 4, y + 3, w - 8, (h - 2) * 0.42, r * 0.8);
  set(cr, {1, 1, 1}, 0.22);
  cairo_fill(cr);
}

// ---------------------------------------------------------------- files
bool make_dirs(const std::string& path) {
  // Makes the folders before each slash: "out/imgs/a.png" makes "out" and "out/imgs". Starting at
  // 1 skips a leading slash.
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] != '/') continue;
    std::string d = path.substr(0, i);
    if (mkdir(d.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool write_file(const std::string& path, const std::string& bytes) {
  if (!make_dirs(path)) return false;
  // Keep an unchanged file untouched, so its time stamp stays and the
  // programs that watch it see no change.
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::string old;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) old.append(buf, n);
    std::fclose(f);
    if (old == bytes) return true;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may fail to reach the disk until the close, so its result counts, and the file
  // is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

static cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int len) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), len);
  return CAIRO_STATUS_SUCCESS;
}

// Encodes into memory first, so that write_file() can compare the bytes with the old file.
bool write_png(cairo_surface_t* s, const std::string& path) {
  std::string bytes;
  if (cairo_surface_write_to_png_stream(s, append_bytes, &bytes) != CAIRO_STATUS_SUCCESS) return false;
  return write_file(path, bytes);
}

}  // namespace gen
