// Pictures and layouts of the economy dialogs: the daily check-in, the star
// rewards, the shop with its buy-one and gift dialogs, the backpack and the
// rating prompt. They share one wooden board with a cream inner panel (drawn
// nine-sliced at each dialog's size), a title ribbon, a round close button
// and big green action buttons, in the play screen's colours.
//
// Every dialog fits the narrowest phone the game supports (about 580 points
// of visible width at 1280 of height), so none is wider than 580 points.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

// Draws the pictures of the economy dialogs and writes the text layouts that arrange them.
// make_economy() fills the registry, economy_sheets() says which picture goes on which sheet, and
// write_economy_layouts() saves what the layout builders return. The three parts are tied together
// by picture names alone, so a renamed picture must change in each of them. The layouts also name
// pictures that are not drawn here, such as the btn_ props. A builder nests nodes through Writer,
// which needs an open() matched by a close().
const Rgb kWoodLight = hex(0xBA8553), kWoodMid = hex(0xA06E3F), kWoodDark = hex(0x533519);
// These colours are computed at program start by hex() from another source file; that works in any
// start-up order because hex() reads no global.
const Rgb kCream = hex(0xfff3d6), kSand = hex(0xf0d8a0), kBrown = hex(0x60340e);
const Rgb kGreenTop = hex(0x8ae05a), kGreenBottom = hex(0x3a9a28), kGreenRim = hex(0x1a4a10);
const Rgb kGold = hex(0xffc830);

std::string n(int v) { return std::to_string(v); }

// Paints an already made picture (a prop button, a coin) into this one.
void stamp(cairo_t* cr, const Pictures& p, const std::string& name, double cx, double cy, double size) {
  // A missing picture leaves its spot empty without a message, so the picture to be stamped must
  // be made earlier.
  const Picture* pic = p.find(name);
  if (!pic) return;
  double w = cairo_image_surface_get_width(pic->surface), h = cairo_image_surface_get_height(pic->surface);
  // The longer side is fitted to size and the shape kept: 200 by 100 with size 150 is scaled by
  // 0.75 to 150 by 75.
  double s = size / std::max(w, h);
  cairo_save(cr);
  // The move comes before the scaling, so the offset is measured in the target picture's units.
  cairo_translate(cr, cx - w * s / 2, cy - h * s / 2);
  cairo_scale(cr, s, s);
  cairo_set_source_surface(cr, pic->surface, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Builds the coin in layers: a dark disc set lower as its edge, the shaded face, a rim, an inner
// ring and the sign. The minimum line widths keep the rings visible on small coins, where a tenth
// of r = 10 would be just 1.
void coin(cairo_t* cr, double cx, double cy, double r) {
  cairo_arc(cr, cx, cy + r * 0.12, r, 0, 2 * M_PI);
  set(cr, hex(0x8a5a00));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  fill_shaded(cr, cx - r * 0.3, cy - r * 0.3, r * 1.2, hex(0xfff6b0), kGold, hex(0xc08000), true);
  set(cr, hex(0x8a5a00));
  cairo_set_line_width(cr, std::max(1.5, r * 0.1));
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * M_PI);
  set(cr, hex(0xfff6d0), 0.7);
  cairo_set_line_width(cr, std::max(1.0, r * 0.07));
  cairo_stroke(cr);
  text_centered(cr, "$", cx, cy + r * 0.04, r * 1.05, hex(0xfff6d0), hex(0xa06a00), std::max(1.0, r * 0.1));
}

// A heap of coins, bigger for richer packs (0 smallest .. 4 a chest-full).
void coin_pile(cairo_t* cr, double w, double h, int size) {
  // The seed depends on size alone, so each heap looks the same on every run and differs from the
  // other sizes. The number and order of the random calls are part of the look.
  Random rnd(40 + size);
  // Sizes 0 to 4 give 3, 7, 11, 15 and 19 coins.
  int count = 3 + size * 4;
  double spread = 0.3 + size * 0.12;
  for (int i = 0; i < count; ++i) {
    // The row is the whole part of the square root: coin 0 is row 0, coins 1 to 3 row 1, coins 4
    // to 8 row 2. Higher rows come later and so lie over the lower ones, in a narrower band.
    double row = std::floor(std::sqrt(static_cast<double>(i)));
    double x = w / 2 + rnd.range(-1, 1) * w * spread * 0.5 * (1 - row * 0.12);
    double y = h * 0.78 - row * h * 0.11 + rnd.range(-4, 4);
    // The radius shrinks a little as the heap grows, from 0.14 h at size 0 to 0.12 h at size 4.
    coin(cr, x, y, h * (0.14 - size * 0.005));
  }
  // The light of the two richest heaps is laid over the coins.
  if (size >= 3) glow(cr, w / 2, h * 0.4, w * 0.45, hex(0xfff6a0), 0.35);
}

// The wooden dialog board: wood rim with grain, a cream inner panel. Drawn at
// 240 x 240 with 80-point corners, stretched nine-sliced by the layouts.
void board(cairo_t* cr) {
  rounded_rect(cr, 4, 8, 232, 230, 44);
  set(cr, {0, 0, 0}, 0.35);
  cairo_fill(cr);
  // The outer corner ends 48 from the picture's edge and the inner one 56, both within the
  // 80-point insets, so stretching affects just the straight parts.
  rounded_rect(cr, 4, 4, 232, 228, 44);
  fill_vgrad(cr, 4, 232, kWoodLight, kWoodMid, true);
  set(cr, kWoodDark);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // A fixed seed keeps the grain, and so the picture's bytes, the same from run to run.
  Random rnd(7);
  for (int i = 0; i < 14; ++i) {
    double y = rnd.range(12, 224), x = rnd.range(10, 120), l = rnd.range(40, 100);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + l / 3, y - 2, x + 2 * l / 3, y + 2, x + l, y);
    set(cr, darker(kWoodMid, 0.35), 0.3);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  }
  // The panel is painted after the grain and covers it, which leaves the grain visible on the rim
  // alone.
  rounded_rect(cr, 26, 26, 188, 184, 30);
  fill_vgrad(cr, 26, 210, kCream, kSand, true);
  set(cr, darker(kWoodMid, 0.3));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// A card on the cream panel (an item of the shop, a day of the check-in).
void card(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
  // The margin of 3 and the radius of 22 end the corners at 25, inside the insets of 30 that the
  // layouts give this picture.
  panel(cr, 3, 3, w - 6, h - 6, 22, top, bottom, darker(kWoodMid, 0.2));
}

// The radius is the inner height divided by 2.4, a little less than a full half circle: 38.3 for a
// height of 100. An empty text leaves the face blank for a title given in the layout.
void button_face(cairo_t* cr, double w, double h, Rgb top, Rgb bottom, Rgb rim, const std::string& text, double size) {
  panel(cr, 4, 4, w - 8, h - 8, (h - 8) / 2.4, top, bottom, rim);
  if (!text.empty()) text_centered(cr, text, w / 2, h / 2 - 2, size, {1, 1, 1}, rim, size * 0.16);
}

void play_icon(cairo_t* cr, double cx, double cy, double r) {
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  set(cr, hex(0x2a70c0));
  cairo_fill_preserve(cr);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, r * 0.15);
  cairo_stroke(cr);
  // The triangle reaches 0.3 r to the left but 0.5 r to the right, which keeps its centre of mass
  // near the middle. It is filled with the white still set from the rim.
  cairo_move_to(cr, cx - r * 0.3, cy - r * 0.45);
  cairo_line_to(cr, cx + r * 0.5, cy);
  cairo_line_to(cr, cx - r * 0.3, cy + r * 0.45);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void lock_icon(cairo_t* cr, double cx, double cy, double s) {
  // The arc from pi to 2 pi is the upper half of the circle; its ends meet the top edge of the
  // body drawn next.
  cairo_arc(cr, cx, cy - s * 0.12, s * 0.28, M_PI, 2 * M_PI);
  set(cr, hex(0xe0e0e0));
  cairo_set_line_width(cr, s * 0.12);
  cairo_stroke(cr);
  rounded_rect(cr, cx - s * 0.4, cy - s * 0.12, s * 0.8, s * 0.6, s * 0.1);
  fill_vgrad(cr, cy - s * 0.12, cy + s * 0.48, hex(0xffe070), hex(0xc08a10), true);
  set(cr, hex(0x6a4a00));
  cairo_set_line_width(cr, s * 0.05);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy + s * 0.14, s * 0.08, 0, 2 * M_PI);
  set(cr, hex(0x6a4a00));
  cairo_fill(cr);
}

void big_star(cairo_t* cr, double cx, double cy, double r, bool lit) {
  star_path(cr, cx, cy + 3, r, r * 0.45, 5, 0);
  set(cr, {0, 0, 0}, 0.3);
  cairo_fill(cr);
  star_path(cr, cx, cy, r, r * 0.45, 5, 0);
  // Both branches keep the path, because the rim below strokes the same star.
  if (lit)
    fill_vgrad(cr, cy - r, cy + r, hex(0xfff6a0), hex(0xffa018), true);
  else
    set(cr, hex(0xb8a890)), cairo_fill_preserve(cr);
  set(cr, lit ? hex(0x9a5a00) : hex(0x7a6a58));
  cairo_set_line_width(cr, r * 0.09);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void gift_box(cairo_t* cr, double w, double h) {
  // The box takes its measures from w and h: at 220 by 220 it spans x from 39.6 to 180.4 and y
  // from 92.4 to 202.4.
  double bx = w * 0.18, bw = w * 0.64, by = h * 0.42, bh = h * 0.5;
  rounded_rect(cr, bx, by, bw, bh, 12);
  fill_vgrad(cr, by, by + bh, hex(0xff6a7a), hex(0xc0203a), true);
  set(cr, hex(0x6a0a1a));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The lid is 12 wider than the box on either side, and its lower edge overlaps the box's top.
  rounded_rect(cr, bx - 12, by - h * 0.12, bw + 24, h * 0.14, 10);
  fill_vgrad(cr, by - h * 0.12, by + 2, hex(0xff8a9a), hex(0xd0304a), true);
  set(cr, hex(0x6a0a1a));
  cairo_stroke(cr);
  // The band starts at the lid's top and ends at the box's bottom, so it crosses both and has to
  // come after them.
  cairo_rectangle(cr, w / 2 - w * 0.06, by - h * 0.12, w * 0.12, bh + h * 0.12);
  fill_vgrad(cr, by, by + bh, hex(0xfff6a0), hex(0xf0b020));
  // Each loop starts and ends at the knot in the middle of the lid; s mirrors it to the other
  // side.
  for (int s : {-1, 1}) {
    cairo_move_to(cr, w / 2, by - h * 0.12);
    cairo_curve_to(cr, w / 2 + s * w * 0.32, by - h * 0.42, w / 2 + s * w * 0.34, by - h * 0.08, w / 2, by - h * 0.12);
    fill_vgrad(cr, by - h * 0.4, by, hex(0xfff6a0), hex(0xf0b020), true);
    set(cr, hex(0x9a6a00));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
}

void halo(cairo_t* cr, double size) {
  double c = size / 2;
  for (int i = 0; i < 16; ++i) {
    // Sixteen rays start pi / 8 apart and are pi / 16 wide, so rays and gaps are equally wide.
    double a0 = i * M_PI / 8, a1 = a0 + M_PI / 16;
    cairo_move_to(cr, c, c);
    cairo_arc(cr, c, c, c, a0, a1);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.98, 0.75, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.4, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // The round glow covers the point where the rays meet.
  glow(cr, c, c, c * 0.6, hex(0xfffbe0), 0.8);
}

}  // namespace

// ------------------------------------------------------------------ pictures

void make_economy(Pictures& p) {
  const std::string dir = "imgs";
  p.add("eco_board.png", dir, 240, 240, board);
  p.add("eco_ribbon.png", dir, 380, 90, [](cairo_t* cr) {
    for (int s : {-1, 1}) {  // the ribbon's folded tails
      // The factor s mirrors the tail: it runs from x = 6 in to 56 on the left and from 374 in to
      // 324 on the right, with the notch 18 in from the end.
      double x = s < 0 ? 6 : 374;
      cairo_move_to(cr, x, 30);
      cairo_line_to(cr, x + s * -50, 30);
      cairo_line_to(cr, x + s * -50, 84);
      cairo_line_to(cr, x, 84);
      cairo_line_to(cr, x + s * -18, 57);
      cairo_close_path(cr);
      set(cr, hex(0xa02a20));
      cairo_fill(cr);
    }
    // The plate spans x from 40 to 340, so it covers the inner ends of both tails.
    panel(cr, 40, 8, 300, 72, 20, hex(0xf06a4a), hex(0xc03a2a), hex(0x5a1208));
  });
  p.add("eco_close.png", dir, 90, 90, [](cairo_t* cr) {
    cairo_arc(cr, 45, 48, 40, 0, 2 * M_PI);
    set(cr, {0, 0, 0}, 0.3);
    cairo_fill(cr);
    cairo_arc(cr, 45, 45, 40, 0, 2 * M_PI);
    fill_vgrad(cr, 5, 85, hex(0xff8a5a), hex(0xd0402a), true);
    set(cr, {1, 1, 1});
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_move_to(cr, 30, 30);
    cairo_line_to(cr, 60, 60);
    cairo_move_to(cr, 60, 30);
    cairo_line_to(cr, 30, 60);
    set(cr, hex(0x6a1a08));
    cairo_set_line_width(cr, 14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The cross is stroked twice along one path, first dark and 14 wide, then white and 9 wide,
    // which leaves a dark edge of 2.5 all round.
    cairo_stroke_preserve(cr);
    set(cr, {1, 1, 1});
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
  });
  // Big action buttons: green, its pressed shade, and the greyed look.
  auto action = [&](const std::string& name, double w, double h, double shade, bool grey) {
    p.add(name, dir, static_cast<int>(w), static_cast<int>(h), [=](cairo_t* cr) {
      if (grey)
        button_face(cr, w, h, hex(0xc8c8c8), hex(0x8a8a8a), hex(0x4a4a4a), "", 0);
      else
        button_face(cr, w, h, darker(kGreenTop, shade), darker(kGreenBottom, shade), kGreenRim, "", 0);
    });
  };
  // green_button() builds these names from a base plus ".png" or "_down.png", so a new size needs
  // both pictures. The pressed look is the same face mixed with 20 percent black.
  action("eco_btn.png", 260, 100, 0, false);
  action("eco_btn_down.png", 260, 100, 0.2, false);
  action("eco_btn_gray.png", 260, 100, 0, true);
  action("eco_btn_small.png", 190, 84, 0, false);
  action("eco_btn_small_down.png", 190, 84, 0.2, false);
  p.add("eco_btn_blue.png", dir, 190, 84,
        [](cairo_t* cr) { button_face(cr, 190, 84, hex(0x7ac0f8), hex(0x2a70c0), hex(0x0a3a70), "", 0); });
  p.add("eco_plus.png", dir, 84, 84,
        [](cairo_t* cr) { button_face(cr, 84, 84, kGreenTop, kGreenBottom, kGreenRim, "+", 46); });
  p.add("eco_minus.png", dir, 84, 84,
        [](cairo_t* cr) { button_face(cr, 84, 84, hex(0xffb04a), hex(0xe07010), hex(0x6a2a00), "-", 50); });
  // The look of the minus button while it is disabled; the buying dialog names it for cutBtn.
  p.add("eco_minus_gray.png", dir, 84, 84,
        [](cairo_t* cr) { button_face(cr, 84, 84, hex(0xc8c8c8), hex(0x8a8a8a), hex(0x4a4a4a), "-", 50); });
  p.add("eco_count_bg.png", dir, 150, 76, [](cairo_t* cr) {
    rounded_rect(cr, 4, 4, 142, 68, 20);
    set(cr, kWoodDark, 0.85);
    cairo_fill_preserve(cr);
    set(cr, kWoodLight);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  });
  p.add("eco_card.png", dir, 120, 120, [](cairo_t* cr) { card(cr, 120, 120, hex(0xfffaf0), hex(0xf3e0b8)); });
  p.add("eco_card_today.png", dir, 120, 120, [](cairo_t* cr) {
    card(cr, 120, 120, hex(0xfff6b0), hex(0xffd860));
    // A second, orange frame inside the card's border marks this day out from the plain cards.
    rounded_rect(cr, 7, 7, 106, 104, 18);
    set(cr, hex(0xff9a20));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  });
  p.add("eco_lock.png", dir, 110, 110, [](cairo_t* cr) {
    cairo_arc(cr, 55, 55, 50, 0, 2 * M_PI);
    set(cr, hex(0x2a2a2a), 0.55);
    cairo_fill(cr);
    lock_icon(cr, 55, 52, 70);
  });
  p.add("eco_badge.png", dir, 130, 130, [](cairo_t* cr) {
    // Fourteen points with close radii, 62 and 50, make a jagged seal instead of a star.
    star_path(cr, 65, 65, 62, 50, 14, 0);
    fill_vgrad(cr, 3, 127, hex(0xff6a4a), hex(0xc0201a), true);
    set(cr, {1, 1, 1});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  });
  p.add("eco_video.png", dir, 84, 84, [](cairo_t* cr) { play_icon(cr, 42, 42, 36); });

  // Coins: the counter's coin, a heap for the star reward, five pack heaps.
  p.add("gold_logo.png", dir, 110, 110, [](cairo_t* cr) { coin(cr, 55, 53, 44); });
  p.add("star_coin.png", dir, 150, 130, [](cairo_t* cr) { coin_pile(cr, 150, 130, 2); });
  // The shop's pack and gold pages build the same names from their own row number, so the count
  // and the order must stay in step with them.
  for (int i = 0; i < 5; ++i)
    p.add("gold_" + n(i) + ".png", dir, 170, 150, [i](cairo_t* cr) { coin_pile(cr, 170, 150, i); });
  p.add("WHT_videoguang.png", dir, 400, 400, [](cairo_t* cr) { halo(cr, 400); });

  // Check-in: the claimed stamp laid over a day.
  p.add("check_gray.png", dir, 120, 120, [](cairo_t* cr) {
    rounded_rect(cr, 3, 3, 114, 114, 20);
    set(cr, hex(0x2a1a0a), 0.45);
    cairo_fill(cr);
    cairo_arc(cr, 60, 60, 34, 0, 2 * M_PI);
    set(cr, hex(0x3aa030));
    cairo_fill_preserve(cr);
    set(cr, {1, 1, 1});
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The tick is stroked in the white that the ring left set.
    cairo_move_to(cr, 44, 60);
    cairo_line_to(cr, 56, 72);
    cairo_line_to(cr, 78, 48);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  });

  // Stars: the dialog's header star and the progress bar.
  p.add("star_big.png", dir, 150, 150, [](cairo_t* cr) {
    glow(cr, 75, 75, 75, hex(0xfff6a0), 0.5);
    // The star sits 3 below the picture's middle, where the glow is centred.
    big_star(cr, 75, 78, 62, true);
  });
  p.add("star_small.png", dir, 48, 48, [](cairo_t* cr) { big_star(cr, 24, 25, 21, true); });
  p.add("eco_bar_bg.png", dir, 420, 44, [](cairo_t* cr) {
    rounded_rect(cr, 2, 2, 416, 40, 20);
    set(cr, kWoodDark, 0.85);
    cairo_fill(cr);
  });
  // The bar is 12 smaller each way than its trough, eco_bar_bg.png, so with both centred on one
  // point a margin of 6 shows all round.
  p.add("eco_bar.png", dir, 408, 32, [](cairo_t* cr) {
    rounded_rect(cr, 0, 0, 408, 32, 16);
    fill_vgrad(cr, 0, 32, hex(0xfff6a0), hex(0xffa018));
    rounded_rect(cr, 8, 4, 392, 9, 4);
    set(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
  });

  // Shop tabs: the chosen tab bright, the others dimmed.
  auto tab = [&](const std::string& name, bool on) {
    p.add(name, dir, 170, 80, [on](cairo_t* cr) {
      // The shape is 90 tall from y = 4 in a picture of 80, so its lower corners fall outside and
      // the tab ends in a straight edge.
      rounded_rect(cr, 4, 4, 162, 90, 22);
      if (on)
        fill_vgrad(cr, 4, 80, hex(0xfff3d6), hex(0xf0d8a0), true);
      else
        fill_vgrad(cr, 4, 80, hex(0x8a5a2c), hex(0x6a4020), true);
      set(cr, kWoodDark);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    });
  };
  tab("shop_tab_on.png", true);
  tab("shop_tab.png", false);

  // The gift and its light.
  p.add("gift_main.png", dir, 220, 220, [](cairo_t* cr) { gift_box(cr, 220, 220); });
  p.add("gift_light.png", dir, 420, 420, [](cairo_t* cr) { halo(cr, 420); });

  // The backpack: its title, the item slot and the explanation bubble.
  p.add("imgs/Package_txt.png", "", 300, 80,
        [](cairo_t* cr) { text_centered(cr, "Backpack", 150, 40, 46, hex(0xfff3d6), kWoodDark, 7); });
  p.add("Package_slot.png", dir, 130, 130, [](cairo_t* cr) {
    rounded_rect(cr, 4, 4, 122, 122, 24);
    fill_vgrad(cr, 4, 126, hex(0xe8cfa0), hex(0xd8b880), true);
    set(cr, darker(kWoodMid, 0.2));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    rounded_rect(cr, 12, 12, 106, 106, 18);
    set(cr, hex(0x8a5a2c), 0.18);
    cairo_fill(cr);
  });
  // The bubble points left at its slot (its tip at the left edge's middle).
  p.add("Package_message.png", dir, 230, 210, [](cairo_t* cr) {
    // The tip is a triangle whose base at x = 30 reaches under the bubble's left edge at x = 26,
    // so the two join without a gap.
    cairo_move_to(cr, 2, 105);
    cairo_line_to(cr, 30, 82);
    cairo_line_to(cr, 30, 128);
    cairo_close_path(cr);
    set(cr, hex(0x3a2410), 0.92);
    cairo_fill(cr);
    rounded_rect(cr, 26, 6, 198, 198, 28);
    set(cr, hex(0x3a2410), 0.92);
    cairo_fill_preserve(cr);
    set(cr, hex(0xffe9a8));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  });

  // Rating: five stars in an arc.
  p.add("five_stars.png", dir, 420, 130, [](cairo_t* cr) {
    for (int i = 0; i < 5; ++i) {
      // The sine lifts the middle of the row: the y values are 80, 56, 46, 56 and 80, and the
      // middle star is also the largest.
      double x = 50 + i * 80, y = 80 - std::sin(M_PI * i / 4) * 34;
      big_star(cr, x, y, i == 2 ? 44 : 36, true);
    }
  });
  // show_role1.png must already be in the registry when this runs, otherwise the picture comes out
  // empty.
  p.add("five_face.png", dir, 160, 160, [&p](cairo_t* cr) { stamp(cr, p, "show_role1.png", 80, 80, 150); });
}

// The sprite sheets the loading screen registers for these dialogs, and the
// pictures each holds.
std::vector<std::pair<std::string, std::vector<std::string>>> economy_sheets() {
  // The names must match the ones given to add() letter for letter. The thief's poses also go on
  // the sheet "common", as hostOf() in characters.cpp says.
  return {
      {"common",
       {"eco_board.png", "eco_ribbon.png", "eco_close.png", "eco_btn.png", "eco_btn_down.png", "eco_btn_gray.png",
        "eco_btn_small.png", "eco_btn_small_down.png", "eco_btn_blue.png", "eco_card.png", "gold_logo.png",
        "WHT_videoguang.png", "eco_video.png"}},
      {"CheckLayer", {"eco_card_today.png", "check_gray.png"}},
      {"StarLayer", {"star_big.png", "star_small.png", "eco_bar_bg.png", "eco_bar.png", "star_coin.png"}},
      {"shop",
       {"shop_tab_on.png", "shop_tab.png", "eco_lock.png", "eco_badge.png", "gold_0.png", "gold_1.png", "gold_2.png",
        "gold_3.png", "gold_4.png"}},
      {"ShopBuyGropLayer", {"eco_plus.png", "eco_minus.png", "eco_minus_gray.png", "eco_count_bg.png"}},
      {"GiftLayer", {"gift_main.png", "gift_light.png"}},
      {"FiveStarsLayer", {"five_stars.png", "five_face.png"}},
  };
}

// ------------------------------------------------------------------ layouts

namespace {

// One layout being written: lines with the nesting shown by indentation.
struct Writer {
  // The format line stands at the top of each layout, since a new Writer starts with it.
  std::string text = "allotment-layout 1\n";
  int depth = 0;
  void line(const std::string& s) { text += std::string(depth * 2, ' ') + s + "\n"; }
  // Writes the node's line at the present depth and then indents what follows, so that later lines
  // count as its children until close().
  void open(const std::string& s) {
    line("node " + s);
    ++depth;
  }
  // The depth drops first, which puts "end" under the "node" line it belongs to.
  void close() {
    --depth;
    line("end");
  }
  void leaf(const std::string& s) {
    open(s);
    close();
  }
  // A key belongs to the node that is open at the moment, so it must be written after that node's
  // open() and outside its children. Without an ease the word is left out.
  void key(const std::string& prop, int frame, const std::string& value, const std::string& ease = "") {
    line("key prop=" + prop + " frame=" + n(frame) + " value=" + value + (ease.empty() ? "" : " ease=" + ease));
  }
};

// Writes a pair such as 285,800 without a space, so that it stays a single value on a line whose
// values are parted by spaces.
std::string at(double x, double y) {
  char b[48];
  std::snprintf(b, sizeof b, "%g,%g", x, y);
  return b;
}

// Turns a line break into backslash and n, because a layout holds one node per line, and puts a
// backslash before quotes and backslashes.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\n')
      out += "\\n";
    else if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else
      out += c;
  }
  return out + "\"";
}

const std::string kFont = "fonts/w9_BG.ttf";

// A title on its ribbon, at the top of a board `h` tall, centred at x.
void title(Writer& w, double x, double y, const std::string& text) {
  w.leaf("type=sprite name=title_ribbon pos=" + at(x, y) + " picture=eco_ribbon.png");
  // The text stands 8 above the ribbon's centre; y counts upward in the layouts, unlike in the
  // drawings.
  w.leaf("type=text name=title_text pos=" + at(x, y + 8) + " text=" + quoted(text) + " font=" + kFont +
         " fontsize=34 colour=255,255,255");
}

// The board a dialog stands on, w x h, centred at (400, 640), with the
// usual pop-in (0-20) and shrink-away (20-37) keys.
void open_board(Writer& w, const std::string& name, double bw, double bh, bool keyed = true) {
  // Leaves the board's node open: the caller adds the children, placed from the board's lower left
  // corner, and closes it. The insets protect the corners of the 240 by 240 picture.
  w.open("type=image name=" + name + " pos=400,640 size=" + at(bw, bh) + " picture=eco_board.png insets=80,80,80,80");
  // Without these keys the caller may write its own ones straight after this call, as the buying
  // dialog does.
  if (keyed) {
    // The board grows from 0.3 past its full size to 1.06, settles at 1 by frame 20 and shrinks to
    // 0.2 by frame 37.
    w.key("scale", 0, "0.3", "out");
    w.key("scale", 12, "1.06", "inout");
    w.key("scale", 20, "1", "in");
    w.key("scale", 37, "0.2");
    w.key("opacity", 0, "0", "out");
    w.key("opacity", 8, "255");
    // Repeating 255 holds the board opaque from frame 8 to 28, so the fading takes just the last
    // nine frames.
    w.key("opacity", 28, "255", "in");
    w.key("opacity", 37, "0");
  }
}

void close_button(Writer& w, const std::string& name, double x, double y) {
  w.leaf("type=button name=" + name + " pos=" + at(x, y) + " normal=eco_close.png");
}

// A green button with a title.
void green_button(Writer& w, const std::string& name, double x, double y, const std::string& text, bool small = false,
                  const std::string& extra = "") {
  const std::string pic = small ? "eco_btn_small" : "eco_btn";
  // extra is appended as it stands and so needs a leading space. If it names a fontsize, the
  // default is left out, so the word does not appear twice on the line.
  w.leaf("type=button name=" + name + " pos=" + at(x, y) + " normal=" + pic + ".png pressed=" + pic +
         "_down.png disabled=eco_btn_gray.png title=" + quoted(text) + " font=" + kFont +
         (extra.find("fontsize=") != std::string::npos ? ""
          : small                                      ? " fontsize=30"
                                                       : " fontsize=36") +
         extra);
}

// The default colour is the same brown as kBrown, 0x60340e, written as decimal channels.
void label(Writer& w, const std::string& name, double x, double y, const std::string& text, int size,
           const std::string& colour = "96,52,14") {
  w.leaf("type=text name=" + name + " pos=" + at(x, y) + " text=" + quoted(text) + " font=" + kFont +
         " fontsize=" + n(size) + " colour=" + colour);
}

// extra goes straight after the picture name, so it must begin with a space.
void sprite(Writer& w, const std::string& name, double x, double y, const std::string& picture,
            const std::string& extra = "") {
  w.leaf("type=sprite name=" + name + " pos=" + at(x, y) + " picture=" + picture + extra);
}

// ---- daily check-in: seven days, the seventh a wide one
std::string check_layer() {
  Writer w;
  w.line("# The daily check-in: seven days in a board, each with its reward and");
  w.line("# the claimed mark \"gray\"; opens 0-20, closes 20-37.");
  // The last frame is the one of the closing keys in open_board().
  w.line("timeline frames=37");
  w.open("type=node name=CheckLayer size=800,1280");
  open_board(w, "check_bg", 570, 820);
  title(w, 285, 800, "Daily Gift");
  close_button(w, "Button_3", 540, 790);
  label(w, "check_hint", 285, 700, "Come back every day!", 26);
  struct Day {
    const char* reward;  // picture
    const char* text;
  };
  // The seventh row supplies just its picture, since the wide card below writes its own text and
  // two further rewards.
  const Day days[7] = {{"imgs/check_gold.png", "+10"}, {"imgs/check_gold.png", "+20"}, {"btn_hammer.png", "x1"},
                       {"btn_jar.png", "x1"},          {"btn_potions.png", "x1"},      {"imgs/check_gold.png", "+50"},
                       {"imgs/check_gold.png", "+20"}};
  for (int i = 0; i < 7; ++i) {
    bool wide = i == 6;
    // Days 1 to 6 fill two rows of three at x = 125, 285 and 445 and y = 595 and 420, so day 5 (i
    // = 4) lands at 285,420. The seventh takes a row of its own at y = 195.
    double cx = wide ? 285 : 125 + (i % 3) * 160, cy = wide ? 195 : 595 - (i / 3) * 175;
    // Cards 140 wide at a spacing of 160 leave gaps of 20.
    double cw = wide ? 470 : 140, ch = 160;
    w.open("type=image name=day" + n(i + 1) + " pos=" + at(cx, cy) + " size=" + at(cw, ch) +
           " picture=eco_card.png insets=30,30,30,30");
    label(w, "day_text", cw / 2, ch - 22, "Day " + n(i + 1), 24);
    if (wide) {
      sprite(w, "reward1", cw / 2 - 130, 72, days[i].reward, " scale=0.7");
      sprite(w, "reward2", cw / 2, 72, "btn_wand.png", " scale=0.7");
      sprite(w, "reward3", cw / 2 + 130, 72, "btn_torch.png", " scale=0.7");
      label(w, "reward_text", cw / 2 - 130, 26, "+20", 24);
    } else {
      // The first letter tells the coin picture, a path beginning with "imgs/", from the btn_
      // props, which are drawn smaller. A prop picture beginning with an i would get the coin's
      // scale.
      sprite(w, "reward", cw / 2, 76, days[i].reward,
             std::string(" scale=") + (days[i].reward[0] == 'i' ? "0.8" : "0.62"));
      label(w, "reward_text", cw / 2, 24, days[i].text, 24);
    }
    // The mark has the size of its card and starts hidden, so the claimed look needs no second
    // card picture.
    w.leaf("type=image name=gray pos=" + at(cw / 2, ch / 2) + " size=" + at(cw, ch) +
           " picture=check_gray.png insets=30,30,30,30 visible=0");
    w.close();
  }
  // The button picture is 190 by 84, so its icons at y = 42 stand at mid height, one near each
  // end. This node stays open to take them.
  w.open("type=button name=adBtn pos=285,70 normal=eco_btn_blue.png title=\"  +5\" font=" + kFont + " fontsize=32");
  sprite(w, "ad_icon", 40, 42, "eco_video.png", " scale=0.6");
  sprite(w, "ad_coin", 150, 42, "gold_logo.png", " scale=0.45");
  w.close();
  // Closes the board that open_board() left open, and the next call closes the root.
  w.close();
  w.close();
  return w.text;
}

// ---- star rewards: the next tier, its progress and the claim button
std::string star_layer() {
  Writer w;
  w.line("# Star rewards: the next tier's reward, the stars towards it and the");
  w.line("# claim button; opens 0-20, closes 20-37.");
  w.line("timeline frames=37");
  w.open("type=node name=StarLayer size=800,1280");
  open_board(w, "star_bg", 560, 640);
  title(w, 280, 620, "Star Rewards");
  close_button(w, "star_close", 530, 610);
  sprite(w, "star_icon", 280, 480, "star_big.png");
  // The children of the card are placed from the card's own lower left corner: the coin at 80,75
  // is at half its height.
  w.open("type=image name=reward_card pos=280,330 size=220,150 picture=eco_card.png insets=30,30,30,30");
  sprite(w, "targetImg", 80, 75, "gold_logo.png");
  w.leaf("type=bmtext name=bfLabel1 pos=160,60 text=*40 font=fonts/shop2.fnt");
  w.close();
  sprite(w, "bar_bg", 280, 215, "eco_bar_bg.png");
  // Trough and bar share one centre, which is what gives the bar its even margin. It starts empty
  // at percent=0.
  w.leaf("type=loadingbar name=star_loadingBar pos=280,215 picture=eco_bar.png percent=0");
  // The trough is 420 wide and centred on 280, so it begins at x = 70 and the small star sits on
  // its left end.
  sprite(w, "bar_star", 80, 218, "star_small.png");
  w.leaf("type=bmtext name=bfLabel2 pos=280,170 text=0/15 font=fonts/shop2.fnt");
  green_button(w, "starBtn", 280, 85, "Claim");
  w.close();
  w.close();
  return w.text;
}

// ---- shop: three tabs, each holding its page as "down"
void value_page(Writer& w) {
  struct Pack {
    const char* gold;
    const char* first;
    const char* second;
    const char* price;
  };
  // first and second become the names of the coloured prop nodes; they must follow the same order
  // as the pictures in pic below.
  const Pack packs[3] = {{"+100", "supperHammer", "supperTorch", "0.99"},
                         {"+500", "supperJar", "supperPotions", "4.99"},
                         {"+1200", "supperTorch", "supperCross", "9.99"}};
  const char* pic[3][2] = {
      {"btn_hammer.png", "btn_torch.png"}, {"btn_jar.png", "btn_potions.png"}, {"btn_torch.png", "btn_cross.png"}};
  for (int i = 0; i < 3; ++i) {
    // The cards stand at y = 640, 410 and 180; 210 tall at a spacing of 230, they leave gaps of
    // 20.
    double y = 640 - i * 230;
    const double prop_x[2] = {180, 265};
    w.open("type=image name=block" + n(i + 1) + " pos=" + at(0, y) +
           " size=500,210 picture=eco_card.png insets=30,30,30,30");
    // Each card waits 700 to the right and then slides in, 8 frames after the one before it:
    // frames 6 to 20, 14 to 28 and 22 to 36. That ends before the range ani_prop1 starts at 44.
    w.key("position", 0, at(700, y), "hold");
    w.key("position", 6 + i * 8, at(700, y), "out");
    w.key("position", 20 + i * 8, at(0, y));
    sprite(w, "pack_gold", 85, 120, "gold_" + n(i) + ".png", " scale=0.8");
    label(w, "pack_gold_text", 85, 32, packs[i].gold, 30);
    for (int k = 0; k < 2; ++k) {
      double x = prop_x[k];
      // Adding 4 to the pointer skips "btn_", so "btn_hammer.png" gives "grayBtn_hammer.png". It
      // needs names with exactly that prefix.
      sprite(w, "prop_base" + n(k), x, 120, std::string("grayBtn_") + (pic[i][k] + 4), " scale=0.7");
      // The coloured prop lies over its grey base at the same spot but starts hidden, with the
      // lock showing instead.
      sprite(w, k == 0 ? packs[i].first : packs[i].second, x, 120, pic[i][k], " scale=0.7 visible=0");
      // The locks are numbered through the three packs, from lock1 to lock6.
      sprite(w, "lock" + n(i * 2 + k + 1), x, 120, "eco_lock.png", " scale=0.7");
      label(w, "prop_text" + n(k), x, 42, "x1", 26);
    }
    green_button(w, "buyBtn" + n(i + 1), 405, 80, std::string("$") + packs[i].price, true);
    w.close();
  }
  // The badge and its text hang under one hidden node, so a single switch shows both.
  w.open("type=node name=blockSupper4 pos=200,760 visible=0");
  sprite(w, "badge", 0, 0, "eco_badge.png", " scale=0.8 rotation=-12");
  label(w, "badge_text", 0, 0, "BEST\nVALUE", 24, "255,255,255");
  w.close();
}

void props_page(Writer& w) {
  const char* names[7] = {"hammer", "wand", "jar", "torch", "potions", "bomb", "cross"};
  // Prices in the order of the cells: the seven props, then the lives. The ninth cell writes its
  // own title instead of a price.
  const int prices[9] = {150, 150, 200, 200, 100, 100, 100, 200, 5};
  for (int i = 0; i < 9; ++i) {
    // Three columns at x = -165, 0 and 165 and three rows at y = 700, 470 and 240, measured from
    // the middle of the page's bottom edge.
    double x = -165 + (i % 3) * 165, y = 700 - (i / 3) * 230;
    const std::string pic = i < 7 ? std::string("btn_") + names[i] + ".png" : i == 7 ? "btn_lives.png" : "";
    w.open("type=image name=block" + n(i + 1) + " pos=" + at(x, y) +
           " size=150,210 picture=eco_card.png insets=30,30,30,30");
    if (i < 7) {
      sprite(w, "prop_base", 75, 125, "grayBtn_" + std::string(names[i]) + ".png", " scale=0.8");
      // The picture sits in a node of its own, which carries the position keys and starts hidden;
      // the grey base beneath it does not move.
      w.open("type=node name=prop_" + std::string(names[i]) + " pos=75,125 visible=0");
      sprite(w, "prop_pic", 0, 0, pic, " scale=0.8");
      // Each prop rises by 8 and sinks again, starting 4 frames after the one before: the first at
      // 44, the seventh at 68. All are back at 125 by frame 104, so the range can repeat without a
      // jump.
      w.key("position", 44 + i * 4, "75,125", "inout");
      w.key("position", 74 + i * 4, "75,133", "inout");
      w.key("position", 104, "75,125");
      w.close();
      sprite(w, "lock" + n(i + 1), 75, 125, "eco_lock.png", " scale=0.8");
      // Prop and buy button start hidden while the lock shows, so this cell opens in its locked
      // state.
      green_button(w, "buyBtn" + n(i + 1), 75, 36, n(prices[i]), true, " scale=0.72 fontsize=34 visible=0");
    } else if (i == 7) {
      sprite(w, "prop_pic", 75, 125, pic, " scale=0.8");
      // The lives have no lock and no grey base, so their button is visible from the start.
      green_button(w, "buyBtn8", 75, 36, n(prices[i]), true, " scale=0.72 fontsize=34");
    } else {
      w.open("type=node name=video_pic pos=75,125");
      sprite(w, "video_coin", 0, 0, "gold_logo.png", " scale=0.85");
      sprite(w, "video_icon", 30, -28, "eco_video.png", " scale=0.55");
      // The free coins swell by a tenth instead of rising, within the same frames 44 to 104 as the
      // props.
      w.key("scale", 44, "1", "inout");
      w.key("scale", 74, "1.1", "inout");
      w.key("scale", 104, "1");
      w.close();
      w.open("type=button name=buyBtn9 pos=75,36 normal=eco_btn_blue.png title=\"Free +5\" font=" + kFont +
             " fontsize=34 scale=0.72");
      w.close();
    }
    w.close();
  }
}

void gold_page(Writer& w) {
  const char* amounts[5] = {"100", "500", "1200", "2000", "5000"};
  const char* prices[5] = {"$0.99", "$4.99", "$9.99", "$14.99", "$29.99"};
  for (int i = 0; i < 5; ++i) {
    // Five cards 136 tall at a spacing of 150, from y = 690 down to 90.
    double y = 690 - i * 150;
    w.open("type=image name=gold_card" + n(i + 1) + " pos=" + at(0, y) +
           " size=500,136 picture=eco_card.png insets=30,30,30,30");
    // The heaps grow with the amounts, as row i uses the picture coin_pile() drew for size i.
    sprite(w, "gold_pic", 80, 68, "gold_" + n(i) + ".png", " scale=0.7");
    sprite(w, "gold_coin", 175, 68, "gold_logo.png", " scale=0.4");
    label(w, "gold_text", 265, 68, amounts[i], 38);
    // The three largest packs carry a badge, with its text centred on the same point.
    if (i >= 2) {
      sprite(w, "gold_badge", 34, 108, "eco_badge.png", " scale=0.68");
      label(w, "gold_badge_text", 34, 108, i == 4 ? "+50%" : i == 3 ? "+33%" : "+20%", 24, "255,255,255");
    }
    green_button(w, "buyBtn" + n(i + 1), 415, 68, prices[i], true, " scale=0.8");
    w.close();
  }
}

std::string shop_layer() {
  Writer w;
  w.line("# The shop: value packs, props for gold and gold packs on three tabs;");
  w.line("# each tab holds its page as \"down\". Frames 0-43 slide the value packs in,");
  w.line("# \"ani_prop1\" (44-104) lets the props breathe, \"Close\" (105-121) shrinks the shop.");
  // The length and the two named ranges must fit the keys written further down: the cards slide in
  // value_page(), the props move in props_page(), and shop_main shrinks from 105 to 121.
  w.line("timeline frames=121");
  w.line("animation name=ani_prop1 from=44 to=104");
  w.line("animation name=Close from=105 to=121");
  w.open("type=node name=ShopLayer size=800,1280");
  w.open("type=node name=shop_main pos=400,640");
  // The keys sit on the node at the middle of the layout, and the board is centred on it, so the
  // whole shop shrinks towards that point.
  w.key("scale", 105, "1", "in");
  w.key("scale", 121, "0.2");
  w.key("opacity", 105, "255", "in");
  w.key("opacity", 121, "0");
  w.open("type=image name=box_bg pos=0,0 size=580,1060 picture=eco_board.png insets=80,80,80,80");
  title(w, 290, 1040, "Shop");
  close_button(w, "Button_3", 530, 1030);
  const char* tabs[3][2] = {{"supperBtn", "Packs"}, {"propBtn", "Props"}, {"goldBtn", "Gold"}};
  // The tabs are centred at x = 120, 290 and 460, so tab i, being 170 by 80, has its lower left
  // corner at 35 + 170 i, 895. Adding the page's offset of 255 - 170 i, -895 gives 290,0 for each
  // page, the same spot on the board.
  for (int i = 0; i < 3; ++i) {
    w.open("type=button name=" + std::string(tabs[i][0]) + " pos=" + at(120 + i * 170, 935) +
           " normal=shop_tab_on.png disabled=shop_tab.png title=" + quoted(tabs[i][1]) + " font=" + kFont +
           " fontsize=30");
    // The page, placed so that its origin stands at the middle of the
    // panel's bottom edge (the tab's own origin is its lower left corner).
    w.open(std::string("type=node name=down pos=") + at(255 - i * 170, -895) + (i == 0 ? "" : " visible=0"));
    // Each page function writes into the "down" node opened just above; just the first page starts
    // visible.
    if (i == 0) value_page(w);
    if (i == 1) props_page(w);
    if (i == 2) gold_page(w);
    w.close();
    w.close();
  }
  w.close();
  w.close();
  w.close();
  return w.text;
}

// ---- buy one prop: one page per prop, the quantity and the price
std::string shop_buy_grop_layer() {
  struct Page {
    const char* picture;
    const char* title;
    const char* text;
  };
  // The order gives the numbers btn1 to btn8 and is the same as the order of the first eight cells
  // in props_page().
  const Page pages[8] = {
      {"btn_hammer.png", "Hammer", "Erase any gem\nor blocking item"},
      {"btn_wand.png", "Magic Wand", "Add 1 level to gems\nof the same color"},
      {"btn_jar.png", "Magic Jar", "Collect gems of\nthe same colors"},
      {"btn_torch.png", "Torch", "Make the gem\nto level 6"},
      {"btn_potions.png", "Potions", "Add 1 level to all\ngems of the same color"},
      {"btn_bomb.png", "Bomb", "Add 1 level to\ngems around it"},
      {"btn_cross.png", "Mana Cross", "Add 1 level to gems\nwithin the crossing zone"},
      {"btn_lives.png", "Lives Medicine", "Add 5 lives"},
  };
  Writer w;
  w.line("# Buying one prop for gold: the prop's page (one of btn1-btn8), the");
  w.line("# quantity between cutBtn and addBtn, and the buy button with the price.");
  w.line("timeline frames=20");
  w.open("type=node name=ShopBuyGropLayer size=800,1280");
  // The shared keys are switched off because this dialog has an opening but no closing movement;
  // its own keys follow at once, while the board is still the open node.
  open_board(w, "sbgl_bg", 560, 700, false);
  w.key("scale", 0, "0.3", "out");
  w.key("scale", 12, "1.06", "inout");
  w.key("scale", 20, "1");
  title(w, 280, 680, "Buy Props");
  close_button(w, "Button_3", 530, 670);
  for (int i = 0; i < 8; ++i) {
    // The eight pages lie on the same spot and start hidden, so one of them has to be made visible
    // for the dialog to show a prop.
    w.open("type=image name=btn" + n(i + 1) +
           " pos=280,440 size=460,260 picture=eco_card.png insets=30,30,30,30 touch=1 visible=0");
    sprite(w, "page_pic", 110, 150, pages[i].picture, " scale=1.2");
    label(w, "page_title", 320, 200, pages[i].title, 34);
    label(w, "page_text", 320, 120, pages[i].text, 24);
    // The lives, the last page, get no "See it" line.
    if (i < 7) {
      sprite(w, "page_play", 110, 40, "eco_video.png", " scale=0.5");
      label(w, "page_play_text", 200, 40, "See it", 24);
    }
    w.close();
  }
  w.leaf("type=button name=cutBtn pos=140,230 normal=eco_minus.png disabled=eco_minus_gray.png");
  w.leaf("type=image name=count_bg pos=280,230 picture=eco_count_bg.png");
  w.leaf("type=button name=addBtn pos=420,230 normal=eco_plus.png");
  // This text is fixed and computes nothing, so it has to be changed by hand along with the
  // discount it describes.
  label(w, "discount_hint", 280, 160, "Buy 2: -10 each   Buy 3+: -20 each", 24);
  // The button has no title, just the coin left of its middle; it is opened as a node so that it
  // can hold that child.
  w.open("type=button name=buyBtn pos=280,80 normal=eco_btn.png pressed=eco_btn_down.png disabled=eco_btn_gray.png");
  sprite(w, "buy_coin", 200, 50, "gold_logo.png", " scale=0.45");
  w.close();
  w.close();
  w.close();
  return w.text;
}

// ---- gift pack
std::string gift_layer() {
  Writer w;
  w.line("# The one-time gift pack: the gift in its turning light and two buy");
  w.line("# buttons; opens 0-20.");
  w.line("timeline frames=20");
  w.open("type=node name=GiftLayer size=800,1280");
  open_board(w, "gift_bg", 560, 720);
  title(w, 280, 700, "Special Gift");
  w.leaf("type=button name=Button_close pos=530,690 normal=eco_close.png");
  // The light shares its centre with the gift button that follows.
  sprite(w, "gift_light", 280, 470, "gift_light.png", " scale=0.8");
  // Tapping the gift itself buys it too.
  w.leaf("type=button name=buyBtn2 pos=280,470 normal=gift_main.png");
  // The card shows what the pack holds, as icon and amount side by side at half its height of 120.
  w.open("type=image name=gift_contents pos=280,270 size=420,120 picture=eco_card.png insets=30,30,30,30");
  sprite(w, "gift_gold", 80, 60, "gold_logo.png", " scale=0.6");
  label(w, "gift_gold_text", 170, 60, "+100", 34);
  sprite(w, "gift_potions", 280, 60, "btn_potions.png", " scale=0.6");
  label(w, "gift_potions_text", 360, 60, "x1", 34);
  w.close();
  green_button(w, "buyBtn1", 280, 110, "$0.99");
  w.close();
  w.close();
  return w.text;
}

// ---- backpack: nine slots in a three by three grid
std::string package_layer() {
  Writer w;
  w.line("# The backpack: the title plate Package_txt and nine item slots.");
  w.open("type=node name=PackageLayer size=800,1280");
  // Opened without keys, as this layout has no timeline line.
  open_board(w, "Package_bg", 560, 700, false);
  // An empty node that marks the place of the title plate; the picture itself is not named here.
  w.leaf("type=node name=Package_txt pos=280,650");
  w.leaf("type=button name=Button_close pos=530,670 normal=eco_close.png");
  for (int i = 0; i < 9; ++i) {
    // The slots stand at x = 120, 280 and 440 and y = 510, 330 and 150, and are named Button_0 to
    // Button_8 row by row from the top left.
    double x = 120 + (i % 3) * 160, y = 510 - (i / 3) * 180;
    w.leaf("type=image name=Button_" + n(i) + " pos=" + at(x, y) + " picture=Package_slot.png");
  }
  label(w, "Package_hint", 280, 70, "Tap an item to see what it does", 24);
  w.close();
  w.close();
  return w.text;
}

// ---- rating
std::string five_stars_layer() {
  Writer w;
  w.line("# The rating prompt: five stars, a question, Rate and Later; opens 0-20.");
  w.line("timeline frames=20");
  w.open("type=node name=FiveStarsLayer size=800,1280");
  open_board(w, "five_bg", 560, 620);
  title(w, 280, 600, "Enjoying it?");
  sprite(w, "five_stars", 280, 470, "five_stars.png");
  sprite(w, "five_face", 280, 330, "five_face.png", " scale=0.9");
  label(w, "five_text", 280, 225, "Give our garden\nfive stars!", 30);
  green_button(w, "Button_1", 280, 120, "Rate");
  // The second button is written out by hand because green_button() offers no other colour.
  w.open("type=button name=Button_3 pos=280,45 normal=eco_btn_blue.png title=Later font=" + kFont +
         " fontsize=28 scale=0.75");
  w.close();
  w.close();
  w.close();
  return w.text;
}

}  // namespace

// Writes the seven layouts below root. A failed file makes the result false but does not keep the
// others from being written, since the call stands before && ok.
bool write_economy_layouts(const std::string& root) {
  bool ok = true;
  ok = write_file(root + "/csb/CheckLayer.csb", check_layer()) && ok;
  ok = write_file(root + "/csb/StarLayer.csb", star_layer()) && ok;
  ok = write_file(root + "/csb/ShopLayer.csb", shop_layer()) && ok;
  ok = write_file(root + "/csb/ShopBuyGropLayer.csb", shop_buy_grop_layer()) && ok;
  ok = write_file(root + "/csb/GiftLayer.csb", gift_layer()) && ok;
  ok = write_file(root + "/csb/PackageLayer.csb", package_layer()) && ok;
  ok = write_file(root + "/csb/FiveStarsLayer.csb", five_stars_layer()) && ok;
  return ok;
}

}  // namespace gen
