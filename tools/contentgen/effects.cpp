// Effect frames the board and its rules play: explosions, meteors, beams,
// rings, obstacle hits, the bomb-chain counter and colour jewel, the shape
// outline and sparkles. Each animation is drawn from one function of the
// frame's progress t (0 at the first frame, 1 at the last).
#include <cmath>
#include <string>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

// Draws numbered effect frames and a few still pictures with cairo and registers them by name in a
// Pictures store. make_effects counts frames from 1, turns each number into t and hands
// Pictures::add a lambda that calls one of the shape functions above it or draws inline. Those
// lambdas capture loop variables by reference, so add has to run them before it returns. Frames
// share no drawing state: an animation looks continuous because its random source is reseeded with
// the same number in each frame, and it flickers where the frame number is added to the seed.
std::string num(int n) { return std::to_string(n); }
// Frames count from 1, so frame 3 of 6 gives 2 / 5 = 0.4. The guard keeps a one-frame animation
// from dividing by zero.
double progress(int frame, int frames) { return frames <= 1 ? 0 : (frame - 1) / double(frames - 1); }

// An expanding burst: a ring, rays and flying sparks, fading out.
void burst(cairo_t* cr, double size, double t, Rgb core, Rgb rim, int rays, uint64_t seed) {
  // Opacity falls from 1 to 0.15 rather than to zero, so the last frame of a burst still shows.
  double c = size / 2, fade = 1 - t * 0.85;
  glow(cr, c, c, c * (0.45 + 0.5 * t), core, 0.9 * fade);
  // The ring grows from 0.25 to 0.9 of the half size; in a 150 pixel picture that is a radius of
  // 18.75 to 67.5, inside the edge at 75.
  cairo_arc(cr, c, c, c * (0.25 + 0.65 * t), 0, 2 * M_PI);
  set(cr, rim, 0.9 * fade);
  // The added 1 keeps the ring visible at t = 1, where the scaled part of the width is zero.
  cairo_set_line_width(cr, size * 0.06 * (1 - t) + 1);
  cairo_stroke(cr);
  // Every frame draws the same sequence of random numbers, so ray i keeps its angle and relative
  // length while t moves it. The number of draws must not depend on t, or the rays and sparks
  // would jump between frames.
  Random rnd(seed);
  for (int i = 0; i < rays; ++i) {
    // Rays are evenly spaced and then shifted by up to 0.2 radians. With 12 rays the spacing is
    // about 0.52, more than the 0.4 two neighbours can close up, so they keep their order.
    double a = i * 2 * M_PI / rays + rnd.range(-0.2, 0.2);
    // Even at the shortest random length the outer end stays beyond the inner one: 0.28 against
    // 0.15 of the half size at t = 0, and 0.76 against 0.65 at t = 1.
    double r0 = c * (0.15 + 0.5 * t), r1 = c * (0.35 + 0.6 * t) * rnd.range(0.8, 1.0);
    cairo_move_to(cr, c + r0 * std::cos(a), c + r0 * std::sin(a));
    cairo_line_to(cr, c + r1 * std::cos(a), c + r1 * std::sin(a));
    set(cr, lighter(core, 0.5), fade);
    cairo_set_line_width(cr, size * 0.035 * (1 - t) + 0.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  for (int i = 0; i < rays; ++i) {
    double a = rnd.range(0, 2 * M_PI), d = c * (0.2 + 0.75 * t) * rnd.range(0.6, 1.0);
    // The outer radius shrinks towards the fixed inner one, so a spark turns from a pointed star
    // into a near dot. Distance and radius together reach at most 0.99 of the half size, which
    // keeps sparks inside the picture.
    star_path(cr, c + d * std::cos(a), c + d * std::sin(a), size * 0.05 * (1 - t * 0.6), size * 0.015, 4, a);
    set(cr, {1, 1, 1}, fade);
    cairo_fill(cr);
  }
}

// Pieces flying outward: rock, ice or chain fragments.
enum class Shard { Rock, Ice, Link };
void shards(cairo_t* cr, double size, double t, Shard kind, uint64_t seed) {
  double c = size / 2, fade = 1 - t * 0.9;
  Random rnd(seed);
  // The flash fades to nothing at half time; without the test its alpha would turn negative. With
  // 5 frames it shows in the first two, at t = 0 and 0.25.
  if (t < 0.5) glow(cr, c, c, c * 0.6, kind == Shard::Ice ? hex(0xd8f4ff) : hex(0xfff2d0), 0.7 * (1 - 2 * t));
  for (int i = 0; i < 9; ++i) {
    double a = rnd.range(0, 2 * M_PI), sp = rnd.range(0.5, 1.0);
    double d = c * (0.1 + 0.8 * t * sp);
    // Cairo's y axis points down, so the t * t term makes the pieces fall faster and faster, by
    // 16.5 pixels at the end of a 110 pixel picture.
    double x = c + d * std::cos(a), y = c + d * std::sin(a) + t * t * size * 0.15;
    double s = size * rnd.range(0.05, 0.1) * (1 - 0.4 * t);
    // Each piece is drawn around its own origin. Without the save and the matching restore, the
    // moves and turns of earlier pieces would add up.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a + t * 4);
    // All random values are taken before this switch, so the outline drawn for a kind can change
    // without disturbing the flight of the pieces.
    switch (kind) {
      case Shard::Rock:
        cairo_move_to(cr, -s, -s * 0.6);
        cairo_line_to(cr, s * 0.8, -s);
        cairo_line_to(cr, s, s * 0.7);
        cairo_line_to(cr, -s * 0.5, s);
        cairo_close_path(cr);
        set(cr, hex(i % 2 ? 0x8d8f96 : 0x6a6c72), fade);
        // The path is kept so that the outline below strokes the same shape; the final stroke
        // clears it for the next piece.
        cairo_fill_preserve(cr);
        set(cr, hex(0x3a3b40), fade);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        break;
      case Shard::Ice:
        cairo_move_to(cr, 0, -s * 1.3);
        cairo_line_to(cr, s * 0.6, 0);
        cairo_line_to(cr, 0, s * 1.3);
        cairo_line_to(cr, -s * 0.6, 0);
        cairo_close_path(cr);
        set(cr, hex(0xc8ecff), 0.85 * fade);
        cairo_fill_preserve(cr);
        set(cr, {1, 1, 1}, fade);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        break;
      case Shard::Link:
        // The corner radius is half the height, which gives the link fully round ends.
        rounded_rect(cr, -s, -s * 0.55, 2 * s, 1.1 * s, s * 0.55);
        set(cr, hex(0x4a525a), fade);
        cairo_set_line_width(cr, 3.5);
        // The wide dark stroke goes first; the 2 pixel light one over it leaves a dark edge of
        // 0.75 on each side.
        cairo_stroke_preserve(cr);
        set(cr, hex(0xc0c8d0), fade);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    }
    cairo_restore(cr);
  }
}

// A ring of twinkling stars, used by sparkles and star effects.
void twinkles(cairo_t* cr, double size, double t, Rgb c, int n, uint64_t seed) {
  Random rnd(seed);
  double cc = size / 2;
  for (int i = 0; i < n; ++i) {
    double a = rnd.range(0, 2 * M_PI), d = cc * (0.15 + 0.7 * t) * rnd.range(0.6, 1.0);
    // Each star swells and dies along half a sine wave, with a random head start of up to 0.2. The
    // cap at 1 holds a finished star at zero instead of letting the sine go negative; stars go out
    // between t = 0.67 and 0.83.
    double life = std::sin(M_PI * std::min(1.0, t * 1.2 + rnd.range(0, 0.2)));
    double x = cc + d * std::cos(a), y = cc + d * std::sin(a);
    glow(cr, x, y, size * 0.09, c, 0.6 * life);
    star_path(cr, x, y, size * 0.07 * life + 1, size * 0.018, 4, 0);
    set(cr, {1, 1, 1}, life);
    cairo_fill(cr);
  }
}

// A faceted jewel; `lit` of 9 facets are coloured, the rest still grey.
void jewel(cairo_t* cr, double size, int lit) {
  // Read only for facets below both `lit` and 9, so a larger `lit` cannot run past the table.
  static const uint32_t colours[9] = {0xff4a4a, 0xff9a2a, 0xffe03a, 0x5ad04a, 0x3ac0e0,
                                      0x4a70ff, 0xa050f0, 0xff5ab0, 0xffffff};
  double c = size / 2, r = size * 0.42;
  // Drawn before the facets so that it shines from behind them; it appears only when all nine are
  // lit.
  if (lit >= 9) glow(cr, c, c, c, hex(0xfff6c0), 0.9);
  for (int i = 0; i < 9; ++i) {
    // Facet 0 starts at the top and the rest follow clockwise, 40 degrees each, so the colours
    // fill in that direction as `lit` grows.
    double a0 = -M_PI / 2 + i * 2 * M_PI / 9, a1 = a0 + 2 * M_PI / 9;
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c + r * std::cos(a0), c + r * std::sin(a0));
    cairo_line_to(cr, c + r * std::cos(a1), c + r * std::sin(a1));
    cairo_close_path(cr);
    Rgb col = i < lit ? hex(colours[i]) : hex(0x9aa0a8);
    fill_shaded(cr, c - r * 0.3, c - r * 0.3, r * 1.3, lighter(col, 0.5), col, darker(col, 0.3), true);
    set(cr, {1, 1, 1}, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // With an empty path the first cairo_line_to below acts as a move, so the outline starts on the
  // rim and not at a leftover point.
  cairo_new_path(cr);
  for (int i = 0; i <= 9; ++i) {
    double a = -M_PI / 2 + i * 2 * M_PI / 9;
    cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
  }
  cairo_close_path(cr);
  set(cr, hex(0x4a3a70));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Covers the point where the nine facets meet, and turns almost opaque once the jewel is
  // complete.
  cairo_arc(cr, c, c, r * 0.3, 0, 2 * M_PI);
  set(cr, {1, 1, 1}, lit >= 9 ? 0.95 : 0.5);
  cairo_fill(cr);
}

}  // namespace

// Names that carry a folder are passed with an empty dir and are looked up by that full name, as
// the effect sheet does for the jewels and corners. By its note in gen.h, make_goal_pictures has
// to run after this.
void make_effects(Pictures& p) {
  const std::string dir = "Effect";

  for (int f = 1; f <= 6; ++f) {  // a bomb vegetable bursting
    double t = progress(f, 6);
    p.add("Remove_Eff" + num(f) + ".png", dir, 150, 150,
          [&](cairo_t* cr) { burst(cr, 150, t, hex(0xffd24a), hex(0xff6a1a), 12, 11); });
    p.add("bomb_eff" + num(f) + ".png", dir, 150, 150,
          [&](cairo_t* cr) { burst(cr, 150, t, hex(0xffb03a), hex(0xe03a1a), 10, 12); });
  }
  // Meteors of a same-kind effect or a bomb: head at the bottom (the anchor),
  // a tail in the kind's colour behind it.
  for (int k = 0; k < kKinds; ++k)
    p.add("Moteor" + num(k) + ".png", dir, 44, 120, [&](cairo_t* cr) {
      Rgb c = lighter(kind_colour(k), 0.2);
      cairo_move_to(cr, 22, 118);
      cairo_curve_to(cr, 6, 100, 14, 40, 22, 2);
      cairo_curve_to(cr, 30, 40, 38, 100, 22, 118);
      // The gradient runs upwards: offset 0 is white at y = 120, offset 0.25 is the kind's colour
      // at y = 90, and offset 1 is transparent at the tip of the tail.
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 120, 0, 0);
      cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
      cairo_pattern_add_color_stop_rgba(g, 0.25, c.r, c.g, c.b, 0.9);
      cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      // The context holds its own reference to the pattern while it is the source; this releases
      // the one taken at creation.
      cairo_pattern_destroy(g);
      glow(cr, 22, 104, 16, lighter(c, 0.6), 0.9);
      cairo_arc(cr, 22, 106, 6, 0, 2 * M_PI);
      set(cr, {1, 1, 1});
      cairo_fill(cr);
    });
  for (int f = 1; f <= 5; ++f) {
    double t = progress(f, 5);
    p.add("Moteor_Eff" + num(f) + ".png", dir, 100, 100,
          [&](cairo_t* cr) { burst(cr, 100, t, hex(0xfff0a0), hex(0xffb030), 8, 21); });
  }
  // Row and column beams: 10 cells long pointing up from the anchor at the
  // bottom centre; the game scales the length to the cells reached.
  for (int f = 1; f <= 6; ++f) {
    // The beam is widest near t = 0.3: about 53 pixels in frame 1, 60 in frames 2 and 3, and 39 in
    // frame 6.
    double t = progress(f, 6), w = 64 * (1 - 0.55 * std::fabs(t - 0.3));
    p.add("Line_Eff" + num(f) + ".png", dir, 64, 780, [&](cairo_t* cr) {
      // Full strength until t = 0.3, then a linear fade; frame 4 (t = 0.6) has 0.6 and the last
      // frame about 0.07.
      double x0 = 32 - w / 2, fade = t < 0.3 ? 1 : 1 - (t - 0.3) / 0.75;
      cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x0 + w, 0);
      cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.8, 0.2, 0);
      cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 0.85, 0.3, 0.7 * fade);
      cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 0.95, fade);
      cairo_pattern_add_color_stop_rgba(g, 0.7, 1, 0.85, 0.3, 0.7 * fade);
      cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.2, 0);
      cairo_rectangle(cr, x0, 0, w, 780);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
      // The seed changes with the frame, so the sparkles jump about along the beam instead of
      // staying put.
      Random rnd(31 + f);
      for (int i = 0; i < 24; ++i) {
        // The margin of 10 at both ends leaves room for a star's largest radius, 6, so none is cut
        // off.
        double y = rnd.range(10, 770), x = 32 + rnd.range(-w / 2, w / 2) * 0.8;
        star_path(cr, x, y, 5 * fade + 1, 1.5, 4, 0);
        set(cr, {1, 1, 1}, fade);
        cairo_fill(cr);
      }
    });
  }
  for (int f = 1; f <= 3; ++f) {
    // The burst below gets 0.2, 0.5 and 0.8, which leaves out its tight start and faint end.
    double t = progress(f, 3);
    p.add("Edge_Eff" + num(f) + ".png", dir, 90, 90,
          [&](cairo_t* cr) { burst(cr, 90, 0.2 + 0.6 * t, hex(0xfff4b0), hex(0xffc040), 7, 41 + f); });
  }
  for (int f = 1; f <= 6; ++f) {
    double t = progress(f, 6);
    p.add("Circle_Eff" + num(f) + ".png", dir, 180, 180, [&](cairo_t* cr) {
      double fade = 1 - t;
      for (int i = 0; i < 2; ++i) {
        // Both rings start at radius 20 and drift apart, to 86 and 72 at t = 1, where their alpha
        // reaches zero and the last frame is empty.
        cairo_arc(cr, 90, 90, 20 + 66 * t - i * 14 * t, 0, 2 * M_PI);
        set(cr, i ? hex(0xffffff) : hex(0xffd050), fade * (i ? 0.8 : 0.9));
        cairo_set_line_width(cr, 10 * fade + 1);
        cairo_stroke(cr);
      }
    });
  }
  // Obstacle hits.
  for (int f = 1; f <= 5; ++f) {
    double t = progress(f, 5);
    // The 2 belongs to the name, so the frames are stone_eff21 to stone_eff25.
    p.add("stone_eff2" + num(f) + ".png", dir, 110, 110, [&](cairo_t* cr) { shards(cr, 110, t, Shard::Rock, 51); });
    p.add("chain_eff" + num(f) + ".png", dir, 100, 100, [&](cairo_t* cr) { shards(cr, 100, t, Shard::Link, 52); });
  }
  for (int f = 1; f <= 4; ++f) {
    double t = progress(f, 4);
    p.add("Ice_eff" + num(f) + ".png", dir, 110, 110, [&](cairo_t* cr) { shards(cr, 110, t, Shard::Ice, 53); });
  }
  // Bomb chains: the two rings under the jewel, the chain counter, the jewel.
  for (int f = 1; f <= 6; ++f)
    p.add("Color_quanEff" + num(f) + ".png", dir, 200, 200, [&](cairo_t* cr) {
      for (int i = 0; i < 12; ++i) {
        // Twelve arcs stand 30 degrees apart and each frame turns them by 5, so after six frames
        // the arcs line up with their starting places and the turning can repeat.
        double a = i * 2 * M_PI / 12 + f * 2 * M_PI / 72;
        cairo_arc(cr, 100, 100, 80, a, a + 0.3);
        Rgb c = hex(0xffe080);
        set(cr, c, 0.45 + 0.45 * ((i + f) % 3 == 0));
        cairo_set_line_width(cr, 9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
      }
    });
  for (int f = 1; f <= 3; ++f)
    p.add("Color_eff" + num(f) + ".png", dir, 200, 200, [&](cairo_t* cr) {
      glow(cr, 100, 100, 90, hex(0xfff0c0), 0.5);
      // t is 0.65, 0.8 and 0.95, the late part of the stars' life, and each frame scatters them
      // anew.
      twinkles(cr, 200, 0.5 + 0.15 * f, hex(0xfff6c0), 10, 60 + f);
    });
  for (int n = 1; n <= 9; ++n)
    p.add("chen_" + num(n) + ".png", dir, 110, 70,
          [&](cairo_t* cr) { text_centered(cr, "x" + num(n), 55, 35, 46, hex(0xffe14a), hex(0x8a2a00), 7); });
  // Pictures 1 and 2 are both fully grey; from 3 on one more facet lights up, until 11 shows all
  // nine.
  for (int n = 1; n <= 11; ++n)
    p.add("Effect/Color_Jewel" + num(n) + ".png", "", 110, 110,
          [&](cairo_t* cr) { jewel(cr, 110, std::max(0, std::min(9, n - 2))); });
  // Shape targets: the cell icons of the preview, the outline corners, the
  // sparkle on each cell of a completed shape.
  for (int k : {0, 1, 2, 3, 4, 5, 7})
    p.add("Effect/Form_" + num(k) + ".png", "", 32, 32, [&](cairo_t* cr) {
      rounded_rect(cr, 1, 1, 30, 30, 6);
      // 7 is the question mark and no vegetable, so it is sorted out before kind_colour, which
      // knows kinds 0 to 5.
      Rgb c = k == 7 ? hex(0xf2e6c8) : lighter(kind_colour(k), 0.65);
      set(cr, c);
      cairo_fill_preserve(cr);
      set(cr, hex(0x6b4422));
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      if (k == 7) {
        text_centered(cr, "?", 16, 16, 22, hex(0xffffff), hex(0x8a5a20), 3.5);
      } else {
        cairo_save(cr);
        cairo_translate(cr, 16, 17);
        draw_vegetable(cr, k, 10, 2);
        cairo_restore(cr);
      }
    });
  // Lets the icons be found by their bare names as well. It follows the loop above because an
  // alias needs its picture to exist.
  for (int k : {0, 1, 2, 3, 4, 5, 7}) p.alias("Form_" + num(k) + ".png", dir, "Effect/Form_" + num(k) + ".png");
  // The order is clockwise because entry i is the upper left corner turned by i quarter turns;
  // reordering the names would give them the wrong corners.
  const char* corners[4] = {"LeftUp", "RightUp", "RightDown", "LeftDown"};
  for (int i = 0; i < 4; ++i)
    p.add(std::string("Effect/Form_") + corners[i] + ".png", "", 28, 28, [&](cairo_t* cr) {
      cairo_translate(cr, 14, 14);
      cairo_rotate(cr, i * M_PI / 2);
      cairo_move_to(cr, -11, 10);
      cairo_line_to(cr, -11, -11);
      cairo_line_to(cr, 10, -11);
      set(cr, hex(0x8a4a00));
      cairo_set_line_width(cr, 8);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr);
      set(cr, hex(0xffd84a));
      cairo_set_line_width(cr, 4.5);
      cairo_stroke(cr);
    });
  for (int f = 1; f <= 5; ++f) {
    double t = progress(f, 5);
    p.add("game_eff_c_" + num(f) + ".png", dir, 90, 90,
          [&](cairo_t* cr) { twinkles(cr, 90, t, hex(0xfff0a0), 7, 70); });
  }
  for (int f = 1; f <= 10; ++f) {
    double t = progress(f, 10);
    p.add("Game_StarEff" + num(f) + ".png", dir, 130, 130,
          [&](cairo_t* cr) { burst(cr, 130, t, hex(0xfff6b0), hex(0xffd040), 10, 80); });
  }
  // The glass jar prop: the jar and its bubbling burst.
  p.add("tool3_1.png", dir, 80, 90, [](cairo_t* cr) {
    rounded_rect(cr, 14, 22, 52, 62, 14);
    set(cr, hex(0xdff4ff), 0.7);
    cairo_fill_preserve(cr);
    set(cr, hex(0x3a6a90));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The lid comes after the body and overlaps its top by two pixels, hiding the upper edge of
    // the glass there.
    rounded_rect(cr, 20, 8, 40, 16, 4);
    fill_vgrad(cr, 8, 24, hex(0xd09050), hex(0x8a5a2a), true);
    set(cr, hex(0x4a2a10));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 24, 34);
    cairo_line_to(cr, 24, 70);
    set(cr, {1, 1, 1}, 0.8);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  });
  for (int f = 1; f <= 13; ++f) {
    double t = progress(f, 13);
    p.add("bo_" + num(f) + ".png", dir, 140, 140, [&](cairo_t* cr) {
      Random rnd(90);
      for (int i = 0; i < 14; ++i) {
        // All bubbles start at the centre, since the distance is zero at t = 0. The fixed seed
        // gives each one the same direction in all 13 frames, and at t = 1 they have faded out
        // completely.
        double a = rnd.range(0, 2 * M_PI), d = 70 * t * rnd.range(0.4, 1.0);
        double rr = rnd.range(4, 10) * (1 - 0.5 * t);
        cairo_arc(cr, 70 + d * std::cos(a), 70 + d * std::sin(a), rr, 0, 2 * M_PI);
        set(cr, hex(0xcfefff), 0.8 * (1 - t));
        cairo_fill_preserve(cr);
        set(cr, {1, 1, 1}, 1 - t);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
      }
    });
  }
  // The thief's stolen gem burst.
  for (int f = 1; f <= 8; ++f) {
    double t = progress(f, 8);
    p.add("baoshi_bao_" + num(f) + ".png", dir, 120, 120,
          [&](cairo_t* cr) { burst(cr, 120, t, hex(0xd0a0ff), hex(0x8040e0), 9, 95); });
  }
  for (int f = 1; f <= 3; ++f) {
    double t = progress(f, 3);
    p.add("ren_bao_" + num(f) + ".png", dir, 120, 120,
          [&](cairo_t* cr) { burst(cr, 120, t, hex(0xfff0b0), hex(0xffa040), 9, 96); });
  }
}

}  // namespace gen
