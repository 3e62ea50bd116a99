// The marker tiles of the level maps: one 78-point tile per object code, so a
// level opened in the map editor shows its vegetables, obstacles, holes and
// tutorial marks in the cells where they play. Tile i of
// "maps/board_markers.png" shows code i - 4 (codes -4 to 199), 16 tiles a
// row; tools/levels/make_levels.py gives each marker the gid of its code's
// tile by the same rule, and the level validator holds the maps to it.
#include <cmath>
#include <string>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

constexpr int kTile = 78;
constexpr int kFirstCode = -4;
constexpr int kLastCode = 199;
constexpr int kColumns = 16;

// The game's own picture of a code, if it has one.
const Picture* pictureOf(const Pictures& p, int code) {
  if (code >= 1 && code <= 59) return p.find("pepper" + std::to_string(code) + ".png");
  if (code >= 60 && code <= 99) return p.find("obstacle" + std::to_string(code) + ".png");
  return nullptr;
}

// A picture scaled to fit the tile at (x, y), centred.
void paintFitted(cairo_t* cr, cairo_surface_t* s, double x, double y) {
  const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const double k = std::fmin(1.0, std::fmin(kTile / w, kTile / h));
  cairo_save(cr);
  cairo_translate(cr, x + (kTile - w * k) / 2, y + (kTile - h * k) / 2);
  cairo_scale(cr, k, k);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// A hole: a dark pit; the ones vegetables fall through or that feed the cell
// below carry their code.
void hole(cairo_t* cr, double x, double y, int code) {
  rounded_rect(cr, x + 6, y + 6, kTile - 12, kTile - 12, 10);
  set(cr, hex(0x3a2a1c), 0.85);
  cairo_fill(cr);
  if (code != 0)
    text_centered(cr, std::to_string(code), x + kTile / 2.0, y + kTile / 2.0, 26, hex(0xf4e6c8), hex(0x1a120a), 3);
}

// Any other code (tutorial marks, 100): a ring with the code's number.
void numbered(cairo_t* cr, double x, double y, int code) {
  cairo_arc(cr, x + kTile / 2.0, y + kTile / 2.0, kTile / 2.0 - 8, 0, 2 * M_PI);
  set(cr, hex(0x2f7fd0), 0.35);
  cairo_fill_preserve(cr);
  set(cr, hex(0x2f7fd0));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  text_centered(cr, std::to_string(code), x + kTile / 2.0, y + kTile / 2.0, 24, {1, 1, 1}, hex(0x10304f), 3);
}

}  // namespace

void make_map_markers(Pictures& p) {
  const int count = kLastCode - kFirstCode + 1;
  const int rows = (count + kColumns - 1) / kColumns;
  p.add("board_markers.png", "maps", kColumns * kTile, rows * kTile, [&p](cairo_t* cr) {
    for (int code = kFirstCode; code <= kLastCode; ++code) {
      const int i = code - kFirstCode;
      const double x = (i % kColumns) * kTile, y = (i / kColumns) * kTile;
      if (const Picture* pic = pictureOf(p, code))
        paintFitted(cr, pic->surface, x, y);
      else if (code <= 0)
        hole(cr, x, y, code);
      else
        numbered(cr, x, y, code);
    }
  });
}

}  // namespace gen
