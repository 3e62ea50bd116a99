// The six vegetable kinds at six grades, the tool pieces and the burning look
// of a sixth-grade vegetable. Each kind has its own silhouette as well as its
// own colour, so the board reads without colour vision:
//   0 tomato (round, star calyx)     1 onion (teardrop, stripes, roots)
//   2 carrot (long slanted cone)     3 aubergine (dark, curved, drooping cap)
//   4 bell pepper (blocky, lobes)    5 corn (tall ear with kernels and husk)
#include <cmath>
#include <string>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

const Rgb kLeaf = hex(0x4caf3a);
const Rgb kLeafDark = hex(0x256b1d);
const Rgb kHusk = hex(0xc8dc7a);

// Wraps a kind past the last one, so 6 gives the colour of 0. A negative kind must not be passed,
// since % keeps the sign and would index before the table.
Rgb body_colour(int kind) {
  static const uint32_t c[kKinds] = {0xd02c1c, 0xc464b4, 0xe87414, 0x1e0a34, 0x0d5444, 0xfff060};
  return hex(c[kind % kKinds]);
}

// Scales a path written in units of r around the origin.
struct P {
  cairo_t* cr;
  // Shape coordinates are multiplied by this, so 0.5 lands at 19.5 when r is 39. Line widths do
  // not pass through here, and the callers scale those by r themselves.
  double r;
  void M(double x, double y) { cairo_move_to(cr, x * r, y * r); }
  void L(double x, double y) { cairo_line_to(cr, x * r, y * r); }
  void C(double a, double b, double c, double d, double e, double f) {
    cairo_curve_to(cr, a * r, b * r, c * r, d * r, e * r, f * r);
  }
};

// Strokes whatever path is current and uses it up, so the fill before it must have kept the path.
// The width has a floor for small pictures: r 32 gives 2.4, while r 10.5 would give 0.8 and gets
// 1.6. The round join stays set afterwards.
void outline(cairo_t* cr, Rgb body, double r) {
  set(cr, darker(body, 0.58));
  cairo_set_line_width(cr, std::max(1.6, r * 0.075));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Needs an empty path on entry, because cairo_arc would otherwise draw a line from the current
// point to the start of the ellipse.
void shine(cairo_t* cr, double x, double y, double rx, double ry, double angle, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The path is not part of the saved state, so the ellipse survives the restore while the
  // stretched and turned matrix goes away.
  cairo_restore(cr);
  set(cr, {1, 1, 1}, alpha);
  cairo_fill(cr);
}

// A pointed leaf from (0,0) along angle a, length len, width w.
void leaf(cairo_t* cr, double x, double y, double a, double len, double w, Rgb c) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, a);
  cairo_move_to(cr, 0, 0);
  // The offsets of w are control points, which the curve does not reach: halfway along it stands
  // about 0.68 w from the middle line, so the leaf is roughly 1.35 w across at its widest.
  cairo_curve_to(cr, len * 0.3, -w, len * 0.75, -w * 0.8, len, 0);
  cairo_curve_to(cr, len * 0.75, w * 0.8, len * 0.3, w, 0, 0);
  cairo_close_path(cr);
  // This still runs in the turned coordinates, so the shading goes across the leaf from edge to
  // edge whichever way it points.
  fill_vgrad(cr, -w, w, lighter(c, 0.15), darker(c, 0.15), true);
  set(cr, darker(c, 0.5));
  cairo_set_line_width(cr, std::max(1.0, w * 0.22));
  cairo_stroke(cr);
  cairo_move_to(cr, len * 0.1, 0);
  cairo_line_to(cr, len * 0.8, 0);
  set(cr, darker(c, 0.35), 0.7);
  cairo_set_line_width(cr, std::max(0.7, w * 0.12));
  cairo_stroke(cr);
  cairo_restore(cr);
}

void tomato(cairo_t* cr, double r, int d) {
  Rgb b = body_colour(0);
  cairo_new_path(cr);
  for (int i = 0; i <= 90; ++i) {
    double t = i * 2 * M_PI / 90;
    // Gives the outline five shallow bulges of 3.5 percent. The quarter turn puts one of them at
    // the top: there t is 3/2 pi, the cosine is 1 and the edge lies at -0.92 * 1.035 + 0.1 = -0.85
    // r, just under the calyx.
    double k = 1 + 0.035 * std::cos(5 * (t + M_PI / 2));
    double x = 1.06 * r * k * std::cos(t), y = 0.92 * r * k * std::sin(t) + 0.1 * r;
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  fill_shaded(cr, -0.35 * r, -0.25 * r, 1.3 * r, lighter(b, 0.35), b, darker(b, 0.35), true);
  outline(cr, b, r);
  if (d >= 3) {  // shallow creases from the top
    set(cr, darker(b, 0.4), 0.35);
    cairo_set_line_width(cr, r * 0.05);
    for (int s : {-1, 1}) {
      cairo_move_to(cr, s * 0.18 * r, -0.7 * r);
      cairo_curve_to(cr, s * 0.5 * r, -0.45 * r, s * 0.55 * r, 0.2 * r, s * 0.35 * r, 0.6 * r);
      cairo_stroke(cr);
    }
  }
  shine(cr, -0.42 * r, -0.22 * r, 0.22 * r, 0.13 * r, -0.7, 0.6);
  // Parts are added by thresholds on d: the wider calyx from 2, creases from 3 and this second
  // highlight from 4. A small picture asks for a low d to stay readable.
  if (d >= 4) shine(cr, 0.45 * r, 0.45 * r, 0.08 * r, 0.05 * r, -0.7, 0.45);
  // calyx
  double cs = d >= 2 ? 0.5 : 0.4;
  star_path(cr, 0, -0.76 * r, cs * r, 0.16 * r, 5, 0.3);
  fill_vgrad(cr, -1.2 * r, -0.4 * r, lighter(kLeaf, 0.2), kLeafDark, true);
  set(cr, darker(kLeafDark, 0.3));
  cairo_set_line_width(cr, std::max(1.0, r * 0.05));
  cairo_stroke(cr);
  // stem
  P p{cr, r};
  // The stem starts at -0.8, inside the calyx centred at -0.76, so no gap shows between them.
  p.M(-0.06, -0.8);
  p.C(-0.06, -0.98, 0.02, -1.08, 0.16, -1.14);
  p.L(0.2, -1.04);
  p.C(0.1, -0.98, 0.07, -0.9, 0.07, -0.8);
  cairo_close_path(cr);
  set(cr, kLeafDark);
  cairo_fill(cr);
}

void onion(cairo_t* cr, double r, int d) {
  Rgb b = body_colour(1);
  P p{cr, r};
  // The outline is needed twice, once to fill and stroke and once as a clip for the stripes.
  // Stroking clears the path, so a helper rebuilds it.
  auto body = [&] {
    cairo_new_path(cr);
    p.M(0, -1.0);
    p.C(0.16, -0.62, 0.98, -0.52, 0.96, 0.16);
    p.C(0.94, 0.66, 0.46, 0.9, 0, 0.9);
    p.C(-0.46, 0.9, -0.94, 0.66, -0.96, 0.16);
    p.C(-0.98, -0.52, -0.16, -0.62, 0, -1.0);
    cairo_close_path(cr);
  };
  // roots
  set(cr, hex(0xc9b48a));
  cairo_set_line_width(cr, std::max(1.0, r * 0.06));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Five roots fan out from x 0.12 at most on either side to 0.4 at their ends. They start at
  // 0.86, above the bulb's lowest point at 0.9, and the bulb drawn later covers where they begin.
  for (int i = -2; i <= 2; ++i) {
    p.M(i * 0.06, 0.86);
    p.C(i * 0.1, 0.98, i * 0.16, 1.02, i * 0.2, 1.1);
    cairo_stroke(cr);
  }
  // sprout
  if (d >= 2) {
    // With y pointing down, -pi/2 is straight up. The sprout grows from 0.47 r at detail 2 to 0.71
    // r at detail 6, and its foot is hidden by the bulb drawn next.
    leaf(cr, 0, -0.95 * r, -M_PI / 2 - 0.25, (0.35 + 0.06 * d) * r, 0.12 * r, kLeaf);
    if (d >= 4) leaf(cr, 0, -0.95 * r, -M_PI / 2 + 0.45, 0.36 * r, 0.1 * r, kLeaf);
  }
  body();
  fill_shaded(cr, -0.3 * r, -0.2 * r, 1.3 * r, lighter(b, 0.45), b, darker(b, 0.4), true);
  outline(cr, b, r);
  // papery stripes following the bulb
  cairo_save(cr);
  body();
  cairo_clip(cr);
  int stripes = d >= 3 ? 3 : 2;
  for (int i = 1; i <= stripes; ++i) {
    // Spreads the stripes over the same width whatever their number: two stand at 0.28 and 0.56,
    // three at 0.21, 0.42 and 0.63. Each is mirrored by the loop over s.
    double x = 0.28 * i * (3.0 / (stripes + 1)) / 1.0;
    for (int s : {-1, 1}) {
      p.M(0, -1.0);
      p.C(s * x * 0.6, -0.5, s * x * 1.25, 0.1, s * x * 0.7, 0.92);
      set(cr, darker(b, 0.35), 0.45);
      cairo_set_line_width(cr, r * 0.05);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
  shine(cr, -0.45 * r, -0.05 * r, 0.2 * r, 0.12 * r, -1.1, 0.55);
}

void carrot(cairo_t* cr, double r, int d) {
  Rgb b = body_colour(2);
  cairo_save(cr);
  // A negative angle turns anticlockwise on screen, so the fronds lean to the left and the tip
  // points to the lower right. The highlight and rings are drawn under the same turn and tilt with
  // the root.
  cairo_rotate(cr, -0.6);
  P p{cr, r};
  // fronds
  int fronds = 2 + (d + 1) / 2;
  for (int i = 0; i < fronds; ++i) {
    // Centres the fan on straight up. Dividing by 2.0 matters for even counts: four fronds stand
    // at -1.5, -0.5, 0.5 and 1.5 steps, where integer division would push the fan to one side.
    double a = -M_PI / 2 + (i - (fronds - 1) / 2.0) * 0.38;
    leaf(cr, 0, -0.62 * r, a, (0.42 + 0.05 * d) * r, 0.13 * r, i % 2 ? kLeafDark : kLeaf);
  }
  cairo_new_path(cr);
  p.M(-0.5, -0.58);
  p.C(-0.3, -0.75, 0.3, -0.75, 0.5, -0.58);
  p.C(0.52, -0.1, 0.2, 0.7, 0.02, 1.18);
  p.C(-0.04, 1.22, -0.06, 1.2, -0.08, 1.14);
  p.C(-0.25, 0.7, -0.52, -0.1, -0.5, -0.58);
  cairo_close_path(cr);
  fill_shaded(cr, -0.2 * r, -0.35 * r, 1.5 * r, lighter(b, 0.35), b, darker(b, 0.3), true);
  outline(cr, b, r);
  // rings across the root
  set(cr, darker(b, 0.45), 0.5);
  cairo_set_line_width(cr, r * 0.05);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  int rings = d >= 3 ? 4 : 3;
  for (int i = 0; i < rings; ++i) {
    double y = -0.25 + i * 0.32;
    // Approximates half the root's width at this height, so the marks shorten towards the tip:
    // 0.36 at y -0.25 and 0.12 at y 0.71. The sign s puts them on the left and right in turn.
    double w = 0.45 * (1 - (y + 0.6) / 1.8);
    double s = i % 2 ? 1 : -1;
    p.M(s * w * 0.9, y);
    p.L(s * w * 0.2, y + 0.04);
    cairo_stroke(cr);
  }
  shine(cr, -0.22 * r, -0.2 * r, 0.08 * r, 0.28 * r, 0.15, 0.5);
  cairo_restore(cr);
}

void aubergine(cairo_t* cr, double r, int d) {
  Rgb b = body_colour(3);
  cairo_save(cr);
  cairo_rotate(cr, 0.42);
  // Comes after the turn, so the shift follows the tilted axis of the fruit and not the vertical
  // of the picture.
  cairo_translate(cr, 0, 0.08 * r);
  P p{cr, r};
  cairo_new_path(cr);
  p.M(-0.05, -0.78);
  p.C(0.28, -0.78, 0.34, -0.45, 0.44, -0.15);
  p.C(0.58, 0.2, 0.82, 0.42, 0.6, 0.8);
  p.C(0.36, 1.06, -0.46, 1.02, -0.6, 0.66);
  p.C(-0.74, 0.3, -0.46, 0.05, -0.4, -0.25);
  p.C(-0.35, -0.6, -0.34, -0.78, -0.05, -0.78);
  cairo_close_path(cr);
  fill_shaded(cr, -0.25 * r, 0.05 * r, 1.3 * r, lighter(b, 0.4), b, darker(b, 0.4), true);
  outline(cr, b, r);
  shine(cr, -0.3 * r, 0.2 * r, 0.07 * r, 0.32 * r, 0.25, 0.45);
  if (d >= 3) shine(cr, 0.32 * r, 0.62 * r, 0.06 * r, 0.04 * r, 0, 0.4);
  // drooping cap with pointed sepals
  int sepals = d >= 2 ? 5 : 4;
  cairo_new_path(cr);
  p.M(-0.38, -0.6);
  for (int i = 0; i < sepals; ++i) {
    // Cuts the cap's lower edge, from -0.38 to 0.38, into equal parts. With five sepals each is
    // 0.152 wide, and the end of one is the start of the next, so the edge has no breaks.
    double x0 = -0.38 + 0.76 * i / sepals, x1 = -0.38 + 0.76 * (i + 1) / sepals;
    double xm = (x0 + x1) / 2;
    // With y pointing down, -0.25 is lower than -0.32, so the two outer sepals hang further down
    // than the ones between them.
    double depth = (i == 0 || i == sepals - 1) ? -0.25 : -0.32;
    p.C(x0 + 0.02, -0.62, xm - 0.03, depth - 0.02, xm, depth);
    p.C(xm + 0.03, depth - 0.02, x1 - 0.02, -0.62, x1, -0.6);
  }
  // Runs back over the top from the right end to the first point and so closes the cap. It relies
  // on the loop having ended at 0.38.
  p.C(0.3, -0.92, -0.3, -0.92, -0.38, -0.6);
  cairo_close_path(cr);
  // a dusky cap, so the aubergine stays the darkest kind in grey
  fill_vgrad(cr, -0.95 * r, -0.3 * r, kLeafDark, darker(kLeafDark, 0.35), true);
  set(cr, darker(kLeafDark, 0.5));
  cairo_set_line_width(cr, std::max(1.0, r * 0.05));
  cairo_stroke(cr);
  // stem
  cairo_new_path(cr);
  p.M(-0.07, -0.86);
  p.C(-0.08, -1.0, -0.02, -1.1, 0.08, -1.16);
  p.L(0.14, -1.08);
  p.C(0.07, -1.02, 0.06, -0.95, 0.07, -0.86);
  cairo_close_path(cr);
  set(cr, kLeafDark);
  cairo_fill(cr);
  cairo_restore(cr);
}

void bell_pepper(cairo_t* cr, double r, int d) {
  Rgb b = body_colour(4);
  P p{cr, r};
  // Built once for the fill and outline and again as the clip for the grooves, since stroking uses
  // the path up.
  auto body = [&] {
    cairo_new_path(cr);
    p.M(-0.58, -0.55);
    p.C(-0.9, -0.42, -0.98, 0.3, -0.72, 0.72);
    p.C(-0.56, 0.96, -0.3, 0.92, -0.2, 0.8);
    p.C(-0.1, 0.97, 0.1, 0.97, 0.2, 0.8);
    p.C(0.3, 0.92, 0.56, 0.96, 0.72, 0.72);
    p.C(0.98, 0.3, 0.9, -0.42, 0.58, -0.55);
    p.C(0.3, -0.72, -0.3, -0.72, -0.58, -0.55);
    cairo_close_path(cr);
  };
  body();
  fill_shaded(cr, -0.3 * r, -0.25 * r, 1.4 * r, lighter(b, 0.4), b, darker(b, 0.42), true);
  outline(cr, b, r);
  // grooves between the lobes
  cairo_save(cr);
  body();
  cairo_clip(cr);
  set(cr, darker(b, 0.5), 0.45);
  cairo_set_line_width(cr, r * 0.07);
  for (int s : {-1, 1}) {
    p.M(s * 0.16, -0.45);
    // Each groove ends at x 0.2, y 0.82, just past the notch between two lobes at 0.2, 0.8. The
    // clip trims the part that would stick out below.
    p.C(s * 0.26, 0.0, s * 0.24, 0.5, s * 0.2, 0.82);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  shine(cr, -0.5 * r, -0.05 * r, 0.1 * r, 0.3 * r, 0.1, 0.5);
  if (d >= 3) shine(cr, 0.5 * r, -0.2 * r, 0.06 * r, 0.14 * r, 0.1, 0.35);
  // cap and curled stem
  cairo_save(cr);
  cairo_translate(cr, 0, -0.6 * r);
  // The matrix turns a unit circle into an ellipse 0.34 r by 0.12 r in half-width and half-height,
  // and is undone before the fill.
  cairo_scale(cr, 0.34 * r, 0.12 * r);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  set(cr, darker(kLeafDark, 0.1));
  cairo_fill(cr);
  cairo_new_path(cr);
  p.M(-0.09, -0.62);
  p.C(-0.1, -0.9, 0.05, -1.05, 0.3, -1.08);
  p.L(0.32, -0.94);
  p.C(0.15, -0.92, 0.08, -0.8, 0.09, -0.62);
  cairo_close_path(cr);
  fill_vgrad(cr, -1.1 * r, -0.6 * r, kLeaf, kLeafDark);
  if (d >= 5) leaf(cr, 0.05 * r, -0.66 * r, -0.4, 0.4 * r, 0.1 * r, kLeaf);
}

void corn(cairo_t* cr, double r, int d) {
  Rgb b = body_colour(5);
  P p{cr, r};
  // Adds an ellipse from -1.04 to 0.68 in height. The scaling ends inside the helper, so the
  // outline stroked later has an even width and is not stretched with the shape.
  auto ear = [&] {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, -0.18 * r);
    cairo_scale(cr, 0.5 * r, 0.86 * r);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
  };
  // silk tassel
  if (d >= 2) {
    set(cr, hex(0xc98a3a));
    cairo_set_line_width(cr, std::max(0.9, r * 0.04));
    // The three threads start at -1.0, inside the top of the ear at -1.04, and the ear drawn
    // afterwards covers their roots.
    for (int i = -1; i <= 1; ++i) {
      p.M(0, -1.0);
      p.C(i * 0.1, -1.12, i * 0.25, -1.16, i * 0.32, -1.24);
      cairo_stroke(cr);
    }
  }
  ear();
  // lightly shaded and light kernels: corn is the lightest kind, well above the carrot
  fill_shaded(cr, -0.2 * r, -0.4 * r, 1.1 * r, lighter(b, 0.5), b, darker(b, 0.12), true);
  outline(cr, b, r);
  // kernels
  cairo_save(cr);
  ear();
  cairo_clip(cr);
  int rows = 7, cols = 4;
  for (int i = 0; i < rows; ++i) {
    double y = -0.95 + i * 0.26;
    for (int j = 0; j < cols; ++j) {
      // Columns are 0.28 apart and kernels 0.22 wide, which leaves a gap of 0.06. Odd rows move by
      // half a step: they start at -0.35 instead of -0.49. The outermost kernels pass the edge of
      // the ear, and the clip cuts them.
      double x = -0.42 + j * 0.28 + (i % 2) * 0.14 - 0.07;
      rounded_rect(cr, x * r, y * r, 0.22 * r, 0.2 * r, 0.07 * r);
      set(cr, lighter(b, 0.4), 0.85);
      cairo_fill_preserve(cr);
      set(cr, darker(b, 0.35), 0.55);
      cairo_set_line_width(cr, std::max(0.7, r * 0.03));
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
  // husk leaves wrapping the lower half
  for (int s : {-1, 1}) {
    cairo_new_path(cr);
    p.M(0, 0.95);
    // The husk tips climb and spread with detail, from 0.48, -0.5 at detail 1 to 0.63, -0.75 at
    // detail 6. Both halves meet at 0, 0.95.
    p.C(s * 0.75, 0.75, s * 0.78, 0.1, s * (0.45 + 0.03 * d), -0.45 - 0.05 * d);
    p.C(s * 0.45, 0.05, s * 0.3, 0.55, 0, 0.95);
    cairo_close_path(cr);
    fill_vgrad(cr, -0.5 * r, 1.0 * r, kHusk, darker(kHusk, 0.3), true);  // pale: corn is the lightest kind
    set(cr, darker(kLeafDark, 0.35));
    cairo_set_line_width(cr, std::max(1.0, r * 0.05));
    cairo_stroke(cr);
  }
  shine(cr, -0.22 * r, -0.5 * r, 0.07 * r, 0.22 * r, 0.1, 0.55);
}

}  // namespace

// Passes on the colour the vegetable itself is drawn with, so glows, coins and liquids built from
// it keep matching the picture.
Rgb kind_colour(int kind) { return body_colour(kind); }

// Draws around the origin, so the caller moves there first. Detail switches parts on and is
// separate from size r. The save and restore keep line widths, caps and turns from leaking out, as
// several of the shapes set them without resetting. A kind outside 0 to 4 is drawn as corn.
void draw_vegetable(cairo_t* cr, int kind, double r, int detail) {
  cairo_save(cr);
  switch (kind) {
    case 0: tomato(cr, r, detail); break;
    case 1: onion(cr, r, detail); break;
    case 2: carrot(cr, r, detail); break;
    case 3: aubergine(cr, r, detail); break;
    case 4: bell_pepper(cr, r, detail); break;
    default: corn(cr, r, detail); break;
  }
  cairo_restore(cr);
}

namespace {

constexpr int kCell = 78;
constexpr double kCentreX = 39, kCentreY = 41;  // where the vegetable stands in its cell

// Each grade has its own colour, on its ring and its badge.
Rgb grade_colour(int grade) {
  static const uint32_t c[6] = {0x8a96a3, 0x2f7fd8, 0x23a052, 0xf08a10, 0xe0452e, 0xa040d8};
  // Grades run from 1 to 6, and anything else would index outside the table.
  return hex(c[grade - 1]);
}

// The grade badge in the lower right: a coloured coin with the digit. Grade 1
// is most of the board and carries none. The coin stays inside the part of
// the cell the board's frame never covers (it overlaps the outer 8 points of
// the cells along the edge), so the bottom row's and the right column's
// badges read whole.
constexpr double kBadgeX = 56, kBadgeY = 56, kBadgeRadius = 12.5;

void grade_badge(cairo_t* cr, int grade) {
  if (grade < 2) return;
  // The coin with half its white rim reaches 56 + 12.5 + 1 = 69.5, just inside the 78 - 8 = 70
  // that the frame leaves free. A larger radius or a shift to the right or down would break that.
  const double x = kBadgeX, y = kBadgeY, rr = kBadgeRadius;
  cairo_arc(cr, x, y + 1, rr, 0, 2 * M_PI);
  set(cr, {0, 0, 0}, 0.3);
  cairo_fill(cr);
  cairo_arc(cr, x, y, rr, 0, 2 * M_PI);
  Rgb col = grade_colour(grade);
  fill_vgrad(cr, y - rr, y + rr, lighter(col, 0.3), darker(col, 0.2), true);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  text_centered(cr, std::to_string(grade), x, y, 18, {1, 1, 1}, darker(col, 0.55), 2.6);
}

// From grade 2 the vegetable stands in a ring of its grade's colour that
// carries one small leaf for every grade above the first, along its lower
// left: the count reads without the digit and without colour.
constexpr double kRingRadius = 34;

void grade_ring(cairo_t* cr, int grade) {
  if (grade < 2) return;
  Rgb col = grade == 6 ? hex(0xe8a317) : grade_colour(grade);  // the bomb grade's ring is gold
  cairo_arc(cr, kCentreX, kCentreY - 1, kRingRadius, 0, 2 * M_PI);
  set(cr, lighter(col, 0.55), 0.35);
  // The path is kept so that the ring is stroked on the same circle as its pale filling.
  cairo_fill_preserve(cr);
  set(cr, col, 0.95);
  cairo_set_line_width(cr, grade >= 5 ? 3.2 : 2.4);
  cairo_stroke(cr);
  if (grade == 6) {
    // For the top grade a white line runs just inside the ring: its outer edge is at 31.6 + 0.6 =
    // 32.2, and the ring's inner edge at 34 - 1.6 = 32.4.
    cairo_arc(cr, kCentreX, kCentreY - 1, kRingRadius - 2.4, 0, 2 * M_PI);
    set(cr, {1, 1, 1}, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
}

void grade_leaves(cairo_t* cr, int grade) {
  // Grade 1 gives no turns of the loop, so no separate check is needed.
  for (int i = 0; i < grade - 1; ++i) {
    // Steps 19 degrees per leaf. Grade 6 has five, at 166, 147, 128, 109 and 90 degrees, where 90
    // is the lowest point of the ring.
    double a = (166 - 19 * i) * M_PI / 180;  // from the left down towards the bottom, clear of tops and badge
    double x = kCentreX + kRingRadius * std::cos(a), y = kCentreY - 1 + kRingRadius * std::sin(a);
    // A quarter turn back from the radius points the leaf along the ring towards the bottom, and
    // the further 0.25 tips it slightly inwards.
    leaf(cr, x, y, a - M_PI / 2 - 0.25, 12, 4.6, kLeaf);
  }
}

void vegetable_picture(cairo_t* cr, int kind, int grade) {
  // Each grade a clear step in size: grade 1 small, grade 6 filling the cell.
  static const double scale[6] = {0.56, 0.62, 0.67, 0.73, 0.78, 0.82};
  // Gives 21.8 for grade 1 and 32 for grade 6. The grade must lie between 1 and 6, as it also
  // indexes the table.
  double r = 39 * scale[grade - 1];
  if (grade >= 5)
    glow(cr, kCentreX, kCentreY, 40, grade == 6 ? hex(0xffd24a) : lighter(kind_colour(kind), 0.4),
         grade == 6 ? 0.75 : 0.5);
  // The order from here is the stacking: ring, shadow, vegetable, leaves, glints and at last the
  // badge, so the digit is never covered by the rest.
  grade_ring(cr, grade);
  // a soft shadow under the vegetable
  cairo_save(cr);
  cairo_translate(cr, kCentreX, kCentreY + r * 0.95);
  cairo_scale(cr, r * 0.8, r * 0.18);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  set(cr, {0, 0, 0}, 0.18);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, kCentreX, kCentreY);
  // The grade doubles as the detail, which is why higher grades gain leaves, creases and
  // highlights as well as size.
  draw_vegetable(cr, kind, r, grade);
  cairo_restore(cr);
  grade_leaves(cr, grade);
  if (grade >= 4) {  // glints
    star_path(cr, 64, 16, 5.5, 1.6, 4, 0);
    set(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
    if (grade >= 5) {
      // The white set for the first glint still applies, so the second needs no colour of its own.
      star_path(cr, 71, 33, 4, 1.2, 4, 0);
      cairo_fill(cr);
    }
  }
  grade_badge(cr, grade);
}

void bomb_piece(cairo_t* cr, int kind) {
  Rgb k = kind_colour(kind);
  glow(cr, 39, 42, 40, lighter(k, 0.3), 0.45);
  // fuse
  cairo_move_to(cr, 52, 22);
  // The fuse starts at 52,22, where the cap will cover it, and ends under the spark at 67,8. The
  // body is drawn after the cap and hides its lower edge in turn.
  cairo_curve_to(cr, 56, 12, 63, 12, 66, 8);
  set(cr, hex(0x6b4a2a));
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  star_path(cr, 67, 8, 7, 2.5, 6, 0.2);
  set(cr, hex(0xffd23a));
  cairo_fill(cr);
  cairo_arc(cr, 67, 8, 2.2, 0, 2 * M_PI);
  set(cr, {1, 1, 1});
  cairo_fill(cr);
  // cap and body
  rounded_rect(cr, 45, 18, 12, 9, 2);
  set(cr, hex(0x5a6470));
  cairo_fill(cr);
  cairo_arc(cr, 37, 45, 27, 0, 2 * M_PI);
  fill_shaded(cr, 28, 35, 36, hex(0x6d7a8c), hex(0x2a3140), hex(0x0e1118), true);
  set(cr, hex(0x0a0c10));
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  // the kind's coin on the bomb: colour and silhouette
  cairo_arc(cr, 37, 47, 15.5, 0, 2 * M_PI);
  set(cr, lighter(k, 0.55));
  cairo_fill_preserve(cr);
  set(cr, darker(k, 0.3));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, 37, 48);
  // A radius of 10.5 fits the coin of 15.5, and detail 1 leaves out parts that would blur at this
  // size.
  draw_vegetable(cr, kind, 10.5, 1);
  cairo_restore(cr);
  shine(cr, 24, 30, 6, 3.5, -0.7, 0.45);
}

void cross_piece(cairo_t* cr, int kind) {
  Rgb k = kind_colour(kind);
  glow(cr, 39, 39, 40, hex(0xfff3b0), 0.7);
  // four arrows, one per direction
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 39, 39);
    // The turn follows the move to the centre, so one arrow pointing up becomes four around the
    // middle of the cell. The restore at the end of each pass keeps the turns from adding up.
    cairo_rotate(cr, i * M_PI / 2);
    // The shaft begins 12 from the centre, well under the coin of radius 21 drawn afterwards, and
    // the tip stops 1 short of the cell's edge.
    cairo_move_to(cr, -5, -12);
    cairo_line_to(cr, -5, -27);
    cairo_line_to(cr, -11, -27);
    cairo_line_to(cr, 0, -38);
    cairo_line_to(cr, 11, -27);
    cairo_line_to(cr, 5, -27);
    cairo_line_to(cr, 5, -12);
    cairo_close_path(cr);
    set(cr, hex(0xfff7d0));
    cairo_fill_preserve(cr);
    set(cr, hex(0xd08a10));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_arc(cr, 39, 39, 21, 0, 2 * M_PI);
  set(cr, lighter(k, 0.6));
  cairo_fill_preserve(cr);
  set(cr, hex(0xd08a10));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, 39, 40);
  draw_vegetable(cr, kind, 14, 3);
  cairo_restore(cr);
}

void catalyst_piece(cairo_t* cr) {
  // Kind 0 is written here for the liquid and again for the label further down, so change both
  // together.
  Rgb liquid = kind_colour(0);
  glow(cr, 39, 44, 40, hex(0xffc0e0), 0.6);
  cairo_new_path(cr);
  cairo_arc(cr, 39, 50, 22, 0, 2 * M_PI);
  // Circle and neck share one path and run in the same direction, so under cairo's default winding
  // rule they fill as one shape. Filling them separately would darken the overlap, since the glass
  // is half clear.
  cairo_rectangle(cr, 32, 12, 14, 22);
  set(cr, hex(0xe9f6ff), 0.85);
  cairo_fill(cr);
  // liquid
  cairo_save(cr);
  cairo_arc(cr, 39, 50, 19.5, 0, 2 * M_PI);
  cairo_clip(cr);
  // Only the top of this rectangle shows, as the flat surface of the liquid at y 42. The clip
  // circle, 2.5 smaller than the glass, shapes the rest.
  cairo_rectangle(cr, 10, 42, 60, 40);
  fill_vgrad(cr, 42, 72, lighter(liquid, 0.25), darker(liquid, 0.25));
  for (auto [x, y, rr] : {std::tuple{32.0, 52.0, 3.0}, {45.0, 58.0, 2.2}, {40.0, 47.0, 1.8}}) {
    cairo_arc(cr, x, y, rr, 0, 2 * M_PI);
    set(cr, {1, 1, 1}, 0.6);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_arc(cr, 39, 50, 22, 0, 2 * M_PI);
  set(cr, hex(0x3a5a78));
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
  cairo_rectangle(cr, 32, 12, 14, 20);
  cairo_stroke(cr);
  // cork
  rounded_rect(cr, 30, 5, 18, 9, 2.5);
  set(cr, hex(0xb07a45));
  cairo_fill_preserve(cr);
  set(cr, hex(0x5a3a1a));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // the tomato label tells which kind it matches with
  cairo_save(cr);
  cairo_translate(cr, 39, 52);
  draw_vegetable(cr, 0, 7, 1);
  cairo_restore(cr);
  shine(cr, 28, 42, 3.5, 8, 0.4, 0.6);
  star_path(cr, 58, 20, 6, 1.8, 4, 0);
  set(cr, {1, 1, 1}, 0.95);
  cairo_fill(cr);
}

// Flame tongues licking outward around the rim of the cell; `frame` makes
// them flicker. The lower right, where the grade badge sits, stays clear.
bool near_badge(double a) {  // a in radians, screen coordinates (y down)
  // Folds the angle into 0 to 360 so that angles past a full turn work: 400 degrees becomes 40 and
  // counts as near. Adding 360 first covers negative angles down to one full turn.
  double deg = std::fmod(a * 180 / M_PI + 360, 360);
  return deg > 15 && deg < 75;
}

void fire_ring(cairo_t* cr, int frame) {
  // Each frame has its own seed, so the flames differ between frames but come out the same on
  // every run.
  Random rnd(100 + frame);
  const int tongues = 18;
  for (int layer = 0; layer < 2; ++layer) {
    for (int i = 0; i < tongues; ++i) {
      // The second layer is shifted by 0.17, about half the 0.35 between tongues, so its small
      // yellow flames fall between the large orange ones.
      double a = i * 2 * M_PI / tongues + frame * 0.09 + layer * 0.17;
      if (near_badge(a)) continue;
      // Outer tongues are 10 to 21 long. From the base at 34 the longest reaches 55, which is
      // exactly half of the 110 picture.
      double len = (layer ? 8 : 14) + 4 * std::sin(frame * 1.9 + i * 2.7) + rnd.range(0, 3);
      double base = 34;
      cairo_save(cr);
      cairo_translate(cr, 55 + base * std::cos(a), 55 + base * std::sin(a));
      // A tongue is drawn pointing up, and the added quarter turn makes up point away from the
      // centre.
      cairo_rotate(cr, a + M_PI / 2);
      double w = layer ? 2.6 : 4.5;
      cairo_move_to(cr, -w, 0);
      cairo_curve_to(cr, -w, -len * 0.55, -w * 0.2, -len * 0.8, w * 0.3 * std::sin(frame + i), -len);
      cairo_curve_to(cr, w * 0.2, -len * 0.8, w, -len * 0.55, w, 0);
      // Rounds off the foot of the tongue, from its right corner through the inner side back to
      // the left one.
      cairo_arc(cr, 0, 0, w, 0, M_PI);
      cairo_close_path(cr);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, -len);
      if (layer == 0) {
        cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.45, 0.05, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.85, 0.1, 0.0, 0.2);
      } else {
        cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.95, 0.5, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 1, 1.0, 0.7, 0.1, 0.0);
      }
      cairo_set_source(cr, g);
      cairo_fill(cr);
      // cairo_set_source takes its own reference, so this gives up ours, and without it one
      // pattern would leak per tongue.
      cairo_pattern_destroy(g);
      cairo_restore(cr);
    }
  }
}

}  // namespace

void make_vegetables(Pictures& p) {
  const std::string dir = "imgs";
  // The number in the name is kind * 10 plus 1 to 6 for the grade, 7 for the bomb and 8 for the
  // cross. Kind 2 at grade 3 is pepper23.png, and its bomb is pepper27.png.
  for (int k = 0; k < kKinds; ++k) {
    for (int g = 1; g <= 6; ++g)
      p.add("pepper" + std::to_string(k * 10 + g) + ".png", dir, kCell, kCell,
            [&](cairo_t* cr) { vegetable_picture(cr, k, g); });
    p.add("pepper" + std::to_string(k * 10 + 7) + ".png", dir, kCell, kCell, [&](cairo_t* cr) { bomb_piece(cr, k); });
    p.add("pepper" + std::to_string(k * 10 + 8) + ".png", dir, kCell, kCell, [&](cairo_t* cr) { cross_piece(cr, k); });
  }
  // Number 9 is free because kind 0 uses 1 to 8. The piece belongs to no kind loop, so it is made
  // once.
  p.add("pepper9.png", dir, kCell, kCell, [&](cairo_t* cr) { catalyst_piece(cr); });

  // The burning look of a sixth-grade vegetable: fire, the kind's mark, stars.
  for (int f = 1; f <= 4; ++f)
    p.add("huo_eff_" + std::to_string(f) + ".png", dir, 110, 110, [&](cairo_t* cr) { fire_ring(cr, f); });
  for (int k = 0; k < kKinds; ++k)
    p.add("pepperEff_" + std::to_string(k) + ".png", dir, 90, 90, [&](cairo_t* cr) {
      Rgb c = lighter(kind_colour(k), 0.35);
      const double gap0 = 80 * M_PI / 180, gap1 = 10 * M_PI / 180;  // leave the badge clear
      // Runs clockwise from 80 degrees through the left and the top to 370, leaving 10 to 80 open.
      // That is 5 degrees wider at each end than the range near_badge tests.
      cairo_arc(cr, 45, 45, 38, gap0, gap1 + 2 * M_PI);
      set(cr, c, 0.9);
      cairo_set_line_width(cr, 3.5);
      cairo_stroke(cr);
      cairo_new_path(cr);
      // The white line lies outside the coloured one, from 40.75 to 42.25 against 36.25 to 39.75,
      // with a gap of 1 between them.
      cairo_arc(cr, 45, 45, 41.5, gap0, gap1 + 2 * M_PI);
      set(cr, {1, 1, 1}, 0.6);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      // the kind's little silhouette on the ring, top left
      cairo_arc(cr, 16, 16, 11, 0, 2 * M_PI);
      set(cr, {1, 1, 1}, 0.95);
      cairo_fill_preserve(cr);
      set(cr, c);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      cairo_save(cr);
      cairo_translate(cr, 16, 17);
      draw_vegetable(cr, k, 7, 1);
      cairo_restore(cr);
    });
  for (int f = 1; f <= 6; ++f)
    p.add("pepper_star" + std::to_string(f) + ".png", dir, 90, 90, [&](cairo_t* cr) {
      for (int i = 0; i < 5; ++i) {
        // The stars are 72 degrees apart and move 12 per frame, so after six frames each stands
        // where the next one began and the positions repeat without a jump.
        double a = i * 2 * M_PI / 5 + f * 2 * M_PI / 30;
        // A star in the badge's corner is left out, not moved. Frame 1 shows five stars, and
        // frames 2 to 6, where the first star stands at 24 to 72 degrees, show four.
        if (near_badge(a)) continue;
        // Runs from 0 to 1 and drives glow, size and opacity together, so a star grows from 3 to 7
        // as it brightens. The term in i keeps the stars from twinkling in step.
        double tw = 0.5 + 0.5 * std::sin(f * 1.05 + i * 1.9);  // twinkle
        double x = 45 + 36 * std::cos(a), y = 45 + 36 * std::sin(a);
        glow(cr, x, y, 7 + 3 * tw, hex(0xfff2a0), 0.6 * tw + 0.2);
        star_path(cr, x, y, 3 + 4 * tw, 1.1 + tw, 4, a);
        set(cr, {1, 1, 1}, 0.5 + 0.5 * tw);
        cairo_fill(cr);
      }
    });
}

}  // namespace gen
