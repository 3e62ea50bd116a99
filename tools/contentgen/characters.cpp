// The characters and animated props, as armatures (docs/armature-format.md):
// each is a few drawn poses in one sheet plus a description of movements
// made of those poses moved, scaled and turned.
//   lajiao      the friendly chili who cheers the player on
//   huaijuese   the thief, a masked cat
//   chuizi      the hammer prop's strike
//   tuishou     the hand that pushes the thief away
//   NewAnimation  a glow and a pointing hand that call attention to a button
//   leveldh     the marker of the current level on the map
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

// Draws the poses of the small animated figures with cairo and writes the data that moves them.
// make_characters() puts the poses into the Pictures registry, and armatures() is the one table
// that ties pose names, sheet paths and movements together. armature_pieces() hands out the poses
// that share another sheet, and write_armatures() writes the sheets or frame lists and the JSON
// descriptions. The order counts: the poses must be in the registry before either of these two
// runs, and the host sheets must already be laid out when write_armatures() looks up their places.
enum class Face { Smile, Blink, Cheer, Sad, Cry, Grin, Dizzy };

// Draws a pair of eyes at x - gap and x + gap, so gap is half the distance between them. Blink and
// Dizzy replace the eyeball with a line drawing and skip the rest of the loop; the other faces get
// white, pupil and highlight.
void eyes(cairo_t* cr, double x, double y, double gap, double r, Face f) {
  for (int s : {-1, 1}) {
    double ex = x + s * gap;
    if (f == Face::Blink) {
      // The y axis of cairo points down, so an arc from 0.2 to pi - 0.2 runs through the bottom of
      // the circle and gives a sagging closed lid.
      cairo_arc(cr, ex, y, r * 0.8, 0.2, M_PI - 0.2);
      set(cr, hex(0x201010));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      continue;
    }
    if (f == Face::Dizzy) {
      // With the path emptied, the first cairo_line_to has no current point and acts as a move, so
      // no stray line leads into the spiral.
      cairo_new_path(cr);
      for (int i = 0; i <= 40; ++i) {
        // The angle grows by 0.45 per step to 18 radians at i = 40, a little under three turns,
        // while the radius grows evenly from 0 to r.
        double a = i * 0.45, rr = r * i / 40.0;
        cairo_line_to(cr, ex + rr * std::cos(a), y + rr * std::sin(a));
      }
      set(cr, hex(0x201010));
      cairo_set_line_width(cr, 2.2);
      cairo_stroke(cr);
      continue;
    }
    cairo_arc(cr, ex, y, r, 0, 2 * M_PI);
    set(cr, {1, 1, 1});
    // The preserving fill keeps the circle as the current path for the outline stroke below.
    cairo_fill_preserve(cr);
    set(cr, hex(0x201010));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Sad and crying faces look down. With r = 11 the pupil drops by 3.3 and, being 0.55 r wide in
    // radius, still lies inside the white.
    double look = f == Face::Sad || f == Face::Cry ? r * 0.3 : 0;
    // The factor s moves each pupil slightly outward, away from the nose.
    cairo_arc(cr, ex + s * r * 0.1, y + look, r * 0.55, 0, 2 * M_PI);
    set(cr, hex(0x201010));
    cairo_fill(cr);
    // The highlight is shifted left and up by the same amount in both eyes, without s, so the
    // light seems to come from one side.
    cairo_arc(cr, ex + s * r * 0.1 - r * 0.2, y + look - r * 0.25, r * 0.18, 0, 2 * M_PI);
    set(cr, {1, 1, 1});
    cairo_fill(cr);
  }
}

// Draws the mouth about (x, y) with width w. The colour, line width and round cap set first serve
// the branches below, and since nothing restores them they also stay in force for the caller.
void mouth(cairo_t* cr, double x, double y, double w, Face f) {
  set(cr, hex(0x3a0a0a));
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (f) {
    case Face::Cheer:
    case Face::Cry:
      cairo_save(cr);
      // Cheer is the lower half of an ellipse and Cry a whole, flatter one set 4 lower. For w = 26
      // the radii are 13 by 10.92 for Cheer and 13 by 8.32 for Cry.
      cairo_translate(cr, x, y + (f == Face::Cry ? 4 : 0));
      cairo_scale(cr, w * 0.5, w * (f == Face::Cry ? 0.32 : 0.42));
      if (f == Face::Cry)
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      else
        cairo_arc(cr, 0, 0, 1, 0, M_PI);
      // cairo stores path points already transformed and does not restore the path, so the ellipse
      // keeps its shape when the scaling is undone here.
      cairo_restore(cr);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Face::Sad:
      // The centre lies below the mouth and the arc passes through the top of its circle, which
      // turns the smile's curve into a frown.
      cairo_arc(cr, x, y + w * 0.5, w * 0.45, M_PI + 0.5, 2 * M_PI - 0.5);
      cairo_stroke(cr);
      break;
    case Face::Grin:
      cairo_move_to(cr, x - w * 0.5, y - 2);
      cairo_curve_to(cr, x - w * 0.2, y + w * 0.35, x + w * 0.2, y + w * 0.35, x + w * 0.5, y - 2);
      cairo_stroke(cr);
      // The fangs are three-point open paths; cairo closes them itself when filling. They come
      // after the lip line so that they lie over it.
      for (int s : {-1, 1}) {  // fangs
        cairo_move_to(cr, x + s * w * 0.22, y + w * 0.12);
        cairo_line_to(cr, x + s * w * 0.16, y + w * 0.28);
        cairo_line_to(cr, x + s * w * 0.1, y + w * 0.14);
        set(cr, {1, 1, 1});
        cairo_fill(cr);
      }
      break;
    case Face::Dizzy:
      cairo_move_to(cr, x - w * 0.4, y);
      // Four steps of 0.2 w run from x - 0.4 w to x + 0.4 w, with odd points 5 below the line and
      // even ones 5 above it.
      for (int i = 1; i <= 4; ++i) cairo_line_to(cr, x - w * 0.4 + i * w * 0.2, y + (i % 2 ? 5 : -5));
      cairo_stroke(cr);
      break;
    // Smile and Blink both end here, so a blinking figure keeps smiling.
    default: cairo_arc(cr, x, y - w * 0.2, w * 0.45, 0.5, M_PI - 0.5); cairo_stroke(cr);
  }
}

// Draws a drop 16 high under each eye; the caller passes the same x and gap as to eyes() so that
// they line up. With streams set, a line continues from the drop.
void tears(cairo_t* cr, double x, double y, double gap, bool streams) {
  for (int s : {-1, 1}) {
    double ex = x + s * gap;
    cairo_move_to(cr, ex, y);
    cairo_curve_to(cr, ex + 6, y + 10, ex + 5, y + 16, ex, y + 16);
    cairo_curve_to(cr, ex - 5, y + 16, ex - 6, y + 10, ex, y);
    set(cr, hex(0x6ac8ff), 0.9);
    cairo_fill(cr);
    if (streams) {
      // The stream starts 2 above the drop's lower end, so the two overlap without a gap, and
      // leans outward by 4 on its way down.
      cairo_move_to(cr, ex, y + 14);
      cairo_line_to(cr, ex + s * 4, y + 44);
      set(cr, hex(0x6ac8ff), 0.7);
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
    }
  }
}

// The chili: a plump curved pod with a green cap, arms and feet.
void chili(cairo_t* cr, Face f, bool arms_up) {
  // The parts are painted back to front: feet and arms first, so that the pod hides where they
  // join it, then the cap, and the face last. The coordinates are fixed for a 170 by 200 picture
  // centred on x = 85.
  Rgb body = hex(0xe8392c);
  // feet
  for (int s : {-1, 1}) {
    cairo_save(cr);
    // An ellipse is made by scaling a unit circle; the scale is undone before painting, as it
    // would also distort line widths in a stroke.
    cairo_translate(cr, 85 + s * 22, 190);
    cairo_scale(cr, 16, 7);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    set(cr, hex(0x7a1a10));
    cairo_fill(cr);
  }
  // arms
  for (int s : {-1, 1}) {
    // The shoulders lie at x = 43 and x = 127, inside the pod's outline. Raised arms end at y =
    // 52, hanging ones at y = 150.
    cairo_move_to(cr, 85 + s * 42, 110);
    if (arms_up)
      cairo_curve_to(cr, 85 + s * 62, 96, 85 + s * 70, 70, 85 + s * 66, 52);
    else
      cairo_curve_to(cr, 85 + s * 60, 120, 85 + s * 66, 136, 85 + s * 60, 150);
    set(cr, hex(0x7a1a10));
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  // the pod
  cairo_move_to(cr, 85, 44);
  // Three curves run clockwise from the top: right flank, base, left flank. Their joints at (120,
  // 160) and (50, 166) are not mirrored, which gives the pod its bend.
  cairo_curve_to(cr, 140, 40, 140, 120, 120, 160);
  cairo_curve_to(cr, 104, 190, 66, 194, 50, 166);
  cairo_curve_to(cr, 32, 130, 36, 48, 85, 44);
  cairo_close_path(cr);
  fill_shaded(cr, 66, 80, 110, lighter(body, 0.35), body, darker(body, 0.35), true);
  set(cr, darker(body, 0.6));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, 58, 90);
  cairo_rotate(cr, 0.2);
  cairo_scale(cr, 7, 22);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  set(cr, {1, 1, 1}, 0.45);
  cairo_fill(cr);
  // cap and curled stem
  star_path(cr, 85, 46, 30, 12, 5, 0.3);
  fill_vgrad(cr, 20, 70, hex(0x7ad050), hex(0x2a7a1d), true);
  set(cr, hex(0x1a4a10));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_move_to(cr, 85, 40);
  cairo_curve_to(cr, 84, 20, 96, 8, 112, 12);
  set(cr, hex(0x2a7a1d));
  cairo_set_line_width(cr, 7);
  cairo_stroke(cr);
  // The face has to follow the pod and the cap, which would otherwise paint over it.
  eyes(cr, 85, 100, 16, 11, f);
  mouth(cr, 85, 130, 26, f);
  // The eyes reach down to y = 111, so drops starting at 110 or 112 hang from their lower edge;
  // the gap of 16 repeats the one given to eyes().
  if (f == Face::Sad) tears(cr, 85, 112, 16, false);
  if (f == Face::Cry) tears(cr, 85, 110, 16, true);
  // cheeks
  for (int s : {-1, 1}) {
    cairo_arc(cr, 85 + s * 30, 122, 7, 0, 2 * M_PI);
    set(cr, hex(0xff9a9a), 0.6);
    cairo_fill(cr);
  }
}

// The thief: a round grey cat with a bandit's mask.
void cat(cairo_t* cr, Face f, bool paw_up) {
  // Painted back to front like the chili, for a 190 by 190 picture. The tail starts at (140, 150),
  // inside the body ellipse, so the body covers its root.
  Rgb fur = hex(0x8a7a9a);
  // tail
  cairo_move_to(cr, 140, 150);
  cairo_curve_to(cr, 180, 140, 170, 90, 156, 80);
  set(cr, darker(fur, 0.2));
  cairo_set_line_width(cr, 12);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // body
  cairo_save(cr);
  cairo_translate(cr, 90, 140);
  cairo_scale(cr, 56, 40);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  fill_vgrad(cr, 100, 180, lighter(fur, 0.2), darker(fur, 0.2));
  // head with ears
  for (int s : {-1, 1}) {
    // The ears come before the head, whose circle then covers most of their lower edge.
    cairo_move_to(cr, 90 + s * 20, 40);
    cairo_line_to(cr, 90 + s * 46, 14);
    cairo_line_to(cr, 90 + s * 50, 58);
    cairo_close_path(cr);
    set(cr, fur);
    cairo_fill_preserve(cr);
    set(cr, darker(fur, 0.5));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
  cairo_arc(cr, 90, 78, 50, 0, 2 * M_PI);
  fill_shaded(cr, 74, 60, 70, lighter(fur, 0.35), fur, darker(fur, 0.3), true);
  set(cr, darker(fur, 0.5));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // the mask
  cairo_move_to(cr, 44, 66);
  cairo_curve_to(cr, 70, 54, 110, 54, 136, 66);
  cairo_curve_to(cr, 132, 90, 110, 92, 90, 82);
  cairo_curve_to(cr, 70, 92, 48, 90, 44, 66);
  set(cr, hex(0x2a2030));
  cairo_fill(cr);
  // The eyes follow the mask, which would otherwise cover them.
  eyes(cr, 90, 72, 20, 9, f);
  // nose, whiskers, mouth
  cairo_move_to(cr, 86, 92);
  cairo_line_to(cr, 94, 92);
  cairo_line_to(cr, 90, 97);
  cairo_close_path(cr);
  set(cr, hex(0xff8aa0));
  cairo_fill(cr);
  // Two whiskers per side: the upper one rises outward from y = 98 to 94, the lower one stays
  // level at 104.
  for (int s : {-1, 1})
    for (int i = 0; i < 2; ++i) {
      cairo_move_to(cr, 90 + s * 22, 98 + i * 6);
      cairo_line_to(cr, 90 + s * 50, 94 + i * 10);
      set(cr, hex(0x3a3040));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
  // Blink is passed on as Smile, which mouth() draws in the same way through its default case.
  mouth(cr, 90, 108, 24, f == Face::Dizzy ? Face::Dizzy : (f == Face::Blink ? Face::Smile : f));
  // paws
  for (int s : {-1, 1}) {
    // Only the paw on the right of the picture can go up. The paws are painted after the head, so
    // a raised one at y = 40 overlaps its edge.
    bool up = paw_up && s == 1;
    double px = 90 + s * 36, py = up ? 40 : 168;
    cairo_arc(cr, px, py, 13, 0, 2 * M_PI);
    set(cr, lighter(fur, 0.3));
    cairo_fill_preserve(cr);
    set(cr, darker(fur, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  if (f == Face::Dizzy)
    for (int i = 0; i < 3; ++i) {
      // Three stars stand a third of a turn apart on a flat ellipse, 44 by 10, round the top of
      // the head; each is also turned by its own angle.
      double a = i * 2 * M_PI / 3;
      star_path(cr, 90 + 44 * std::cos(a), 20 + 10 * std::sin(a), 8, 3, 5, a);
      set(cr, hex(0xffe040));
      cairo_fill(cr);
    }
}

// The hammer is drawn about the middle of its 160 by 160 picture. The head reaches 2 below the top
// of the handle's rectangle and hides that end; the flash of a hit uses picture coordinates, after
// the restore.
void hammer(cairo_t* cr, bool hit) {
  cairo_save(cr);
  cairo_translate(cr, 80, 80);
  rounded_rect(cr, -6, -10, 12, 70, 4);
  fill_vgrad(cr, -10, 60, hex(0xd8a060), hex(0x8a5a2a), true);
  set(cr, hex(0x4a2a10));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  rounded_rect(cr, -34, -40, 68, 32, 6);
  fill_vgrad(cr, -40, -8, hex(0xe8eef4), hex(0x6a7480), true);
  set(cr, hex(0x2a3038));
  cairo_stroke(cr);
  cairo_restore(cr);
  if (hit) {
    star_path(cr, 80, 26, 30, 12, 8, 0.2);
    set(cr, hex(0xfff0a0), 0.9);
    cairo_fill(cr);
  }
}

// Draws a hand whose finger points up at angle 0; (x, y) is a point in the palm. Negative angles
// turn it anticlockwise, so -pi / 2 points it left. The line widths are scaled along with the
// shape.
void hand(cairo_t* cr, double x, double y, double scale, double angle) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, scale, scale);
  // palm, thumb and a pointing finger
  rounded_rect(cr, -22, -6, 44, 40, 14);
  cairo_new_sub_path(cr);
  rounded_rect(cr, -9, -46, 16, 50, 8);
  cairo_new_sub_path(cr);
  cairo_save(cr);
  cairo_translate(cr, -26, 10);
  cairo_rotate(cr, -0.6);
  rounded_rect(cr, -7, -16, 14, 30, 7);
  cairo_restore(cr);
  set(cr, hex(0xffe0c0));
  // Palm, finger and thumb form one path. They wind the same way, so the default fill rule fills
  // the overlaps too, and the stroke then follows all three outlines.
  cairo_fill_preserve(cr);
  set(cr, hex(0x8a5a3a));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  rounded_rect(cr, -22, 30, 44, 16, 4);
  set(cr, hex(0x3d9be0));
  cairo_fill(cr);
  cairo_restore(cr);
}

// One step of a movement. The tables below fill it by position, so the order of the fields
// matters, and the defaults are exactly the values that description() leaves out.
struct Frame {
  std::string picture;
  int ticks;
  double x = 0, y = 0, scale = 1, rotation = 0;
};
struct Movement {
  std::string name;
  bool loop;
  std::vector<Frame> frames;
};

// Prints up to six significant digits without trailing zeros, so 16.666... becomes 16.6667 and 3
// stays 3.
std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// Builds the JSON text by hand. Names are inserted without escaping, so they must hold no quotes
// or backslashes.
std::string description(const std::string& name, int w, int h, const std::vector<Movement>& moves) {
  std::string s = "{\n  \"armature\": \"" + name + "\",\n  \"fps\": 60,\n  \"size\": [" + std::to_string(w) + ", " +
                  std::to_string(h) + "],\n  \"anchor\": [0.5, 0.5],\n  \"movements\": [\n";
  for (size_t i = 0; i < moves.size(); ++i) {
    const Movement& m = moves[i];
    s += "    { \"name\": \"" + m.name + "\", \"loop\": " + (m.loop ? "true" : "false") + ", \"frames\": [\n";
    for (size_t j = 0; j < m.frames.size(); ++j) {
      const Frame& f = m.frames[j];
      s += "      { \"picture\": \"" + f.picture + "\", \"ticks\": " + std::to_string(f.ticks);
      // A value equal to its default is not written, so a plain frame has just its picture and
      // ticks; whoever reads the text must assume 0, 0, 1 and 0.
      if (f.x != 0) s += ", \"x\": " + num(f.x);
      if (f.y != 0) s += ", \"y\": " + num(f.y);
      if (f.scale != 1) s += ", \"scale\": " + num(f.scale);
      if (f.rotation != 0) s += ", \"rotation\": " + num(f.rotation);
      // JSON allows no comma after the last element, hence the test here and the one for
      // movements.
      s += std::string(" }") + (j + 1 < m.frames.size() ? "," : "") + "\n";
    }
    s += std::string("    ] }") + (i + 1 < moves.size() ? "," : "") + "\n";
  }
  return s + "  ]\n}\n";
}

// A hop: up and down in `n` steps of `ticks` each, `height` points high.
std::vector<Frame> hop(const std::string& pic, int n, int ticks, double height) {
  std::vector<Frame> f;
  // Both ends are included, so n steps give n + 1 frames, the first and last at height 0. n must
  // be at least 1, as t would otherwise be 0 / 0.
  for (int i = 0; i <= n; ++i) {
    double t = double(i) / n;
    // The parabola peaks at t = 0.5. With n = 6 and height 30 the y values run 0, 16.67, 26.67, 30
    // and back down, while the scale swells to 1.05 at the top.
    f.push_back({pic, ticks, 0, height * 4 * t * (1 - t), 1 + 0.05 * std::sin(t * M_PI)});
  }
  return f;
}

// One animated figure: where its files go, the pose size written into the description, the poses
// on its sheet and its movements. The sheet path has no extension.
struct Armature {
  std::string name, sheet, description;  // sheet and description paths below the root
  int w, h;
  std::vector<std::string> pictures;
  std::vector<Movement> movements;
  // A sheet the loading screen registers that carries the poses instead of
  // a sheet of their own ("plist/..." as write_sheet names it; empty: own sheet).
  std::string host = {};
};

// The characters above the board stand next to what they are drawn with:
// the chili among the heads-up pictures (it stands clear of the board, so
// it joins their batch without widening the pieces'), the thief among the
// guides' bubbles and paws. Their poses on those sheets draw in the same
// batch, not a texture of their own each.
const char* hostOf(const std::string& armature) {
  // The names carry no ".png"; write_hosted_frames() adds it when it looks for the sheet's page.
  if (armature == "lajiao") return "plist/KernelGame_initLayer";
  if (armature == "huaijuese") return "plist/common";
  return "";
}

// Builds the table afresh on each call. armature_pieces() and write_armatures() both read it, so
// they agree on which armature sits on which sheet.
std::vector<Armature> armatures() {
  std::vector<Armature> out;
  {
    // The size repeats the 170 by 200 that make_characters() draws these poses at, and the pose
    // names must match the ones added there.
    Armature a{"lajiao",
               "imgs/lajiao0",
               "imgs/lajiao.ExportJson",
               170,
               200,
               {"lajiao_smile.png", "lajiao_blink.png", "lajiao_cheer.png", "lajiao_sad.png", "lajiao_cry.png"},
               {}};
    auto cheer = hop("lajiao_cheer.png", 6, 5, 30);
    // The win is a high hop followed by a lower, quicker one: 9 frames of 5 ticks and 9 of 4,
    // together 81 ticks.
    auto win = hop("lajiao_cheer.png", 8, 5, 50);
    auto win2 = hop("lajiao_cheer.png", 8, 4, 30);
    win.insert(win.end(), win2.begin(), win2.end());
    // One round of idle takes 188 ticks, of which the blink takes 8.
    a.movements = {
        {"idle",
         true,
         {{"lajiao_smile.png", 80},
          {"lajiao_smile.png", 20, 0, 3, 1.02},
          {"lajiao_blink.png", 8},
          {"lajiao_smile.png", 60},
          {"lajiao_smile.png", 20, 0, 3, 1.02}}},
        {"cheer", false, cheer},
        {"joy", false, hop("lajiao_cheer.png", 10, 5, 60)},
        {"sad", true, {{"lajiao_sad.png", 30}, {"lajiao_sad.png", 30, 0, -3}}},
        {"wave",
         false,
         {{"lajiao_cheer.png", 10, 0, 0, 1, -8},
          {"lajiao_cheer.png", 10, 0, 0, 1, 8},
          {"lajiao_cheer.png", 10, 0, 0, 1, -8},
          {"lajiao_smile.png", 10}}},
        {"hop", false, hop("lajiao_smile.png", 6, 4, 20)},
        {"spin",
         false,
         {{"lajiao_cheer.png", 6, 0, 0, 1, 90},
          {"lajiao_cheer.png", 6, 0, 0, 1, 180},
          {"lajiao_cheer.png", 6, 0, 0, 1, 270},
          {"lajiao_cheer.png", 6}}},
        {"win", false, win},
        {"kufenduan1", false, {{"lajiao_sad.png", 15}, {"lajiao_cry.png", 15, 0, -4, 0.97}}},
        {"kufenduan2", true, {{"lajiao_cry.png", 10, -2}, {"lajiao_cry.png", 10, 2}}},
    };
    out.push_back(a);
  }
  {
    Armature a{"huaijuese",
               "imgs/huaijuese0",
               "imgs/huaijuese.ExportJson",
               190,
               190,
               {"huaijuese_idle.png", "huaijuese_blink.png", "huaijuese_grab.png", "huaijuese_dizzy.png"},
               {}};
    a.movements = {
        {"idle",
         true,
         {{"huaijuese_idle.png", 90},
          {"huaijuese_blink.png", 8},
          {"huaijuese_idle.png", 40, 0, 2},
          {"huaijuese_idle.png", 40}}},
        {"steal",
         false,
         {{"huaijuese_grab.png", 10, 0, 10, 1.05}, {"huaijuese_grab.png", 20, 0, 0}, {"huaijuese_idle.png", 10}}},
        {"laugh", true, {{"huaijuese_grab.png", 12, 0, 4}, {"huaijuese_grab.png", 12, 0, 0}}},
        {"dizzy", true, {{"huaijuese_dizzy.png", 12, 0, 0, 1, -6}, {"huaijuese_dizzy.png", 12, 0, 0, 1, 6}}},
    };
    out.push_back(a);
  }
  {
    Armature a{"chuizi",
               "animation/chuizi/chuizi0",
               "animation/chuizi/chuizi.ExportJson",
               160,
               160,
               {"chuizi_hammer.png", "chuizi_hit.png"},
               {}};
    // The swing turns from -45 to 10 while y drops from 10 to 0, so the flash picture appears at
    // the lowest point; the whole strike takes 30 ticks.
    a.movements = {{"strike",
                    false,
                    {{"chuizi_hammer.png", 6, 0, 10, 1, -45},
                     {"chuizi_hammer.png", 6, 0, 6, 1, -20},
                     {"chuizi_hit.png", 12, 0, 0, 1.1, 10},
                     {"chuizi_hammer.png", 6, 0, 4, 1, 0}}}};
    out.push_back(a);
  }
  {
    Armature a{
        "tuishou", "animation/tuishou/tuishou0", "animation/tuishou/tuishou.ExportJson", 200, 120, {"tuishou_hand.png"},
        {}};
    // The hand travels left, from x = 60 to x = -50, the way its finger points in the picture.
    a.movements = {{"push",
                    false,
                    {{"tuishou_hand.png", 8, 60},
                     {"tuishou_hand.png", 8, 20},
                     {"tuishou_hand.png", 8, -30},
                     {"tuishou_hand.png", 12, -50}}}};
    out.push_back(a);
  }
  {
    Armature a{"NewAnimation",
               "animation/NewAnimation/NewAnimation0",
               "animation/NewAnimation/NewAnimation.ExportJson",
               140,
               140,
               {"newanimation_glow.png", "newanimation_hand.png"},
               {}};
    a.movements = {
        {"shine", true, {{"newanimation_glow.png", 20, 0, 0, 0.9}, {"newanimation_glow.png", 20, 0, 0, 1.1}}},
        {"point", true, {{"newanimation_hand.png", 20, 0, 0}, {"newanimation_hand.png", 20, -8, 8}}},
    };
    out.push_back(a);
  }
  {
    // Its pictures come with the map's (map_pictures.cpp): a glow that
    // breathes under the highest open level, and rays turning round it.
    Armature a{"leveldh",
               "animation/leveldh/leveldh0",
               "animation/leveldh/leveldh.ExportJson",
               150,
               150,
               {"leveldh_glow.png", "leveldh_pin.png"},
               {}};
    a.movements = {
        {"glow", true, {{"leveldh_glow.png", 30, 0, 0, 0.9}, {"leveldh_glow.png", 30, 0, 0, 1.1}}},
        {"rays",
         true,
         {{"leveldh_pin.png", 20, 0, 0, 1, 0},
          {"leveldh_pin.png", 20, 0, 0, 1, 15},
          {"leveldh_pin.png", 20, 0, 0, 1, 30}}},
    };
    out.push_back(a);
  }
  // The host is filled in here for the whole table, so the entries above leave it empty.
  for (Armature& a : out) a.host = hostOf(a.name);
  return out;
}

// The frame list of poses placed on a host sheet: the host's places, its picture named from the list's folder.
bool write_hosted_frames(const std::string& root, const Armature& a, const std::vector<SheetPlaces>& on_sheets) {
  // Stays null when no sheet has the wanted page; then no place is found below and the count check
  // ends the function before host is used.
  const SheetPlaces* host = nullptr;
  for (const auto& s : on_sheets)
    if (s.page == a.host + ".png") host = &s;
  std::vector<FramePlace> frames;
  // Collects the places in the order of a.pictures. The conditional makes a temporary vector that
  // lives for the inner loop, so the places are copied into frames.
  for (const auto& name : a.pictures)
    for (const auto& place : host ? host->pieces : std::vector<FramePlace>{})
      if (place.name == name) frames.push_back(place);
  if (frames.size() != a.pictures.size()) {
    std::fprintf(stderr, "contentgen: sheet %s lacks poses of %s\n", a.host.c_str(), a.name.c_str());
    return false;
  }
  // The page path counts from the root while the list lies deeper, so each slash in a.sheet needs
  // one step up: "imgs/lajiao0" gives "../plist/KernelGame_initLayer.png".
  std::string up;
  for (char c : a.sheet)
    if (c == '/') up += "../";
  return write_file(root + "/" + a.sheet + ".plist", frame_list(frames, up + host->page, host->width, host->height));
}

}  // namespace

// Adds the poses of the armatures above except those of leveldh. The lambdas capture by reference,
// which holds because Pictures::add() calls the drawing before it returns.
void make_characters(Pictures& p) {
  const std::string dir = "imgs";
  auto chili_pic = [&](const char* name, Face f, bool up) {
    p.add(name, dir, 170, 200, [&](cairo_t* cr) { chili(cr, f, up); });
  };
  chili_pic("lajiao_smile.png", Face::Smile, false);
  chili_pic("lajiao_blink.png", Face::Blink, false);
  chili_pic("lajiao_cheer.png", Face::Cheer, true);
  chili_pic("lajiao_sad.png", Face::Sad, false);
  chili_pic("lajiao_cry.png", Face::Cry, false);
  auto cat_pic = [&](const char* name, Face f, bool up) {
    p.add(name, dir, 190, 190, [&](cairo_t* cr) { cat(cr, f, up); });
  };
  cat_pic("huaijuese_idle.png", Face::Smile, false);
  cat_pic("huaijuese_blink.png", Face::Blink, false);
  cat_pic("huaijuese_grab.png", Face::Grin, true);
  cat_pic("huaijuese_dizzy.png", Face::Dizzy, false);
  p.add("chuizi_hammer.png", dir, 160, 160, [](cairo_t* cr) { hammer(cr, false); });
  p.add("chuizi_hit.png", dir, 160, 160, [](cairo_t* cr) { hammer(cr, true); });
  // The quarter turn lays the hand on its side; at scale 1.2 it reaches from about x = 45 to x =
  // 155 of the 200 wide picture.
  p.add("tuishou_hand.png", dir, 200, 120, [](cairo_t* cr) { hand(cr, 100, 60, 1.2, -M_PI / 2); });
  p.add("newanimation_glow.png", dir, 140, 140, [](cairo_t* cr) {
    glow(cr, 70, 70, 70, hex(0xfff4a0), 0.9);
    star_path(cr, 70, 70, 30, 10, 4, 0);
    set(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
  });
  p.add("newanimation_hand.png", dir, 140, 140, [](cairo_t* cr) { hand(cr, 70, 76, 1.0, -0.5); });
}

// Gives the poses that belong on the named host sheet. The name must be one that hostOf() returns
// and not empty, as an empty one would match the armatures with a sheet of their own. Poses
// missing from the registry are skipped.
std::vector<SheetPiece> armature_pieces(const std::string& sheet, const Pictures& p) {
  std::vector<SheetPiece> pieces;
  for (const Armature& a : armatures()) {
    if (a.host != sheet) continue;
    for (const auto& name : a.pictures)
      if (const Picture* pic = p.find(name)) {
        cairo_surface_t* s = pic->surface;
        // The extra reference balances the destroy call of the shared_ptr, so the piece and the
        // registry can each let go of the surface on their own.
        pieces.push_back({name, std::shared_ptr<cairo_surface_t>(cairo_surface_reference(s), cairo_surface_destroy), 0,
                          0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)});
      }
  }
  return pieces;
}

// Writes a sheet or frame list and a description per armature. on_sheets must hold the places of
// the host sheets.
bool write_armatures(const Pictures& p, const std::string& root, const std::vector<SheetPlaces>& on_sheets) {
  bool ok = true;
  for (const Armature& a : armatures()) {
    // The write stands before && ok, so one failure does not stop the rest from being written.
    ok = (a.host.empty() ? write_sheet(p, root, a.sheet, a.pictures) : write_hosted_frames(root, a, on_sheets)) && ok;
    ok = write_file(root + "/" + a.description, description(a.name, a.w, a.h, a.movements)) && ok;
  }
  return ok;
}

}  // namespace gen
