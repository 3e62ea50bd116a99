// Pictures that make the goals and the idle hint read at a glance: the tiny
// grids the wanted shapes are drawn on, the cell of a shape that takes any
// kind, the glow and arrow of the hint, and the two heads-up panels as solid
// wooden boards (the wood band and the sky no longer show through them).
#include <cmath>
#include <string>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

constexpr double kPitch = 33;  // the shape preview's cell spacing
constexpr double kPad = 5;
const Rgb kWoodDark = hex(0x533519);
const Rgb kSand = hex(0xf2e6c8);

// The bounding box of each shape preview, in cells: line of three, line of
// four, T, line of five, L.
struct GridSize {
  int cols, rows;
};
constexpr GridSize kGrids[5] = {{3, 1}, {4, 1}, {3, 3}, {5, 1}, {3, 3}};

// A dark inset with an empty slot for every cell of the box: the shape's own
// cells are laid over it, the rest stay empty, so the outline of the shape shows.
void shape_grid(cairo_t* cr, GridSize g) {
  const double w = g.cols * kPitch + 2 * kPad, h = g.rows * kPitch + 2 * kPad;
  rounded_rect(cr, 1, 1, w - 2, h - 2, 8);
  set(cr, kWoodDark, 0.85);
  cairo_fill_preserve(cr);
  set(cr, hex(0x2e1c0c));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      rounded_rect(cr, kPad + c * kPitch + 2, kPad + r * kPitch + 2, kPitch - 4, kPitch - 4, 5);
      set(cr, kSand, 0.22);
      cairo_fill_preserve(cr);
      set(cr, kSand, 0.4);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
}

// A cell that any kind of vegetable fills: a gold tile with the six kinds'
// colours in a ring.
void any_kind_cell(cairo_t* cr) {
  rounded_rect(cr, 1, 1, 30, 30, 6);
  fill_vgrad(cr, 1, 31, hex(0xfff0a0), hex(0xffc234), true);
  set(cr, hex(0x6b4422));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  for (int k = 0; k < kKinds; ++k) {
    const double a = -M_PI / 2 + k * 2 * M_PI / kKinds;
    cairo_arc(cr, 16 + 8.5 * std::cos(a), 16 + 8.5 * std::sin(a), 3.6, 0, 2 * M_PI);
    set(cr, kind_colour(k));
    cairo_fill_preserve(cr);
    set(cr, {1, 1, 1});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  cairo_arc(cr, 16, 16, 3, 0, 2 * M_PI);
  set(cr, {1, 1, 1});
  cairo_fill(cr);
}

// The arrow of the hint, pointing right: the way the piece to move goes.
void hint_arrow(cairo_t* cr) {
  cairo_move_to(cr, 6, 22);
  cairo_line_to(cr, 38, 22);
  cairo_line_to(cr, 38, 10);
  cairo_line_to(cr, 62, 30);
  cairo_line_to(cr, 38, 50);
  cairo_line_to(cr, 38, 38);
  cairo_line_to(cr, 6, 38);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  set(cr, hex(0x8a4a00));
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  fill_vgrad(cr, 10, 50, hex(0xfffbe0), hex(0xffd84a), true);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// A solid wooden board: warm planks with light grain, a thin dark rim and a
// pale inner edge.
void wooden_board(cairo_t* cr, double w, double h, uint64_t grain) {
  const Rgb wood = hex(0xa06e3f);
  rounded_rect(cr, 3, 3, w - 6, h - 6, 26);
  fill_vgrad(cr, 3, h - 3, hex(0xba8553), darker(wood, 0.1), true);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  Random rnd(grain);
  for (int i = 0; i < 14; ++i) {
    const double y = rnd.range(12, h - 12), x = rnd.range(-40, w), l = rnd.range(50, 160);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + l / 3, y - 3, x + 2 * l / 3, y + 3, x + l, y);
    set(cr, darker(wood, 0.35), 0.3);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  set(cr, kWoodDark);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  rounded_rect(cr, 8, 8, w - 16, h - 16, 22);
  set(cr, hex(0xe8c08a), 0.6);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

}  // namespace

void make_goal_pictures(Pictures& p) {
  const Rgb cream = hex(0xfff3d6);
  p.add("kg_panel_left.png", "imgs", 240, 290, [](cairo_t* cr) { wooden_board(cr, 240, 290, 11); });
  p.add("kg_panel_right.png", "imgs", 290, 300, [&](cairo_t* cr) {
    wooden_board(cr, 290, 300, 12);
    rounded_rect(cr, 20, 14, 250, 40, 20);  // the score plate
    set(cr, kWoodDark, 0.85);
    cairo_fill(cr);
    text_centered(cr, "SCORE", 145, 34, 22, cream, hex(0x2e1c0c), 3);
    rounded_rect(cr, 16, 120, 258, 166, 18);  // where the targets stand, an inset
    set(cr, kWoodDark, 0.55);
    cairo_fill(cr);
  });

  for (int s = 0; s < 5; ++s) {
    const GridSize g = kGrids[s];
    const int w = static_cast<int>(g.cols * kPitch + 2 * kPad), h = static_cast<int>(g.rows * kPitch + 2 * kPad);
    p.add("Effect/FormGrid_" + std::to_string(s + 1) + ".png", "", w, h, [g](cairo_t* cr) { shape_grid(cr, g); });
  }
  // Replaces the question-mark cell of "any kind"; the bare name is its second name.
  p.add("Effect/Form_7.png", "", 32, 32, any_kind_cell);
  p.alias("Form_7.png", "Effect", "Effect/Form_7.png");

  p.add("Effect/hint_glow.png", "", 120, 120, [](cairo_t* cr) {
    glow(cr, 60, 60, 60, hex(0xffe066), 1.0);
    cairo_arc(cr, 60, 60, 46, 0, 2 * M_PI);
    set(cr, hex(0xffc020), 0.9);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    set(cr, hex(0xffffff), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  });
  p.add("Effect/hint_arrow.png", "", 68, 60, hint_arrow);
}

}  // namespace gen
