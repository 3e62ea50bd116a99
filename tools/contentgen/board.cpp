// The board's own pictures: obstacles (stones, ice, chains, cages), the
// invisible piece, the frame around the board's outline, the background
// tiles of the level maps, the guide dot and the selection mark.
#include <cmath>
#include <string>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

// Draws board pictures as cairo vector code and registers each one by file name with the Pictures
// object. The helpers in the unnamed namespace paint one motif each on a context handed to them,
// in coordinates whose origin is the top left corner of the picture. make_board is the entry
// point: it pairs file names with small callbacks that call those helpers, or draw directly for
// the one-off pictures. The helpers share no mutable state, and the random ones build their
// generator from a fixed seed, so a picture depends only on its arguments. Within a helper the
// order of calls matters, since later paint covers earlier paint and cairo's fill and stroke
// consume the current path unless the preserving variant is used.
constexpr int kCell = 78;

// A rounded boulder filling the cell; `layers` strata, `cracks` 0..3.
void stone(cairo_t* cr, int layers, int cracks, Rgb base) {
  // The seed depends only on the layer count, so stones with different counts get different
  // outlines while cracks and colour leave the shape alone.
  Random rnd(7 + layers);
  cairo_new_path(cr);
  for (int i = 0; i <= 24; ++i) {
    double a = i * 2 * M_PI / 24;
    // Steps 0 and 24 are the same angle, so both skip the jitter and land on the same point;
    // otherwise the outline would close with a small notch.
    double rr = 35 + (i % 24 == 0 ? 0 : rnd.range(-2.0, 1.5));
    double x = 39 + rr * std::cos(a) * 1.02, y = 40 + rr * std::sin(a) * 0.96;
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  // The stroke below consumes the path, so a copy is kept to clip the strata and cracks to the
  // boulder. The copy is owned here and must be released with cairo_path_destroy.
  cairo_path_t* outline = cairo_copy_path(cr);
  fill_shaded(cr, 26, 24, 50, lighter(base, 0.35), base, darker(base, 0.4), true);
  set(cr, darker(base, 0.6));
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // strata: one light band per layer
  cairo_save(cr);
  cairo_append_path(cr, outline);
  cairo_clip(cr);
  for (int i = 0; i < layers; ++i) {
    // Bands are 16 apart and centred on y = 38 whatever the count: one layer gives 38, two give 30
    // and 46, three give 22, 38 and 54.
    double y = 30 + i * 16 - (layers - 1) * 8 + 8;
    cairo_move_to(cr, 0, y);
    cairo_curve_to(cr, 20, y - 6, 55, y + 6, 78, y - 2);
    set(cr, lighter(base, 0.45), 0.55);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, y + 3);
    cairo_curve_to(cr, 20, y - 3, 55, y + 9, 78, y + 1);
    set(cr, darker(base, 0.45), 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  // cracks
  set(cr, darker(base, 0.7));
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Each row is one crack as four x,y pairs. The first `cracks` rows are drawn, so a higher count
  // adds to the earlier cracks instead of replacing them, and the count must not exceed the three
  // rows.
  const double crack[3][8] = {
      {39, 6, 34, 22, 44, 33, 37, 46}, {8, 44, 22, 40, 28, 52, 40, 56}, {72, 30, 60, 36, 62, 48, 52, 60}};
  for (int c = 0; c < cracks; ++c) {
    cairo_move_to(cr, crack[c][0], crack[c][1]);
    for (int j = 2; j < 8; j += 2) cairo_line_to(cr, crack[c][j], crack[c][j + 1]);
    cairo_stroke(cr);
  }
  // Lifts the clip, so the pips below are drawn whole. The path is not part of the saved state,
  // but the last stroke has already emptied it.
  cairo_restore(cr);
  cairo_path_destroy(outline);
  // layer pips at the bottom so the count reads at a glance
  for (int i = 0; i < layers; ++i) {
    // Centres the row on x = 39: three pips sit at 28, 39 and 50, two at 33.5 and 44.5. Dividing
    // by 2.0 matters, because integer division would push an even count off centre.
    double x = 39 + (i - (layers - 1) / 2.0) * 11;
    cairo_arc(cr, x, 66, 3.6, 0, 2 * M_PI);
    set(cr, {1, 1, 1}, 0.9);
    cairo_fill_preserve(cr);
    set(cr, darker(base, 0.6));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
}

// A riveted steel block: stone codes that a single hit never breaks.
void steel(cairo_t* cr) {
  rounded_rect(cr, 4, 4, 70, 70, 10);
  fill_vgrad(cr, 4, 74, hex(0xb7c1cc), hex(0x5d6874), true);
  set(cr, hex(0x2c333b));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  rounded_rect(cr, 12, 12, 54, 54, 6);
  set(cr, hex(0x2c333b), 0.4);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Rivets sit on the corners of the inner square drawn above. Naming std::pair in the first
  // element fixes the type for the plain braces after it.
  for (auto [x, y] : {std::pair{12.0, 12.0}, {66.0, 12.0}, {12.0, 66.0}, {66.0, 66.0}}) {
    cairo_arc(cr, x, y, 3.5, 0, 2 * M_PI);
    fill_shaded(cr, x - 1, y - 1, 4, {1, 1, 1}, hex(0x9aa4ae), hex(0x3b434c));
  }
}

// Ice over a vegetable: `thickness` 1 or 2 (2 is frostier and double-rimmed);
// `solid` fills the cell (ice with nothing under it).
void ice(cairo_t* cr, int thickness, bool solid) {
  // `solid` takes precedence over thickness here, so solid ice is nearly opaque, while the other
  // two values let the cell beneath show through.
  double alpha = solid ? 0.92 : (thickness >= 2 ? 0.62 : 0.42);
  rounded_rect(cr, 3, 3, 72, 72, 9);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 78, 78);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.88, 0.97, 1.0, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.5, 0.62, 0.86, 0.98, alpha * 0.85);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.45, 0.72, 0.95, alpha);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  set(cr, hex(0xffffff), 0.95);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The white stroke consumed the path, so it is built again. The thinner blue line runs down the
  // middle of the white one and leaves a white edge on both sides.
  rounded_rect(cr, 3, 3, 72, 72, 9);
  set(cr, hex(0x3f8fd0), 0.9);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  if (thickness >= 2) {
    rounded_rect(cr, 9, 9, 60, 60, 6);
    set(cr, {1, 1, 1}, 0.85);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
  }
  // shine streaks
  set(cr, {1, 1, 1}, 0.75);
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 14, 30);
  cairo_line_to(cr, 30, 14);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 2.5);
  cairo_move_to(cr, 16, 42);
  cairo_line_to(cr, 42, 16);
  cairo_stroke(cr);
  cairo_move_to(cr, 52, 66);
  cairo_line_to(cr, 66, 52);
  cairo_stroke(cr);
  if (thickness >= 2 || solid) {  // frost flakes in the corners
    // Top right and bottom left only; the shine streaks already occupy the other two corners.
    // Three lines through the centre, 60 degrees apart, make a six-armed flake.
    for (auto [x, y] : {std::pair{62.0, 16.0}, {16.0, 62.0}}) {
      for (int i = 0; i < 3; ++i) {
        double a = i * M_PI / 3;
        cairo_move_to(cr, x - 6 * std::cos(a), y - 6 * std::sin(a));
        cairo_line_to(cr, x + 6 * std::cos(a), y + 6 * std::sin(a));
      }
      set(cr, {1, 1, 1}, 0.95);
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
    }
  }
}

// Draws one link centred on x, y and turned by `a`. The corner radius is half the height, which
// makes the ends round. The same path is stroked twice, dark at width 5 and then in `c` at width
// 3, leaving a dark rim of 1 on either side. Save and restore keep the translation and rotation
// from piling up from link to link.
void chain_link(cairo_t* cr, double x, double y, double a, Rgb c) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, a);
  rounded_rect(cr, -8, -4.5, 16, 9, 4.5);
  set(cr, darker(c, 0.55));
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  set(cr, c);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Two chains crossing the cell with a padlock where they meet.
void chains(cairo_t* cr, Rgb metal, bool lock) {
  for (int d = 0; d < 2; ++d) {
    for (int i = -3; i <= 3; ++i) {
      double t = i * 11.5;
      // 0.707 turns the distance along the diagonal into x and y steps, so the outer links, at t =
      // 34.5, lie about 24 from the centre each way. The second chain mirrors x only.
      double x = 39 + t * 0.707 * (d ? -1 : 1), y = 39 + t * 0.707;
      // Every other link is turned a further quarter turn so neighbours appear interlocked. For
      // negative odd i the remainder is -1, which still counts as true.
      double a = (d ? -M_PI / 4 : M_PI / 4) + (i % 2 ? M_PI / 2 : 0);
      chain_link(cr, x, y, a, metal);
    }
  }
  if (!lock) return;
  // With y pointing down, the arc from pi to 2 pi is the upper half circle. Its ends stop at y =
  // 36, where the lock body, painted afterwards, begins.
  cairo_arc(cr, 39, 36, 7, M_PI, 2 * M_PI);
  set(cr, hex(0x4a4030));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  rounded_rect(cr, 29, 36, 20, 16, 3);
  fill_vgrad(cr, 36, 52, hex(0xffd65a), hex(0xc08a10), true);
  set(cr, hex(0x5a4010));
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  cairo_arc(cr, 39, 43, 2.4, 0, 2 * M_PI);
  // The move starts a new subpath, so the keyhole's ring and slot go into one stroke with no line
  // joining them.
  cairo_move_to(cr, 39, 44);
  cairo_line_to(cr, 39, 48);
  set(cr, hex(0x5a4010));
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
}

// A wooden cage over the cell: codes that hold a vegetable that cannot move.
void cage(cairo_t* cr) {
  Rgb wood = hex(0xa8733a);
  for (int i = 0; i < 4; ++i) {
    double x = 12 + i * 18;
    rounded_rect(cr, x - 3, 4, 6, 70, 2);
    fill_vgrad(cr, 4, 74, lighter(wood, 0.2), darker(wood, 0.2), true);
    set(cr, darker(wood, 0.55));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // Rails come after the bars so that they cover the bar ends at the top and bottom.
  for (double y : {8.0, 70.0}) {
    rounded_rect(cr, 4, y - 4, 70, 8, 3);
    fill_vgrad(cr, y - 4, y + 4, lighter(wood, 0.25), darker(wood, 0.25), true);
    set(cr, darker(wood, 0.55));
    // No width is set for the rails; they rely on the 1.2 set in the bar loop.
    cairo_stroke(cr);
  }
}

// The frame: a garden-bed edging, symmetric across its width so that the
// same upright piece serves the left and the right side.
const Rgb kFrameDark = hex(0x6b4422);
const Rgb kFrameMid = hex(0xc48a4a);
const Rgb kFrameLight = hex(0xf0cf8e);

// The gradient runs across the band's width, and its stops mirror around 0.5, so the band looks
// the same from either side. Colour does not change along the length, which lets pieces laid end
// to end join without a visible step.
void frame_band(cairo_t* cr, double x, double y, double w, double h, bool vertical) {
  cairo_pattern_t* g =
      vertical ? cairo_pattern_create_linear(x, 0, x + w, 0) : cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(g, 0, kFrameDark.r, kFrameDark.g, kFrameDark.b);
  cairo_pattern_add_color_stop_rgb(g, 0.22, kFrameMid.r, kFrameMid.g, kFrameMid.b);
  cairo_pattern_add_color_stop_rgb(g, 0.5, kFrameLight.r, kFrameLight.g, kFrameLight.b);
  cairo_pattern_add_color_stop_rgb(g, 0.78, kFrameMid.r, kFrameMid.g, kFrameMid.b);
  cairo_pattern_add_color_stop_rgb(g, 1, kFrameDark.r, kFrameDark.g, kFrameDark.b);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// Paints one cell-sized tile whose left edge is at x0. The same seed gives the same specks, so
// tiles that should differ need different seeds.
void soil_tile(cairo_t* cr, double x0, Rgb c, uint64_t seed) {
  cairo_rectangle(cr, x0, 0, kCell, kCell);
  set(cr, c);
  cairo_fill(cr);
  Random rnd(seed);
  for (int i = 0; i < 40; ++i) {
    // The margin of 3 exceeds the largest speck radius of 1.6, so specks stay inside their own
    // tile; nothing clips them. Each speck draws x, y, radius and tone in that order, so an extra
    // draw would change every later speck.
    double x = x0 + 3 + rnd.range(0, kCell - 6), y = 3 + rnd.range(0, kCell - 6);
    cairo_arc(cr, x, y, rnd.range(0.6, 1.6), 0, 2 * M_PI);
    set(cr, rnd.unit() < 0.5 ? darker(c, 0.12) : lighter(c, 0.2), 0.8);
    cairo_fill(cr);
  }
  // a soft inner bevel so each cell reads as a bed of its own
  cairo_rectangle(cr, x0 + 1, 1, kCell - 2, kCell - 2);
  set(cr, lighter(c, 0.35), 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace

void make_board(Pictures& p) {
  const std::string dir = "imgs";
  // Fixes the directory and the one-cell size for the obstacle pictures. The callbacks passed in
  // capture by reference, including loop variables, so they must be run before the iteration that
  // made them ends.
  auto cell = [&](const std::string& name, const std::function<void(cairo_t*)>& f) {
    p.add(name, dir, kCell, kCell, f);
  };
  const Rgb rock = hex(0x8d8f96);
  // From 68 down to 66 the stone loses a layer, gains cracks and gets lighter, so the three read
  // as stages of wear.
  cell("obstacle68.png", [&](cairo_t* cr) { stone(cr, 3, 0, darker(rock, 0.15)); });
  cell("obstacle67_1.png", [&](cairo_t* cr) { stone(cr, 2, 1, rock); });
  cell("obstacle66_1.png", [&](cairo_t* cr) { stone(cr, 1, 3, lighter(rock, 0.15)); });
  p.alias("obstacle67.png", dir, "obstacle67_1.png");
  p.alias("obstacle66.png", dir, "obstacle66_1.png");
  // The gap at 66 to 68 is the stones above. The code only enters the file name; the steel picture
  // is the same for each.
  for (int c : {60, 61, 62, 63, 64, 65, 69})
    cell("obstacle" + std::to_string(c) + ".png", [&](cairo_t* cr) { steel(cr); });
  cell("obstacle76.png", [&](cairo_t* cr) { ice(cr, 1, false); });
  cell("obstacle77.png", [&](cairo_t* cr) { ice(cr, 2, false); });
  cell("obstacle70.png", [&](cairo_t* cr) { ice(cr, 2, true); });
  // Leaves out 70, 76 and 77, which were added above with their own thickness or solidity.
  for (int c : {71, 72, 73, 74, 75, 78, 79})  // 78 is also the icon of ice targets
    cell("obstacle" + std::to_string(c) + ".png", [&](cairo_t* cr) { ice(cr, 2, false); });
  const Rgb iron = hex(0xaab4be);
  cell("obstacle86.png", [&](cairo_t* cr) { chains(cr, iron, true); });
  for (int c = 80; c <= 89; ++c) {  // 88 is also the icon of chain targets
    // 86 was already added above in the iron colour with a lock; without this skip its name would
    // be added a second time. Of the rest, 88 alone gets the lock.
    if (c == 86) continue;
    cell("obstacle" + std::to_string(c) + ".png", [&](cairo_t* cr) { chains(cr, hex(0x9a7a52), c == 88); });
  }
  for (int c = 90; c <= 99; ++c) cell("obstacle" + std::to_string(c) + ".png", [&](cairo_t* cr) { cage(cr); });
  // The callback paints nothing, yet the name is still registered at full cell size.
  cell("null.png", [](cairo_t*) {});

  // Frame: the straight edge (upright) and the corner (top-left when not turned).
  p.add("frame_shu.png", dir, 16, kCell, [](cairo_t* cr) { frame_band(cr, 0, 0, 16, kCell, true); });
  p.add("frame_wang.png", dir, 32, 32, [](cairo_t* cr) {
    // Both bands are 16 wide, like the straight edge, and overlap in the top left 16 by 16 square.
    // The horizontal one is painted second and hides the upright there, hence the knot centred on
    // that square at 8, 8.
    frame_band(cr, 0, 0, 16, 32, true);
    frame_band(cr, 0, 0, 32, 16, false);
    // a round knot covers the join
    cairo_arc(cr, 8, 8, 8, 0, 2 * M_PI);
    fill_shaded(cr, 6, 6, 9, kFrameLight, kFrameMid, kFrameDark);
    cairo_arc(cr, 8, 8, 2.2, 0, 2 * M_PI);
    set(cr, kFrameDark);
    cairo_fill(cr);
  });

  // Background tiles of the level maps: two soil tones in a checker.
  p.add("board_tiles.png", "maps", 2 * kCell, kCell, [](cairo_t* cr) {
    soil_tile(cr, 0, hex(0xe6d6b0), 1);
    // The second tile starts one cell to the right, filling the other half of the double-width
    // picture, and its own seed keeps the specks from repeating.
    soil_tile(cr, kCell, hex(0xd6c299), 2);
  });

  p.add("Effect/xianshi_dian.png", "", 30, 30, [](cairo_t* cr) {
    glow(cr, 15, 15, 15, hex(0xfff4a0), 0.9);
    cairo_arc(cr, 15, 15, 6, 0, 2 * M_PI);
    fill_shaded(cr, 13, 13, 7, {1, 1, 1}, hex(0xffe05a), hex(0xe0a000));
  });
  p.add("xuanzhong.png", dir, 86, 86, [](cairo_t* cr) {
    // The rectangle is exactly one cell, 78 square, inset by 4, so the picture extends 4 past the
    // cell on each side to leave room for the outline and brackets.
    rounded_rect(cr, 4, 4, 78, 78, 12);
    set(cr, hex(0xfff0a0), 0.25);
    cairo_fill_preserve(cr);
    set(cr, hex(0xffffff));
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    set(cr, hex(0xf2a900));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {  // corner brackets
      cairo_save(cr);
      // Moving the origin to the picture's centre lets one bracket, drawn for the top left, reach
      // all four corners by quarter turns. Its corner at -41, -41 lands on 2, 2, so the line of
      // width 4 just reaches the picture's edge.
      cairo_translate(cr, 43, 43);
      cairo_rotate(cr, i * M_PI / 2);
      cairo_move_to(cr, -41, -22);
      cairo_line_to(cr, -41, -41);
      cairo_line_to(cr, -22, -41);
      set(cr, hex(0xff7a00));
      cairo_set_line_width(cr, 4);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  });
}

}  // namespace gen
