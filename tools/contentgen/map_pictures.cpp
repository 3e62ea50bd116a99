// The level map's own pictures: the level buttons (locked and open), their
// three stars, the marker over the highest open level and the glow under it
// (the "leveldh" armature's frames), and the head-up layer's panels and side
// buttons (lives and gold panels, coin, star rewards, gift offer, shop,
// backpack, daily check-in, the "new" badge; the coin is the dialogs' "gold_logo.png").
//
// The level buttons, their stars and the marker share the page of the
// level-number font "fonts/font1.fnt" (listed as sprite frames in
// "fonts/font1.plist"), and the head-up pictures share the page of
// "fonts/shop2.fnt" ("fonts/shop2.plist", with the gold video's button and
// glow from the loading screen's pictures): a button and its number then draw
// from one texture, so a whole screen of them is one batch.
#include <cmath>
#include <string>
#include <vector>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

const Rgb kWoodLight = hex(0xba8553), kWoodMid = hex(0xa06e3f), kWoodDark = hex(0x533519);

// A round level stone: blue and glossy when open, grey slate when locked.
void level_button(cairo_t* cr, bool open) {
  const double cx = 33, cy = 30, r = 27;
  cairo_save(cr);
  cairo_translate(cr, cx, cy + 4);
  cairo_scale(cr, 1, 0.92);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_restore(cr);
  set(cr, hex(0x1a2a10), 0.35);
  cairo_fill(cr);
  Rgb body = open ? hex(0x3d8fe0) : hex(0x9a9a94);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  fill_vgrad(cr, cy - r, cy + r, lighter(body, 0.35), darker(body, 0.25), true);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, 3.5);
  cairo_stroke_preserve(cr);
  set(cr, open ? hex(0x0a3a70) : hex(0x4a4a44));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy - r * 0.45);
  cairo_scale(cr, r * 0.62, r * 0.3);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  set(cr, {1, 1, 1}, open ? 0.35 : 0.2);
  cairo_fill(cr);
  if (!open) {  // a small padlock at the bottom edge
    rounded_rect(cr, cx - 8, cy + r - 14, 16, 12, 3);
    set(cr, hex(0xe8c040));
    cairo_fill_preserve(cr);
    set(cr, hex(0x6a4a10));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy + r - 14, 5, M_PI, 2 * M_PI);
    set(cr, hex(0x6a4a10));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

// Star i of a level button: the outer two lean outwards.
void level_star(cairo_t* cr, int i) {
  const double s = 14;
  cairo_translate(cr, 15, 15);
  cairo_rotate(cr, (i - 1) * 0.3);
  star_path(cr, 0, 1.5, s, s * 0.45, 5, 0);
  set(cr, {0, 0, 0}, 0.3);
  cairo_fill(cr);
  star_path(cr, 0, 0, s, s * 0.45, 5, 0);
  fill_vgrad(cr, -s, s, hex(0xfff2a0), hex(0xf0a010), true);
  set(cr, hex(0x7a4a00));
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  star_path(cr, -3, -3, 4, 1.6, 4, 0);
  set(cr, {1, 1, 1}, 0.9);
  cairo_fill(cr);
}

// The marker over the highest open level: a red pin with a tomato face,
// its point at the bottom centre of the picture (the sprite's anchor).
void map_tip(cairo_t* cr) {
  cairo_move_to(cr, 36, 92);
  cairo_curve_to(cr, 26, 70, 4, 58, 4, 36);
  cairo_arc(cr, 36, 36, 32, M_PI, 2 * M_PI);
  cairo_curve_to(cr, 68, 58, 46, 70, 36, 92);
  fill_vgrad(cr, 4, 92, hex(0xff8a6a), hex(0xc8301a), true);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, 3.5);
  cairo_stroke_preserve(cr);
  set(cr, hex(0x6a1a0a));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_arc(cr, 36, 36, 23, 0, 2 * M_PI);
  set(cr, hex(0xfff4e0));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 36, 38);
  draw_vegetable(cr, 0, 16, 3);
  cairo_restore(cr);
}

// The wooden pill of the lives and gold panels.
void hud_panel(cairo_t* cr) {
  rounded_rect(cr, 2, 4, 196, 50, 25);
  set(cr, kWoodDark);
  cairo_fill(cr);
  rounded_rect(cr, 5, 7, 190, 44, 22);
  fill_vgrad(cr, 7, 51, kWoodLight, kWoodMid, true);
  set(cr, darker(kWoodDark, 0.2));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  rounded_rect(cr, 40, 13, 104, 32, 16);  // inset for the number
  set(cr, kWoodDark, 0.85);
  cairo_fill(cr);
}

// A side button: a wooden disc with a picture and a caption ribbon.
void side_button(cairo_t* cr, const std::string& caption, Rgb ribbon, const std::function<void(cairo_t*)>& icon) {
  cairo_arc(cr, 56, 54, 48, 0, 2 * M_PI);
  set(cr, {0, 0, 0}, 0.3);
  cairo_fill(cr);
  cairo_arc(cr, 56, 50, 48, 0, 2 * M_PI);
  fill_vgrad(cr, 2, 98, hex(0xfff2cc), hex(0xf0c878), true);
  set(cr, kWoodDark);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_save(cr);
  icon(cr);
  cairo_restore(cr);
  rounded_rect(cr, 6, 84, 100, 30, 12);
  fill_vgrad(cr, 84, 114, lighter(ribbon, 0.25), darker(ribbon, 0.15), true);
  set(cr, darker(ribbon, 0.55));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  text_centered(cr, caption, 56, 99, 19, {1, 1, 1}, darker(ribbon, 0.6), 3.5);
}

void icon_star(cairo_t* cr) {
  star_path(cr, 56, 48, 34, 15, 5, 0);
  fill_vgrad(cr, 14, 82, hex(0xfff2a0), hex(0xf0a010), true);
  set(cr, hex(0x7a4a00));
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  star_path(cr, 48, 40, 8, 3, 4, 0);
  set(cr, {1, 1, 1}, 0.9);
  cairo_fill(cr);
}

void icon_gift(cairo_t* cr) {
  rounded_rect(cr, 26, 38, 60, 44, 5);
  fill_vgrad(cr, 38, 82, hex(0xff6a8a), hex(0xc02a50), true);
  set(cr, hex(0x6a0a20));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  rounded_rect(cr, 22, 30, 68, 14, 4);
  fill_vgrad(cr, 30, 44, hex(0xff8aa0), hex(0xd03a60), true);
  set(cr, hex(0x6a0a20));
  cairo_stroke(cr);
  cairo_rectangle(cr, 50, 30, 12, 52);
  set(cr, hex(0xffd040));
  cairo_fill(cr);
  for (double s : {-1.0, 1.0}) {  // the bow
    cairo_save(cr);
    cairo_translate(cr, 56 + s * 11, 24);
    cairo_scale(cr, 12, 8);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    set(cr, hex(0xffd040));
    cairo_fill_preserve(cr);
    set(cr, hex(0x8a6a00));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

void icon_shop(cairo_t* cr) {
  // a market stall with a striped awning and a basket of vegetables
  rounded_rect(cr, 26, 46, 60, 34, 4);
  set(cr, hex(0xc08850));
  cairo_fill_preserve(cr);
  set(cr, kWoodDark);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  for (int i = 0; i < 5; ++i) {
    cairo_move_to(cr, 22 + i * 14, 26);
    cairo_line_to(cr, 36 + i * 14, 26);
    cairo_line_to(cr, 36 + i * 14, 44);
    cairo_arc(cr, 29 + i * 14, 44, 7, 0, M_PI);
    cairo_close_path(cr);
    set(cr, i % 2 ? hex(0xffffff) : hex(0xe84a3a));
    cairo_fill(cr);
  }
  for (int i = 0; i < 3; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 38 + i * 18, 60);
    draw_vegetable(cr, i * 2, 9, 2);
    cairo_restore(cr);
  }
}

void icon_backpack(cairo_t* cr) {
  rounded_rect(cr, 30, 26, 52, 58, 16);
  fill_vgrad(cr, 26, 84, hex(0x6ac050), hex(0x2f8a30), true);
  set(cr, hex(0x14401a));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  rounded_rect(cr, 38, 52, 36, 24, 6);
  set(cr, hex(0x4aa040));
  cairo_fill_preserve(cr);
  set(cr, hex(0x14401a));
  cairo_stroke(cr);
  cairo_arc(cr, 56, 26, 10, M_PI, 2 * M_PI);
  set(cr, hex(0x14401a));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  rounded_rect(cr, 52, 48, 8, 8, 2);
  set(cr, hex(0xffd040));
  cairo_fill(cr);
}

void icon_calendar(cairo_t* cr) {
  rounded_rect(cr, 28, 26, 56, 56, 8);
  set(cr, {1, 1, 1});
  cairo_fill_preserve(cr);
  set(cr, kWoodDark);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  rounded_rect(cr, 28, 26, 56, 16, 6);
  set(cr, hex(0xe84a3a));
  cairo_fill(cr);
  for (double x : {40.0, 72.0}) {
    rounded_rect(cr, x - 3, 20, 6, 12, 3);
    set(cr, kWoodDark);
    cairo_fill(cr);
  }
  text_centered(cr, "7", 56, 62, 28, hex(0x533519), {1, 1, 1}, 0);
}

}  // namespace

const std::vector<std::string>& map_button_pictures() {
  static const std::vector<std::string> names = {"bt00.png",           "bt01.png",           "imgs/pingxing0.png",
                                                 "imgs/pingxing1.png", "imgs/pingxing2.png", "map_tip.png"};
  return names;
}

const std::vector<std::string>& map_hud_pictures() {
  static const std::vector<std::string> names = {"imgs/wkBG.png", "imgs/main_star.png",  "superl_mapbtn.png",
                                                 "main_shop.png", "main_package.png",    "main_dailyReward.png",
                                                 "imgs/ONE.png",  "imgs/btn_role01.png", "imgs/WHT_videoguang.png"};
  return names;
}

void make_map_pictures(Pictures& p) {
  const std::string dir = "imgs";
  p.add("bt00.png", dir, 66, 64, [](cairo_t* cr) { level_button(cr, false); });
  p.add("bt01.png", dir, 66, 64, [](cairo_t* cr) { level_button(cr, true); });
  for (int i = 0; i < 3; ++i)
    p.add("imgs/pingxing" + std::to_string(i) + ".png", "", 30, 30, [i](cairo_t* cr) { level_star(cr, i); });
  p.add("map_tip.png", dir, 72, 96, map_tip);
  p.add("leveldh_glow.png", dir, 150, 150, [](cairo_t* cr) {
    glow(cr, 75, 75, 74, hex(0xfff8c0), 1.0);
    cairo_arc(cr, 75, 75, 58, 0, 2 * M_PI);
    set(cr, {1, 1, 1}, 0.9);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  });
  p.add("leveldh_pin.png", dir, 150, 150, [](cairo_t* cr) {
    for (int i = 0; i < 8; ++i) {  // rays turning round the button
      double a = i * M_PI / 4;
      cairo_move_to(cr, 75 + 40 * std::cos(a - 0.12), 75 + 40 * std::sin(a - 0.12));
      cairo_line_to(cr, 75 + 74 * std::cos(a), 75 + 74 * std::sin(a));
      cairo_line_to(cr, 75 + 40 * std::cos(a + 0.12), 75 + 40 * std::sin(a + 0.12));
      cairo_close_path(cr);
    }
    set(cr, hex(0xfff8c0), 0.9);
    cairo_fill(cr);
  });

  p.add("imgs/wkBG.png", "", 200, 58, hud_panel);
  p.add("imgs/main_star.png", "", 112, 118, [](cairo_t* cr) { side_button(cr, "Stars", hex(0xf0a020), icon_star); });
  p.add("superl_mapbtn.png", dir, 112, 118, [](cairo_t* cr) { side_button(cr, "Gift", hex(0xe0405a), icon_gift); });
  p.add("main_shop.png", dir, 112, 118, [](cairo_t* cr) { side_button(cr, "Shop", hex(0x3d9be0), icon_shop); });
  p.add("main_package.png", dir, 112, 118, [](cairo_t* cr) { side_button(cr, "Bag", hex(0x4cbf50), icon_backpack); });
  p.add("main_dailyReward.png", dir, 112, 118,
        [](cairo_t* cr) { side_button(cr, "Daily", hex(0xe05040), icon_calendar); });
  p.add("imgs/ONE.png", "", 30, 30, [](cairo_t* cr) {
    cairo_arc(cr, 15, 15, 13, 0, 2 * M_PI);
    fill_vgrad(cr, 2, 28, hex(0xff6a5a), hex(0xd01a10), true);
    set(cr, {1, 1, 1});
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    text_centered(cr, "!", 15, 15, 20, {1, 1, 1}, hex(0x7a0a00), 0);
  });
}

}  // namespace gen
