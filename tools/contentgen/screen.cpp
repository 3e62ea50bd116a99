// Pictures of the play screen: background, bands, the settings menu, the tool
// bar and its props, target icons, stars, praise texts and the thief's marks.
#include <cmath>
#include <string>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

// Draws the play screen's pictures with cairo and registers each under its file name together with
// its size and a drawing callback. Small icon functions draw in a box of 100 x 100, and
// round_button scales that box to the button wanted and supplies the body, gloss and greyed look,
// so one icon serves several sizes. Icon code relies on cairo's state carrying over between steps,
// and must use up its own path before it returns. Callbacks mostly hold their surroundings by
// reference, so they have to run while the registering function is still active. Random details
// come from fixed seeds and repeat on every run.
std::string num(int n) { return std::to_string(n); }

// A word in big cheerful letters with a vertical gradient and a dark rim.
void word_art(cairo_t* cr, double w, double h, const std::string& text, double size, Rgb top, Rgb bottom, Rgb rim) {
  font_face(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // Shrinks a word that is too wide but never enlarges one: 448 units of text in a picture 240
  // wide give (240 - 16) / 448 = 0.5. The 16 leaves room for the rim.
  double fit = std::min(1.0, (w - 16) / e.x_advance);
  font_face(cr, size * fit);
  // Measured again because the face has changed size. The bearings are then taken off so that the
  // ink, not the pen position, sits in the middle.
  cairo_text_extents(cr, text.c_str(), &e);
  double x = (w - e.width) / 2 - e.x_bearing, y = (h - e.height) / 2 - e.y_bearing;
  cairo_move_to(cr, x, y + 3);
  cairo_text_path(cr, text.c_str());
  set(cr, {0, 0, 0}, 0.35);
  cairo_set_line_width(cr, size * fit * 0.16);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
  set(cr, rim);
  // The stroke is centred on the outline, so the inner half is covered by the gradient fill that
  // follows and about 0.08 of the letter size shows outside.
  cairo_set_line_width(cr, size * fit * 0.16);
  cairo_stroke_preserve(cr);
  fill_vgrad(cr, y + e.y_bearing, y + e.y_bearing + e.height, top, bottom);
  // The gradient fill has used up the path, so the text is laid down again for the thin white
  // line.
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
  set(cr, {1, 1, 1}, 0.9);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// A round glossy button with an icon drawn by `icon` in a 100 x 100 box.
void round_button(cairo_t* cr, double size, Rgb c, const std::function<void(cairo_t*)>& icon, bool grey = false) {
  // From here everything is in units of the 100 x 100 box; a button of 90 scales by 0.9, and line
  // widths shrink with it.
  double s = size / 100;
  cairo_save(cr);
  cairo_scale(cr, s, s);
  Rgb body = grey ? hex(0x9a9a9a) : c;
  cairo_arc(cr, 50, 53, 45, 0, 2 * M_PI);
  set(cr, {0, 0, 0}, 0.3);
  cairo_fill(cr);
  cairo_arc(cr, 50, 50, 45, 0, 2 * M_PI);
  fill_vgrad(cr, 5, 95, lighter(body, 0.35), darker(body, 0.25), true);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, 4);
  // The white ring goes down first and stays in the path, so the thin dark line runs along its
  // middle.
  cairo_stroke_preserve(cr);
  set(cr, darker(body, 0.55));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, 50, 30);
  cairo_scale(cr, 32, 16);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  set(cr, {1, 1, 1}, 0.25);
  cairo_fill(cr);
  // The icon inherits the box's scale and may change caps, joins or the fill rule; the restore at
  // the end of the function undoes that. It must not leave an open path, or the arc below would be
  // joined to it.
  icon(cr);
  if (grey) {  // wash the icon out as well
    cairo_arc(cr, 50, 50, 43, 0, 2 * M_PI);
    set(cr, hex(0x8a8a8a), 0.45);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Strokes the current path twice, first dark and 3 wider, then white, which leaves a rim of 1.5 on
// each side. It uses the path up, so callers build a new one for every part, and it leaves round
// caps and joins set.
void white_stroke(cairo_t* cr, double w) {
  set(cr, darker(hex(0x305070), 0.3));
  cairo_set_line_width(cr, w + 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

// Sixteen steps of 22.5 degrees alternate between radius 28 and 22, which makes eight teeth. Two
// points per step, 0.12 radians to either side, give each tooth a flat top.
void icon_gear(cairo_t* cr) {
  cairo_new_path(cr);
  for (int i = 0; i < 16; ++i) {
    double a = i * M_PI / 8;
    double r = (i % 2) ? 22 : 28;
    cairo_line_to(cr, 50 + r * std::cos(a - 0.12), 50 + r * std::sin(a - 0.12));
    cairo_line_to(cr, 50 + r * std::cos(a + 0.12), 50 + r * std::sin(a + 0.12));
  }
  cairo_close_path(cr);
  // Without a new sub-path a line would join the rim to the hole. The even-odd rule then leaves
  // the inner circle empty.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 50, 50, 9, 2 * M_PI, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  set(cr, {1, 1, 1});
  cairo_fill_preserve(cr);
  set(cr, hex(0x305070));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}
void icon_note(cairo_t* cr, bool off) {
  cairo_arc(cr, 38, 66, 9, 0, 2 * M_PI);
  cairo_arc(cr, 64, 60, 9, 0, 2 * M_PI);
  set(cr, {1, 1, 1});
  cairo_fill(cr);
  cairo_move_to(cr, 46, 66);
  cairo_line_to(cr, 46, 28);
  cairo_line_to(cr, 72, 22);
  cairo_line_to(cr, 72, 60);
  white_stroke(cr, 5);
  // The bar gets its round ends from the cap white_stroke has just set.
  if (off) {
    cairo_move_to(cr, 24, 24);
    cairo_line_to(cr, 78, 78);
    set(cr, hex(0xe03030));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  }
}
void icon_speaker(cairo_t* cr, bool off) {
  cairo_move_to(cr, 26, 42);
  cairo_line_to(cr, 38, 42);
  cairo_line_to(cr, 54, 28);
  cairo_line_to(cr, 54, 72);
  cairo_line_to(cr, 38, 58);
  cairo_line_to(cr, 26, 58);
  cairo_close_path(cr);
  set(cr, {1, 1, 1});
  cairo_fill(cr);
  if (off) {
    cairo_move_to(cr, 62, 40);
    cairo_line_to(cr, 78, 60);
    cairo_move_to(cr, 78, 40);
    cairo_line_to(cr, 62, 60);
    set(cr, hex(0xe03030));
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  } else {
    // The two sound waves are stroked one at a time; in a single path cairo would join the end of
    // one arc to the start of the next.
    cairo_arc(cr, 54, 50, 14, -0.8, 0.8);
    white_stroke(cr, 4);
    cairo_arc(cr, 54, 50, 24, -0.8, 0.8);
    white_stroke(cr, 4);
  }
}
void icon_text(cairo_t* cr, const std::string& t) { text_centered(cr, t, 50, 52, 52, {1, 1, 1}, hex(0x305070), 5); }
void icon_exit(cairo_t* cr) {
  rounded_rect(cr, 28, 24, 30, 52, 4);
  white_stroke(cr, 5);
  cairo_move_to(cr, 46, 50);
  cairo_line_to(cr, 78, 50);
  cairo_move_to(cr, 68, 40);
  cairo_line_to(cr, 78, 50);
  cairo_line_to(cr, 68, 60);
  white_stroke(cr, 6);
}
void icon_hammer(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 50, 50);
  // Turns the hammer 0.7 radians anticlockwise, since y runs down. The handle starts 2 units
  // inside the head, which is drawn later and hides the joint.
  cairo_rotate(cr, -0.7);
  rounded_rect(cr, -5, -10, 10, 44, 3);
  fill_vgrad(cr, -10, 34, hex(0xd8a060), hex(0x8a5a2a), true);
  set(cr, hex(0x4a2a10));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  rounded_rect(cr, -22, -28, 44, 20, 4);
  fill_vgrad(cr, -28, -8, hex(0xe0e6ec), hex(0x6a7480), true);
  set(cr, hex(0x2a3038));
  cairo_stroke(cr);
  cairo_restore(cr);
}
void icon_wand(cairo_t* cr) {
  cairo_move_to(cr, 30, 74);
  cairo_line_to(cr, 60, 40);
  set(cr, hex(0x3a2a5a));
  cairo_set_line_width(cr, 9);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // The first stroke used up the line, so it is repeated: 5 wide over 9 leaves a dark rim of 2 on
  // each side.
  cairo_move_to(cr, 30, 74);
  cairo_line_to(cr, 60, 40);
  set(cr, hex(0x8a6ad0));
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  star_path(cr, 64, 34, 18, 7, 5, 0.2);
  set(cr, hex(0xffe040));
  cairo_fill_preserve(cr);
  set(cr, hex(0xb07a00));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}
void icon_jar(cairo_t* cr) {
  rounded_rect(cr, 30, 34, 40, 44, 10);
  set(cr, hex(0xdff4ff), 0.9);
  cairo_fill_preserve(cr);
  set(cr, hex(0x305070));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  rounded_rect(cr, 34, 24, 32, 12, 3);
  fill_vgrad(cr, 24, 36, hex(0xd09050), hex(0x8a5a2a), true);
  set(cr, hex(0x4a2a10));
  cairo_stroke(cr);
  // The vegetable is drawn after the glass, so the pale fill does not dull it.
  cairo_save(cr);
  cairo_translate(cr, 50, 58);
  draw_vegetable(cr, 0, 10, 1);
  cairo_restore(cr);
}
void icon_torch(cairo_t* cr) {
  cairo_move_to(cr, 44, 46);
  cairo_line_to(cr, 56, 46);
  cairo_line_to(cr, 53, 80);
  cairo_line_to(cr, 47, 80);
  cairo_close_path(cr);
  fill_vgrad(cr, 46, 80, hex(0xc08048), hex(0x6a4020), true);
  set(cr, hex(0x3a2010));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_move_to(cr, 50, 14);
  cairo_curve_to(cr, 66, 30, 64, 46, 50, 48);
  cairo_curve_to(cr, 36, 46, 34, 30, 50, 14);
  fill_vgrad(cr, 14, 48, hex(0xfff080), hex(0xff5010));
  cairo_move_to(cr, 50, 28);
  cairo_curve_to(cr, 58, 36, 56, 44, 50, 46);
  cairo_curve_to(cr, 44, 44, 42, 36, 50, 28);
  set(cr, hex(0xffffc0));
  cairo_fill(cr);
}
void icon_flask(cairo_t* cr) {
  cairo_arc(cr, 50, 60, 20, 0, 2 * M_PI);
  set(cr, kind_colour(0));
  cairo_fill_preserve(cr);
  set(cr, hex(0x305070));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The neck reaches down to 44 while the bowl's top is at 40. Drawn second, it covers that part
  // of the bowl's outline and the two read as one vessel.
  cairo_rectangle(cr, 44, 24, 12, 20);
  set(cr, hex(0xdff4ff));
  cairo_fill_preserve(cr);
  set(cr, hex(0x305070));
  cairo_stroke(cr);
}
void icon_bomb(cairo_t* cr) {
  cairo_arc(cr, 46, 56, 22, 0, 2 * M_PI);
  fill_shaded(cr, 40, 48, 26, hex(0x6d7a8c), hex(0x2a3140), hex(0x0e1118));
  cairo_move_to(cr, 58, 38);
  cairo_curve_to(cr, 62, 28, 68, 26, 72, 22);
  set(cr, hex(0x6b4a2a));
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  star_path(cr, 73, 21, 8, 3, 6, 0);
  set(cr, hex(0xffd23a));
  cairo_fill(cr);
}
void icon_cross(cairo_t* cr) {
  // One arrow, drawn from the centre upwards and turned by a quarter each time. The shafts start
  // at the centre, so the four meet without a gap.
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 50, 50);
    cairo_rotate(cr, i * M_PI / 2);
    cairo_move_to(cr, -6, 0);
    cairo_line_to(cr, -6, -20);
    cairo_line_to(cr, -13, -20);
    cairo_line_to(cr, 0, -34);
    cairo_line_to(cr, 13, -20);
    cairo_line_to(cr, 6, -20);
    cairo_line_to(cr, 6, 0);
    cairo_close_path(cr);
    set(cr, hex(0xfff4c0));
    cairo_fill_preserve(cr);
    set(cr, hex(0xb07000));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}
// Two curves that meet at the tip (50, 78) and in the notch (50, 36); the second mirrors the first
// about x = 50.
void icon_heart(cairo_t* cr) {
  cairo_move_to(cr, 50, 78);
  cairo_curve_to(cr, 14, 54, 20, 22, 50, 36);
  cairo_curve_to(cr, 80, 22, 86, 54, 50, 78);
  fill_vgrad(cr, 24, 78, hex(0xff7a8a), hex(0xd0203a), true);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}
void icon_coin(cairo_t* cr) {
  cairo_arc(cr, 50, 50, 28, 0, 2 * M_PI);
  fill_shaded(cr, 42, 42, 32, hex(0xfff6b0), hex(0xffc830), hex(0xc08000), true);
  set(cr, hex(0x8a5a00));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  text_centered(cr, "$", 50, 51, 34, hex(0xfff6d0), hex(0xa06a00), 3);
}

// Draws a filled star with a glint, or a faint hollow one if empty is set; c is then ignored.
void star_picture(cairo_t* cr, double size, Rgb c, bool empty) {
  double s = size / 2;
  star_path(cr, s, s + 2, s * 0.92, s * 0.42, 5, 0);
  set(cr, {0, 0, 0}, 0.3);
  cairo_fill(cr);
  star_path(cr, s, s, s * 0.92, s * 0.42, 5, 0);
  // Both branches must leave the star in the path and set the outline's colour, because the stroke
  // after them is shared.
  if (empty) {
    set(cr, hex(0x6a5a48), 0.55);
    cairo_fill_preserve(cr);
    set(cr, hex(0xf0e0c0), 0.9);
  } else {
    fill_vgrad(cr, 0, size, lighter(c, 0.5), darker(c, 0.1), true);
    set(cr, darker(c, 0.5));
  }
  cairo_set_line_width(cr, size * 0.05);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  if (!empty) {
    star_path(cr, s * 0.82, s * 0.8, s * 0.3, s * 0.12, 4, 0);
    set(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
  }
}

// The garden behind the board: sky, hills, a fence and grass.
void garden(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, 800, 1280);
  // The gradient may stop at 700, since the farthest hill hides the sky from 550 down at the
  // latest.
  fill_vgrad(cr, 0, 700, hex(0x8fd3f4), hex(0xe4f6ff));
  Random rnd(5);
  for (int i = 0; i < 6; ++i) {  // clouds
    double x = rnd.range(0, 800), y = rnd.range(60, 380), s = rnd.range(0.6, 1.2);
    // Four puffs, every second one raised. They are filled one by one, so the overlaps turn out
    // denser than the rest.
    for (int j = 0; j < 4; ++j) {
      cairo_arc(cr, x + j * 28 * s, y - (j % 2) * 14 * s, 26 * s, 0, 2 * M_PI);
      set(cr, {1, 1, 1}, 0.8);
      cairo_fill(cr);
    }
  }
  // y is the mean height of the crest and amp its swing. The wave is closed along the bottom of
  // the picture, so every hill covers what was painted below its crest; call it from the farthest
  // hill to the nearest.
  auto hill = [&](double y, double amp, double phase, Rgb c) {
    cairo_move_to(cr, 0, 1280);
    for (int x = 0; x <= 800; x += 10) cairo_line_to(cr, x, y + amp * std::sin(x / 140.0 + phase));
    cairo_line_to(cr, 800, 1280);
    cairo_close_path(cr);
    fill_vgrad(cr, y - amp, 1280, c, darker(c, 0.25));
  };
  hill(520, 30, 0.5, hex(0x9ad86a));
  hill(600, 24, 2.0, hex(0x7cc452));
  // fence
  for (int x = 10; x < 800; x += 46) {
    cairo_move_to(cr, x, 640);
    cairo_line_to(cr, x + 10, 625);
    cairo_line_to(cr, x + 20, 640);
    cairo_line_to(cr, x + 20, 720);
    cairo_line_to(cr, x, 720);
    cairo_close_path(cr);
    set(cr, hex(0xf6eedd));
    cairo_fill_preserve(cr);
    set(cr, hex(0xb8a684));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  cairo_rectangle(cr, 0, 660, 800, 10);
  cairo_rectangle(cr, 0, 698, 800, 10);
  set(cr, hex(0xe8dcc4));
  cairo_fill(cr);
  // Painted after the fence so that the nearest grass can lie in front of the posts' feet.
  hill(730, 12, 1.0, hex(0x6cb648));
  for (int i = 0; i < 260; ++i) {  // grass tufts
    double x = rnd.range(0, 800), y = rnd.range(740, 1280);
    cairo_move_to(cr, x - 3, y);
    cairo_line_to(cr, x, y - rnd.range(6, 12));
    cairo_line_to(cr, x + 3, y);
    set(cr, rnd.unit() < 0.5 ? hex(0x5aa83a) : hex(0x8ad05a), 0.7);
    cairo_fill(cr);
  }
}

// A wooden plank band across the screen.
void plank_band(cairo_t* cr, double w, double h, bool top) {
  Rgb wood = hex(0xb97a3e);
  // The plank is larger than its picture, so the sides and one long edge fall outside. The top
  // band runs from -30 to h and shows its lower edge; the bottom band runs from 0 to h + 30 and
  // shows its upper one.
  rounded_rect(cr, -20, top ? -30 : 0, w + 40, h + 30, 26);
  fill_vgrad(cr, 0, h, lighter(wood, 0.15), darker(wood, 0.2), true);
  set(cr, hex(0x5a3414));
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  // Different seeds, so that the two bands do not show the same grain.
  Random rnd(top ? 3 : 4);
  for (int i = 0; i < 24; ++i) {  // wood grain
    double y = rnd.range(8, h - 8), x = rnd.range(0, w), l = rnd.range(60, 220);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + l / 3, y - 3, x + 2 * l / 3, y + 3, x + l, y);
    set(cr, darker(wood, 0.35), 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  // The light line follows the long edge that is visible, 8 units inside it.
  double edge = top ? h - 8 : 8;
  cairo_move_to(cr, 0, edge);
  cairo_line_to(cr, w, edge);
  set(cr, lighter(wood, 0.4), 0.6);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

}  // namespace

// Registers the pictures group by group. Some names are bare and come with the folder \"imgs\";
// others carry their path in the name and pass an empty folder, and a few of those get a bare
// alias as well.
void make_screen(Pictures& p) {
  const std::string dir = "imgs";
  p.add("init_bg.png", dir, 800, 1280, garden);
  p.add("img04.png", dir, 800, 150, [](cairo_t* cr) { plank_band(cr, 800, 150, true); });
  // Low enough that a nine-row board stands clear of it on the canvas.
  p.add("img03.png", dir, 1200, 156, [](cairo_t* cr) { plank_band(cr, 1200, 156, false); });

  // Settings menu: the strip the buttons slide up on, and the five buttons.
  p.add("main_SettingBar.png", dir, 100, 520, [](cairo_t* cr) {
    rounded_rect(cr, 6, 4, 88, 512, 44);
    set(cr, hex(0x3a2a1a), 0.55);
    cairo_fill_preserve(cr);
    set(cr, hex(0xf0d8a8));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  });
  const Rgb blue = hex(0x3d9be0), green = hex(0x4cbf50), orange = hex(0xf0a020), red = hex(0xe05040);
  // The callback refers to button's own arguments, so it has to be run before p.add returns.
  auto button = [&](const std::string& name, Rgb c, const std::function<void(cairo_t*)>& icon, bool grey = false) {
    p.add(name, dir, 90, 90, [&](cairo_t* cr) { round_button(cr, 90, c, icon, grey); });
  };
  button("main_Setting.png", orange, icon_gear);
  button("main_music01.png", blue, [](cairo_t* cr) { icon_note(cr, false); });
  button("main_music02.png", blue, [](cairo_t* cr) { icon_note(cr, true); });
  // The same drawing as main_music02.png under a second name; change both together.
  button("music02.png", blue, [](cairo_t* cr) { icon_note(cr, true); });
  button("main_sound1.png", blue, [](cairo_t* cr) { icon_speaker(cr, false); });
  button("main_sound2.png", blue, [](cairo_t* cr) { icon_speaker(cr, true); });
  button("main_help.png", green, [](cairo_t* cr) { icon_text(cr, "?"); });
  button("main_exit.png", red, icon_exit);

  // Tool bar: props, their dimmed look, locks, bases and add buttons.
  struct Prop {
    // Becomes part of two file names: hammer gives btn_hammer.png and grayBtn_hammer.png. The hint
    // layout in props_play.cpp builds the names of the first four the same way, so a renamed prop
    // must be renamed there too.
    const char* name;
    Rgb colour;
    // A plain function pointer, so an icon that needs an argument, such as icon_note, has to be
    // wrapped in a lambda without captures.
    void (*icon)(cairo_t*);
  };
  const Prop props[] = {{"hammer", hex(0x8a6ad0), icon_hammer}, {"wand", hex(0x3d9be0), icon_wand},
                        {"jar", hex(0x40b0a0), icon_jar},       {"torch", hex(0xe06a30), icon_torch},
                        {"potions", hex(0xd04a8a), icon_flask}, {"bomb", hex(0x5a6a80), icon_bomb},
                        {"cross", hex(0xe0a020), icon_cross},   {"live", hex(0xe05060), icon_heart},
                        {"lives", hex(0xe05060), icon_heart},   {"gold", hex(0xe0a020), icon_coin}};
  // Both looks come from the same icon and colour. For the grey one round_button swaps the body
  // colour and washes the icon out, so no second icon has to be drawn.
  for (const Prop& pr : props) {
    p.add(std::string("btn_") + pr.name + ".png", dir, 110, 110,
          [&](cairo_t* cr) { round_button(cr, 110, pr.colour, pr.icon); });
    p.add(std::string("grayBtn_") + pr.name + ".png", dir, 110, 110,
          [&](cairo_t* cr) { round_button(cr, 110, pr.colour, pr.icon, true); });
  }
  p.add("lock.png", dir, 110, 110, [](cairo_t* cr) {
    round_button(cr, 110, hex(0x7a7a7a), [](cairo_t* c) {
      cairo_arc(c, 50, 42, 14, M_PI, 2 * M_PI);
      set(c, {1, 1, 1});
      cairo_set_line_width(c, 7);
      cairo_stroke(c);
      rounded_rect(c, 30, 42, 40, 30, 5);
      fill_vgrad(c, 42, 72, hex(0xffe070), hex(0xc08a10));
    });
  });
  // The level at which each lock opens, printed into its picture: lock_no1.png reads Lv.9 and
  // lock_no4.png Lv.16. The array must stay as long as the loop below.
  const int unlock[4] = {9, 12, 15, 16};
  for (int i = 0; i < 4; ++i)
    p.add("lock_no" + num(i + 1) + ".png", dir, 70, 30, [&](cairo_t* cr) {
      rounded_rect(cr, 2, 2, 66, 26, 13);
      set(cr, hex(0x2a3a4a), 0.85);
      cairo_fill(cr);
      text_centered(cr, "Lv." + num(unlock[i]), 35, 15, 17, {1, 1, 1}, hex(0x101820), 2);
    });
  p.add("initBg_grop.png", dir, 130, 44, [](cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 65, 22);
    cairo_scale(cr, 62, 18);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    // Filled after the restore, so the gradient is in picture units: the ellipse spans 22 +- 18,
    // hence 4 to 40.
    fill_vgrad(cr, 4, 40, hex(0x8a5a2a), hex(0x4a2a10));
  });
  auto plus = [&](const std::string& name, Rgb c) {
    p.add(name, dir, 44, 44, [&](cairo_t* cr) {
      round_button(cr, 44, c, [](cairo_t* x) {
        cairo_move_to(x, 50, 26);
        cairo_line_to(x, 50, 74);
        cairo_move_to(x, 26, 50);
        cairo_line_to(x, 74, 50);
        // At 44 units the box shrinks to 0.44, so a line of 12 ends up a little over 5 wide; a
        // thinner one would hardly show.
        white_stroke(x, 12);
      });
    });
  };
  plus("addBtn.png", green);
  plus("addBtn_max.png", hex(0x9a9a9a));

  // Aiming overlays while a prop is armed.
  p.add("propPoint_bg.png", dir, 800, 240, [](cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 800, 240);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 240);
    // Clear at the top edge and dark at the bottom, so the shade has no hard border towards the
    // middle of the screen. The next picture is its mirror image, with the middle stop at 0.65 = 1
    // - 0.35.
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.35, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.7);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // cairo_set_source takes its own reference, so the one from creating the pattern is given back
    // here; without this each drawing would leak a pattern.
    cairo_pattern_destroy(g);
  });
  p.add("propPoint_bg_up.png", dir, 800, 300, [](cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 800, 300);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 300);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 0.65, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  });
  p.add("imgs/mengban1_1.png", "", 400, 640, [](cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 400, 640);
    set(cr, hex(0x101828), 0.72);
    cairo_fill(cr);
  });

  // Texts.
  const Rgb gold_top = hex(0xfff6a0), gold_bottom = hex(0xffa018), rim = hex(0x7a2e00);
  p.add("imgs/txt_kgMOVE.png", "", 130, 44,
        [&](cairo_t* cr) { word_art(cr, 130, 44, "MOVES", 28, hex(0xffffff), hex(0xffe0a0), hex(0x5a3414)); });
  p.add("imgs/txt_kgGOOD.png", "", 360, 120,
        [&](cairo_t* cr) { word_art(cr, 360, 120, "Good!", 80, hex(0xc8ff9a), hex(0x38b020), hex(0x104a00)); });
  p.add("imgs/txt_kgEXCELLENT.png", "", 520, 120,
        [&](cairo_t* cr) { word_art(cr, 520, 120, "Excellent!", 76, hex(0xa8e8ff), hex(0x2a8ae0), hex(0x0a2a60)); });
  p.add("imgs/txt_kgAMAZING.png", "", 500, 130,
        [&](cairo_t* cr) { word_art(cr, 500, 130, "Amazing!", 84, gold_top, gold_bottom, rim); });
  p.add("imgs/txt_kgLEVELCOMPLETED.png", "", 640, 130,
        [&](cairo_t* cr) { word_art(cr, 640, 130, "Level Completed!", 70, gold_top, gold_bottom, rim); });

  // Targets: logo, ticks, the any-sixth-grade ring, sixth-grade icons per kind.
  p.add("imgs/kg_targetLogo.png", "", 60, 60, [](cairo_t* cr) {
    const uint32_t c[4] = {0xe04040, 0xffffff, 0xe04040, 0xffffff};
    // Discs of radius 27, 20, 13 and 6, painted from the largest down; each covers the middle of
    // the one before and leaves a ring 7 wide.
    for (int i = 0; i < 4; ++i) {
      cairo_arc(cr, 30, 30, 27 - i * 7, 0, 2 * M_PI);
      set(cr, hex(c[i]));
      cairo_fill(cr);
    }
    cairo_arc(cr, 30, 30, 27, 0, 2 * M_PI);
    set(cr, hex(0x6a1010));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  });
  p.alias("kg_targetLogo.png", dir, "imgs/kg_targetLogo.png");
  p.add("imgs/tick_correct.png", "", 50, 50, [](cairo_t* cr) {
    cairo_move_to(cr, 8, 26);
    cairo_line_to(cr, 20, 40);
    cairo_line_to(cr, 43, 10);
    set(cr, hex(0x1a5a10));
    cairo_set_line_width(cr, 13);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Keeping the path lets the green stroke of 8 run inside the dark one of 13, which leaves a
    // rim of 2.5.
    cairo_stroke_preserve(cr);
    set(cr, hex(0x6ae04a));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  });
  p.alias("tick_correct.png", dir, "imgs/tick_correct.png");
  p.add("tick_error.png", dir, 50, 50, [](cairo_t* cr) {
    cairo_move_to(cr, 12, 12);
    cairo_line_to(cr, 38, 38);
    cairo_move_to(cr, 38, 12);
    cairo_line_to(cr, 12, 38);
    set(cr, hex(0x6a1010));
    cairo_set_line_width(cr, 13);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    set(cr, hex(0xff5a4a));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  });
  auto any_six = [](cairo_t* cr) {
    cairo_arc(cr, 35, 35, 27, 0, 2 * M_PI);
    set(cr, hex(0xffe27a));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // One bead for each kind, spaced evenly from the top and going clockwise. With radius 7 and
    // its outline a bead ends 34.9 from the centre, which just fits the half width of 35.
    for (int k = 0; k < kKinds; ++k) {
      double a = -M_PI / 2 + k * 2 * M_PI / kKinds;
      cairo_arc(cr, 35 + 27 * std::cos(a), 35 + 27 * std::sin(a), 7, 0, 2 * M_PI);
      set(cr, kind_colour(k));
      cairo_fill_preserve(cr);
      set(cr, {1, 1, 1});
      cairo_set_line_width(cr, 1.8);
      cairo_stroke(cr);
    }
    text_centered(cr, "6", 35, 36, 30, {1, 1, 1}, hex(0xa040d8), 5);
  };
  p.add("imgs/huan_coll.png", "", 70, 70, any_six);
  p.alias("huan_coll.png", dir, "imgs/huan_coll.png");
  // The digit is doubled in the name, so kind 3 becomes Form_33.png. The number of pictures
  // follows kKinds.
  for (int k = 0; k < kKinds; ++k)
    p.add("Form_" + num(k) + num(k) + ".png", dir, 70, 70, [&](cairo_t* cr) {
      glow(cr, 35, 36, 35, hex(0xffd24a), 0.7);
      cairo_save(cr);
      cairo_translate(cr, 35, 37);
      draw_vegetable(cr, k, 24, 6);
      cairo_restore(cr);
      text_centered(cr, "6", 57, 57, 16, {1, 1, 1}, hex(0xa040d8), 3.5);
    });

  // Stars of the score ring: earned (gold) and not yet earned.
  p.add("imgs/star_1.png", "", 70, 70, [](cairo_t* cr) { star_picture(cr, 70, hex(0xffc820), false); });
  p.add("imgs/star_2.png", "", 70, 70, [](cairo_t* cr) { star_picture(cr, 70, hex(0xffc820), false); });
  p.add("imgs/star_3.png", "", 70, 70, [](cairo_t* cr) { star_picture(cr, 70, hex(0xffc820), false); });
  // The gold passed here has no effect, because star_picture ignores the colour of an empty star.
  p.add("imgs/star_0.png", "", 70, 70, [](cairo_t* cr) { star_picture(cr, 70, hex(0xffc820), true); });

  // Five more moves offer.
  p.add("left5_Moves.png", dir, 230, 96, [](cairo_t* cr) {
    panel(cr, 4, 4, 222, 88, 30, hex(0x8ae05a), hex(0x3a9a28), hex(0x1a4a10));
    // Both texts are centred on x = 150 to leave the left end free for the dark disc, which
    // reaches to x = 76.
    text_centered(cr, "+5", 150, 36, 34, {1, 1, 1}, hex(0x1a4a10), 5);
    text_centered(cr, "moves", 150, 68, 20, {1, 1, 1}, hex(0x1a4a10), 3.5);
    cairo_arc(cr, 46, 46, 30, 0, 2 * M_PI);
    set(cr, hex(0x1a4a10), 0.35);
    cairo_fill(cr);
  });

  // The thief: her paw, the row markers, the drive-away panel.
  for (int f = 1; f <= 3; ++f)
    p.add("imgs/cat_paw" + num(f) + ".png", "", 90, 90, [&](cairo_t* cr) {
      // -4, 0 and 4 for the three frames; as y runs down, the first is the highest. The gradient
      // stays where it is while pads and toes move with the lift.
      double lift = (f - 2) * 4;
      cairo_save(cr);
      cairo_translate(cr, 45, 50 + lift);
      cairo_scale(cr, 30, 26);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      fill_vgrad(cr, 20, 80, hex(0x9a8a9a), hex(0x5a4a5a));
      for (int i = 0; i < 4; ++i) {
        // The two outer toes sit 8 lower than the inner ones, which gives the row its curve.
        cairo_arc(cr, 22 + i * 15.5, 24 + lift + (i == 0 || i == 3 ? 8 : 0), 8, 0, 2 * M_PI);
        set(cr, hex(0xffb0c0));
        cairo_fill(cr);
      }
      cairo_arc(cr, 45, 56 + lift, 12, 0, 2 * M_PI);
      set(cr, hex(0xffb0c0));
      cairo_fill(cr);
    });
  p.add("imgs/hhhhh.png", "", 78, 78, [](cairo_t* cr) {
    rounded_rect(cr, 3, 3, 72, 72, 10);
    set(cr, hex(0xb040e0), 0.35);
    cairo_fill_preserve(cr);
    set(cr, hex(0xb040e0), 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  });
  p.alias("hhhhh.png", dir, "imgs/hhhhh.png");
  p.add("imgs/role_shadow.png", "", 140, 40, [](cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 70, 20);
    cairo_scale(cr, 66, 16);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    set(cr, {0, 0, 0}, 0.3);
    cairo_fill(cr);
  });
  p.add("imgs/cat_cleanBg.png", "", 300, 110, [](cairo_t* cr) {
    panel(cr, 4, 4, 292, 102, 24, hex(0xf6e6c8), hex(0xd8b888), hex(0x6b4422));
    text_centered(cr, "Shoo the cat!", 150, 36, 26, hex(0x6b4422), {1, 1, 1}, 0);
  });
  p.add("imgs/cat_cleanBtn.png", "", 120, 50, [](cairo_t* cr) {
    panel(cr, 2, 2, 116, 46, 20, hex(0x8ae05a), hex(0x3a9a28), hex(0x1a4a10));
    text_centered(cr, "Go", 60, 24, 24, {1, 1, 1}, hex(0x1a4a10), 4);
  });
  p.add("imgs/cat_lockpaw.png", "", 90, 90,
        [](cairo_t* cr) { round_button(cr, 90, hex(0x9a8a9a), [](cairo_t* c) { icon_text(c, "z"); }); });
}

}  // namespace gen

namespace gen {

// Pictures of the two heads-up panels (csb/KG_left_top.csb, csb/KG_right_top.csb)
// and the particle textures.
void make_panels(Pictures& p) {
  // Every picture here is a fixed size, and the texts are set by hand to the middle of their
  // plates, so a resized picture needs its coordinates changed as well.
  const std::string dir = "imgs";
  const Rgb wood = hex(0x8a5a2c), cream = hex(0xfff3d6), rim = hex(0x5a3414);
  p.add("kg_panel_left.png", dir, 240, 290, [&](cairo_t* cr) {
    rounded_rect(cr, 4, 4, 232, 282, 28);
    set(cr, darker(wood, 0.2), 0.85);
    cairo_fill_preserve(cr);
    set(cr, cream, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  });
  p.add("kg_panel_right.png", dir, 290, 300, [&](cairo_t* cr) {
    rounded_rect(cr, 4, 4, 282, 292, 28);
    set(cr, darker(wood, 0.2), 0.85);
    cairo_fill_preserve(cr);
    set(cr, cream, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The plate spans 14 to 54 in height and 20 to 270 across, so its middle (145, 34) is where
    // the caption below is centred.
    rounded_rect(cr, 20, 14, 250, 40, 20);  // the score plate
    set(cr, hex(0x2a1a0a), 0.45);
    cairo_fill(cr);
    text_centered(cr, "SCORE", 145, 34, 22, cream, rim, 3);
    rounded_rect(cr, 16, 120, 258, 166, 18);  // where the targets stand
    set(cr, cream, 0.18);
    cairo_fill(cr);
  });
  p.add("kg_level_bg.png", dir, 200, 60, [&](cairo_t* cr) {
    panel(cr, 2, 2, 196, 56, 26, hex(0x5ab0f0), hex(0x2a70c0), hex(0x0a3a70));
    // The caption keeps to the left end, and the rest of the plate stays blank.
    text_centered(cr, "LEVEL", 44, 29, 18, {1, 1, 1}, hex(0x0a3a70), 3);
  });
  p.add("kg_gold_bg.png", dir, 200, 56, [&](cairo_t* cr) {
    rounded_rect(cr, 2, 6, 196, 44, 22);
    set(cr, hex(0x2a1a0a), 0.6);
    cairo_fill_preserve(cr);
    set(cr, hex(0xffd060));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  });
  p.add("kg_gold_icon.png", dir, 48, 48, [](cairo_t* cr) {
    // icon_coin draws in the 100 x 100 box, so 0.48 fits it to 48 units. The heart in
    // play_live.png is fitted with 0.8 in the same way.
    cairo_scale(cr, 0.48, 0.48);
    icon_coin(cr);
  });
  auto ring = [&](const std::string& name, Rgb a, Rgb b, double alpha) {
    // The colours and alpha are copied into the callback, while dir and name are used directly
    // during the call.
    p.add(name, dir, 180, 180, [&, a, b, alpha](cairo_t* cr) {
      cairo_arc(cr, 90, 90, 72, 0, 2 * M_PI);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 180);
      cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, alpha);
      cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, alpha);
      cairo_set_source(cr, g);
      // Centred on radius 72, the band covers 63 to 81. The glow picture uses the same radius in a
      // frame 20 larger, so the two line up when their centres do.
      cairo_set_line_width(cr, 18);
      cairo_stroke(cr);
      cairo_pattern_destroy(g);
    });
  };
  ring("kg_ring_bg.png", hex(0x3a2a1a), hex(0x1a100a), 0.6);
  ring("kg_ring.png", hex(0xb8f060), hex(0x30a030), 1.0);
  p.add("kg_ring_glow.png", dir, 200, 200, [](cairo_t* cr) {
    cairo_arc(cr, 100, 100, 72, 0, 2 * M_PI);
    set(cr, hex(0xfff2a0), 0.5);
    cairo_set_line_width(cr, 34);
    cairo_stroke(cr);
  });
  // The level's target banner, the guides' bubble and their characters.
  const Rgb leaf = hex(0x2f8a20);
  p.add("showBox1.png", dir, 120, 120, [&](cairo_t* cr) {  // nine-slice: 40-point caps
    // The inset of 4 and the radius of 36 add up to the 40-point cap. A larger radius would reach
    // into the part that is stretched and distort the corners.
    rounded_rect(cr, 4, 4, 112, 112, 36);
    set(cr, hex(0x1a2a10), 0.78);
    cairo_fill_preserve(cr);
    set(cr, hex(0xffe9a8));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  });
  p.add("showBox1_in.png", dir, 600, 200,
        [&](cairo_t* cr) { panel(cr, 4, 4, 592, 192, 40, hex(0xfff6dc), hex(0xf0d8a0), wood); });
  p.add("showBox2.png", dir, 560, 170,
        [&](cairo_t* cr) { panel(cr, 4, 4, 552, 162, 46, hex(0xffffff), hex(0xeaf6e0), leaf); });
  p.add("show_bg.png", dir, 576, 493,
        [&](cairo_t* cr) { panel(cr, 4, 4, 568, 485, 48, hex(0xfff6dc), hex(0xf0d8a0), wood); });
  p.add("level.png", dir, 170, 64, [&](cairo_t* cr) { text_centered(cr, "Level", 85, 32, 44, hex(0xffe9a8), rim, 7); });
  p.add("show_role1.png", dir, 130, 150, [](cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 65, 80);
    draw_vegetable(cr, 0, 48, 5);
    cairo_restore(cr);
    // a friendly face on the tomato
    for (int s : {-1, 1}) {
      cairo_arc(cr, 65 + s * 14, 80, 7, 0, 2 * M_PI);
      set(cr, {1, 1, 1});
      cairo_fill(cr);
      cairo_arc(cr, 65 + s * 14, 81, 4, 0, 2 * M_PI);
      set(cr, hex(0x201010));
      cairo_fill(cr);
    }
    // With y running down, the angles from 0.4 to pi - 0.4 trace the lower part of the circle,
    // which makes a smile.
    cairo_arc(cr, 65, 90, 12, 0.4, M_PI - 0.4);
    set(cr, hex(0x3a0a0a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  });
  // Painted from back to front: head, ears, the dark mask and then the eyes, which would vanish
  // under the mask if drawn earlier.
  p.add("show_role3.png", dir, 130, 150, [](cairo_t* cr) {
    cairo_arc(cr, 65, 80, 50, 0, 2 * M_PI);
    fill_shaded(cr, 50, 62, 70, hex(0xb8aac8), hex(0x8a7a9a), hex(0x5a4a6a));
    for (int s : {-1, 1}) {
      cairo_move_to(cr, 65 + s * 18, 40);
      cairo_line_to(cr, 65 + s * 44, 16);
      cairo_line_to(cr, 65 + s * 48, 58);
      cairo_close_path(cr);
      set(cr, hex(0x8a7a9a));
      cairo_fill(cr);
    }
    // Three curves that end where they began, so the mask is closed without a further line. The
    // middle point (65, 84) lifts the lower edge between the eyes.
    cairo_move_to(cr, 22, 70);
    cairo_curve_to(cr, 46, 58, 84, 58, 108, 70);
    cairo_curve_to(cr, 104, 92, 84, 94, 65, 84);
    cairo_curve_to(cr, 46, 94, 26, 92, 22, 70);
    set(cr, hex(0x2a2030));
    cairo_fill(cr);
    for (int s : {-1, 1}) {
      cairo_arc(cr, 65 + s * 20, 74, 7, 0, 2 * M_PI);
      set(cr, {1, 1, 1});
      cairo_fill(cr);
    }
  });
  // Both states have the same size and text and differ just in the darkening of the body, so
  // swapping them does not shift the button.
  auto go = [&](const char* name, double shade) {
    p.add(name, dir, 170, 84, [&, shade](cairo_t* cr) {
      panel(cr, 4, 4, 162, 76, 30, darker(hex(0x8ae05a), shade), darker(hex(0x3a9a28), shade), hex(0x1a4a10));
      text_centered(cr, "Go", 85, 40, 38, {1, 1, 1}, hex(0x1a4a10), 6);
    });
  };
  go("goBtn_up.png", 0);
  go("goBtn_down.png", 0.2);
  p.add("imgs/startHelp.png", "", 320, 190, [&](cairo_t* cr) {
    panel(cr, 4, 4, 312, 160, 40, hex(0x4cbf50), hex(0x2f8a20), hex(0x104a00));
    // The pointer starts at 162, 2 units above the panel's lower edge, and so covers the border
    // there. Its colour is the panel's lower one, which makes the two look like one bubble.
    cairo_move_to(cr, 140, 162);
    cairo_line_to(cr, 160, 188);
    cairo_line_to(cr, 180, 162);
    set(cr, hex(0x2f8a20));
    cairo_fill(cr);
  });
  p.add("imgs/play_live.png", "", 80, 80, [](cairo_t* cr) {
    cairo_scale(cr, 0.8, 0.8);
    icon_heart(cr);
  });
  // This and the other particle textures are pure white on clear, so a tint multiplied onto them
  // comes out as the tint itself.
  p.add("particle/star.png", "", 32, 32, [](cairo_t* cr) {
    glow(cr, 16, 16, 16, {1, 1, 1}, 0.6);
    star_path(cr, 16, 16, 15, 4, 4, 0);
    set(cr, {1, 1, 1});
    cairo_fill(cr);
  });
  p.add("particle/dot.png", "", 32, 32, [](cairo_t* cr) { glow(cr, 16, 16, 16, {1, 1, 1}, 1.0); });
  p.add("particle/petal.png", "", 32, 32, [](cairo_t* cr) {
    cairo_move_to(cr, 16, 2);
    cairo_curve_to(cr, 30, 10, 26, 26, 16, 30);
    cairo_curve_to(cr, 6, 26, 2, 10, 16, 2);
    set(cr, {1, 1, 1});
    cairo_fill(cr);
  });
  p.add("particle/confetti.png", "", 16, 24, [](cairo_t* cr) {
    cairo_rectangle(cr, 2, 2, 12, 20);
    set(cr, {1, 1, 1});
    cairo_fill(cr);
  });
}

}  // namespace gen
