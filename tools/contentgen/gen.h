// Content generator: draws every picture, font page and sound the game loads,
// from code, and writes them into one content tree. Everything here is
// deterministic: the same build produces the same bytes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gen {

// ---------------------------------------------------------------- colours
struct Rgb {
  double r, g, b;
};
Rgb hex(uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb darker(Rgb c, double f);   // f in 0..1: how much darker
Rgb lighter(Rgb c, double f);  // f in 0..1: how much lighter
void set(cairo_t* cr, Rgb c, double alpha = 1.0);

// ---------------------------------------------------------------- pictures
// A picture the game names. `name` is the name the code uses ("pepper11.png",
// "Effect/xianshi_dian.png"); a bare name is written under `dir`, a name with
// a folder is written at that path from the content root.
struct Picture {
  std::string name;
  std::string dir;
  cairo_surface_t* surface = nullptr;
  std::string path() const;  // file path below the content root
};

// All pictures made so far, in the order they were made.
class Pictures {
 public:
  ~Pictures();
  // Draws a picture of w x h pixels; `draw` gets a context with a cleared
  // transparent surface. Returns the surface (owned here).
  cairo_surface_t* add(const std::string& name, const std::string& dir, int w, int h,
                       const std::function<void(cairo_t*)>& draw);
  // Adds another name for an existing picture (the same pixels).
  void alias(const std::string& name, const std::string& dir, const std::string& of);
  const Picture* find(const std::string& name) const;
  const std::vector<Picture>& all() const { return list_; }

 private:
  std::vector<Picture> list_;
  std::map<std::string, size_t> index_;
};

// ---------------------------------------------------------------- drawing helpers
// Text with the game's font (DejaVu Sans Bold), centred on (x, y).
void font_face(cairo_t* cr, double size);
void text_centered(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb fill, Rgb outline,
                   double outline_width);
// Measures a text with the game's font.
double text_width(cairo_t* cr, const std::string& s, double size);
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
void star_path(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points, double rotation);
// A radial glow: colour at the centre fading to transparent at r.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);
// Fills the current path with a vertical gradient from top colour to bottom colour.
void fill_vgrad(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, bool preserve = false);
// Fills the current path with a radial shade: light spot at (hx, hy), body colour at r.
void fill_shaded(cairo_t* cr, double hx, double hy, double r, Rgb light, Rgb body, Rgb dark, bool preserve = false);
// A deterministic random source for drawing and sound (never the game's).
class Random {
 public:
  explicit Random(uint64_t seed) : s_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  uint32_t next();
  double unit();  // 0 <= x < 1
  double range(double a, double b) { return a + (b - a) * unit(); }

 private:
  uint64_t s_;
};

// A button-like rounded panel with a bevel, used by many screen pictures.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom, Rgb border);

// ---------------------------------------------------------------- kinds of vegetable
constexpr int kKinds = 6;
Rgb kind_colour(int kind);
// Draws the vegetable of `kind` centred at the origin with size r (about the
// radius of its body) and the given level of detail (1..6).
void draw_vegetable(cairo_t* cr, int kind, double r, int detail);

// ---------------------------------------------------------------- makers
void make_vegetables(Pictures& p);
void make_board(Pictures& p);
void make_effects(Pictures& p);
void make_screen(Pictures& p);
void make_panels(Pictures& p);
void make_loading(Pictures& p);
void make_start_layer(Pictures& p);  // the level start dialog
void make_characters(Pictures& p);
void make_level_end(Pictures& p);                       // level_end.cpp
bool write_level_end_layouts(const std::string& root);  // level_end.cpp
void make_map(Pictures& p);                             // the journey's pictures imgs/map_1.png .. imgs/map_10.png
void make_map_pictures(Pictures& p);                    // level buttons, marker, head-up panels and side buttons
// The pictures that share a bitmap font's page (fonts/font1.fnt, fonts/shop2.fnt).
const std::vector<std::string>& map_button_pictures();
const std::vector<std::string>& map_hud_pictures();
void make_economy(Pictures& p);  // economy.cpp, with its sheets and layouts
std::vector<std::pair<std::string, std::vector<std::string>>> economy_sheets();
bool write_economy_layouts(const std::string& root);
void make_map_markers(Pictures& p);              // after the board: it shows the board's pictures
void make_guides(Pictures& p);                   // guides.cpp, with the demonstration boards
bool write_guide_maps(const std::string& root);  // guides.cpp
bool write_kinds_chart(const Pictures& p, const std::string& path);  // kind_chart.cpp, docs/kinds.png
void make_goal_pictures(Pictures& p);            // goal_pictures.cpp: after the effects it redraws one

// ---------------------------------------------------------------- output
bool write_file(const std::string& path, const std::string& bytes);
bool make_dirs(const std::string& path);  // creates the parent folders of path
bool write_png(cairo_surface_t* s, const std::string& path);
// A frame list (sprite-sheet property list) of frames placed on one texture.
struct FramePlace {
  std::string name;
  int x, y, w, h;
};
// Pixels a sheet packs besides its frames and lists in no frame list (a
// bitmap font's glyph): the rectangle x, y, w, h of `surface`.
struct SheetPiece {
  std::string name;
  std::shared_ptr<cairo_surface_t> surface;
  int x, y, w, h;
};
// Where a sheet put its pieces: on `page` (below the content root), of width x height.
struct SheetPlaces {
  std::string page;
  int width = 0, height = 0;
  std::vector<FramePlace> pieces;
};
// Packs the named pictures (and `pieces`, whose places go to `placed`) into
// one atlas and writes "<sheet>.png" and "<sheet>.plist" below root.
bool write_sheet(const Pictures& p, const std::string& root, const std::string& sheet,
                 const std::vector<std::string>& names, const std::vector<SheetPiece>& pieces = {},
                 SheetPlaces* placed = nullptr);
// The glyphs (and pictures) of the bitmap fonts that lie on a sheet's page
// rather than a page of their own: the heads-up display's digits and its
// pictures then draw from one texture. `sheet` as write_sheet names it.
std::vector<SheetPiece> sheet_font_pieces(const std::string& sheet, const Pictures* pictures);
// `pictures` holds the pictures some fonts carry on their page; `on_sheets`
// where the sheets put the pieces of sheet_font_pieces.
bool write_fonts(const std::string& root, const std::string& ttf_source, const Pictures* pictures,
                 const std::vector<SheetPlaces>& on_sheets = {});
bool write_sounds(const std::string& root, const std::string& work_dir, const std::string& lame);
bool write_layouts(const std::string& root);
bool write_map_layout(const std::string& root);  // csb/Maps.csb
std::string frame_list(std::vector<FramePlace> frames, const std::string& texture, int width, int height);
bool write_props_play_layouts(const std::string& root);  // props_play.cpp
void make_play_sheet_pictures(Pictures& p);  // play_sheets.cpp: the white frame of the heads-up sheet
void add_play_sheet_pictures(std::map<std::string, std::vector<std::string>>& sheets);  // play_sheets.cpp
void add_effect_sheet_pictures(std::map<std::string, std::vector<std::string>>& sheets);  // effect_sheet.cpp
bool write_particles(const std::string& root);
bool write_title(const std::string& root);         // loading/home.jpg
bool write_start_layout(const std::string& root);  // csb/StartLayer.csb
// Armatures: their sheets and descriptions (docs/armature-format.md).
// Some armatures' poses lie on a sheet of the loading screen's instead
// (pieces of that sheet; `on_sheets` where it put them).
std::vector<SheetPiece> armature_pieces(const std::string& sheet, const Pictures& p);
bool write_armatures(const Pictures& p, const std::string& root, const std::vector<SheetPlaces>& on_sheets);

extern const char* kFontPath;

}  // namespace gen
