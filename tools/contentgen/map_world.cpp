// The level map: a long journey along a garden path, from the allotment gate
// at the bottom through fields, an orchard with a pond, sunflowers and a
// greenhouse, flower gardens, up to the farm on the hill at level 120.
//
// The art is one world 800 wide and 12800 high, cut into ten pictures
// "imgs/map_1.png" (the bottom) to "imgs/map_10.png" (the top) of 800 x 1280,
// so the map only ever holds the two or three pieces on screen. The layout
// "csb/Maps.csb" carries the scroll view "Map_scroll" (800 x 1280, inner
// container 800 x 12150: a scrollable height of 10870) and the 120 level
// positions "go_0" .. "go_119", which lie on the drawn path.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

// Builds the level map in one shared system of art coordinates and hands it out twice, as ten
// picture tiles and as a text layout of level positions. The sampled centre line of the path comes
// first; level points are measured along it, scenery is placed around both, and the tiles then
// paint ground, flat pieces, path and upright pieces from the same lists. Scenery is drawn from
// fixed seeds or seeds taken from a piece's own data, so a piece cut by a tile seam looks the same
// in both tiles. Art y runs down, while layout positions count up from the bottom.
constexpr int kTiles = 10;
constexpr double kTileH = 1280;
constexpr double kWorldH = kTiles * kTileH;  // art height; the inner container is 12150
// Both heights are measured from the bottom edge, so the inner container ends at art y 650. Use
// kInnerH to divide up the journey, and kWorldH to turn a height above the bottom into an art y.
constexpr double kInnerH = 12150;
constexpr int kLevels = 120;

struct P {
  double x, y;  // art coordinates: y runs down from the top of the world
};

// The path's centre line, bottom to top, as a dense polyline.
std::vector<P> path_line() {
  std::vector<P> out;
  // 2401 samples, each 5 units higher than the last: the line runs from art y 12740 at the gate to
  // 740 at the top. Other loops step through these samples by index, so the count sets their
  // spacing too.
  for (int i = 0; i <= 2400; ++i) {
    double t = i / 2400.0;
    double yu = 60 + t * (kInnerH - 150);  // up from the bottom
    double swing = std::sin(t * 2 * M_PI * 8.5 - M_PI / 2 + 0.5);
    double wobble = 0.18 * std::sin(t * 2 * M_PI * 23);
    // The two sines together reach at most 1.18 in size, so dividing by it keeps x within 400 +-
    // 255, that is 145 to 655. At t = 0 the swing is about -0.88 and the path starts near x = 210.
    double x = 400 + 255 * (swing + wobble) / 1.18;
    out.push_back({x, kWorldH - yu});
  }
  return out;
}

// 120 points spaced evenly along the path, level 1 first.
std::vector<P> level_points(const std::vector<P>& line) {
  // Running arc length up to each sample. Spacing by length rather than by height keeps levels
  // equally far apart on the flat sweeps and on the steep parts.
  std::vector<double> len(line.size(), 0);
  for (size_t i = 1; i < line.size(); ++i)
    len[i] = len[i - 1] + std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
  std::vector<P> out;
  // Level 1 stands 130 units in from the path's start and the last level 110 short of its end. The
  // line must be longer than these two together.
  const double start = 130, end = len.back() - 110;
  size_t j = 0;
  for (int k = 0; k < kLevels; ++k) {
    double at = start + (end - start) * k / (kLevels - 1);
    while (j + 1 < len.size() && len[j + 1] < at) ++j;
    // Position between samples j and j + 1, from 0 to 1. j is never reset because the targets only
    // grow, and the last target lies short of the full length, so j + 1 stays a valid index. The
    // 1e-6 guards against two samples that coincide.
    double f = (at - len[j]) / std::max(1e-6, len[j + 1] - len[j]);
    // Whole numbers here mean the integer casts in maps_layout lose nothing.
    out.push_back({std::round(line[j].x + (line[j + 1].x - line[j].x) * f),
                   std::round(line[j].y + (line[j + 1].y - line[j].y) * f)});
  }
  return out;
}

// Measures to every fourth sample, not to the segments between them, so the result can come out
// slightly too large but never too small for the sampled line. Neighbouring test points are 20
// units apart in height. An empty line gives 1e9.
double dist_to_line(const std::vector<P>& line, double x, double y) {
  double best = 1e9;
  for (size_t i = 0; i < line.size(); i += 4) best = std::min(best, std::hypot(line[i].x - x, line[i].y - y));
  return best;
}

// ---------------------------------------------------------------- scenery
enum class Kind {
  Field,
  Pond,
  Tree,
  Bush,
  Flowers,
  Fence,
  Shed,
  Greenhouse,
  Sunflowers,
  Windmill,
  Barn,
  Arch,
  Scarecrow,
  Rock,
  Hedge
};

// One placed piece of scenery. size is the spacing radius that free_at uses; trees, bushes, beds,
// fields, ponds and rocks also scale with it, while buildings, fences, arches, scarecrows and
// hedges are drawn to fixed measures. variant picks colours or crops, and for an arch it is the
// number of the stretch.
struct Item {
  Kind kind;
  double x, y, size;
  int variant;
  // In radians; read by fields, sunflowers and ponds. The other pieces stand upright whatever it
  // holds.
  double angle = 0;
};

// Which stretch of the journey a height lies in: 0 at the gate .. 5 on the hill.
int zone_at(double y) {
  // Each zone is 12150 / 6 = 2025 high. Art y 8000 is 4800 above the bottom, which gives zone 2.
  // The clamp catches scenery placed below the bottom edge or above the inner container.
  double up = kWorldH - y;
  return std::clamp(static_cast<int>(up / (kInnerH / 6)), 0, 5);
}

Rgb grass_at(double y) {
  static const uint32_t g[6] = {0x8fd062, 0x9fd466, 0x86c95e, 0xa6d36a, 0x92cc6c, 0x9ccf60};
  // Subtracting half a zone puts each pure colour in the middle of its zone and the blends across
  // the borders. At 4050 up, the border of zones 1 and 2, the value is 2 - 0.5 = 1.5, an even mix
  // of colours 1 and 2. At 5 both indices are 5, so the table is not overrun.
  double up = std::clamp((kWorldH - y) / (kInnerH / 6) - 0.5, 0.0, 5.0);
  int a = static_cast<int>(std::floor(up)), b = std::min(a + 1, 5);
  double f = up - a;
  return mix(hex(g[a]), hex(g[b]), f);
}

// True if a circle of radius r keeps path_gap from the path's centre line and does not crowd a
// piece already placed. Earlier pieces win, so the order of placing decides what survives.
bool free_at(const std::vector<Item>& items, const std::vector<P>& line, double x, double y, double r,
             double path_gap) {
  if (dist_to_line(line, x, y) < path_gap + r) return false;
  for (const Item& it : items) {
    // Fields and ponds spread wider than their size and claim more. A bush of radius 20 must stay
    // 170 * 0.75 + 20 * 0.8 = 143.5 from the centre of a pond of size 170.
    double room = it.kind == Kind::Field || it.kind == Kind::Pond ? it.size * 0.75 : it.size * 0.6;
    if (std::hypot(it.x - x, it.y - y) < room + r * 0.8) return false;
  }
  return true;
}

// Places the landmarks, then the fixed pieces, then the small filler, because free_at tests
// against what is already in the list. One generator with a fixed seed feeds it all: adding or
// dropping a single call to rnd changes every piece placed after it.
std::vector<Item> scenery(const std::vector<P>& line, const std::vector<P>& levels) {
  std::vector<Item> items;
  Random rnd(2026);
  // Landmarks: the big pieces first, each in the bay opposite a swing of the path.
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    const P& a = line[i - 1];
    const P& b = line[i];
    const P& c = line[i + 1];
    // Strict on one side and loose on the other, so a flat top of two equal x values counts once.
    if (!((b.x > a.x && b.x >= c.x) || (b.x < a.x && b.x <= c.x))) continue;  // not a turning point
    if (std::fabs(b.x - 400) < 120) continue;                                 // only the wide swings
    double side = b.x > 400 ? 1 : -1;
    // A turn to the right of the centre puts the piece at x = 185, a turn to the left at x = 615,
    // level with the turn.
    double x = 400 - side * 215, y = b.y;
    int zone = zone_at(y);
    Kind kinds[6][3] = {{Kind::Field, Kind::Shed, Kind::Field},     {Kind::Field, Kind::Field, Kind::Scarecrow},
                        {Kind::Pond, Kind::Field, Kind::Pond},      {Kind::Sunflowers, Kind::Greenhouse, Kind::Field},
                        {Kind::Flowers, Kind::Pond, Kind::Flowers}, {Kind::Field, Kind::Windmill, Kind::Field}};
    // Each zone has three equally likely entries, and a repeated kind is simply twice as likely.
    // This draw happens even if free_at then refuses the spot.
    Kind k = kinds[zone][rnd.next() % 3];
    double size = k == Kind::Field || k == Kind::Sunflowers ? 190 : k == Kind::Pond ? 170 : 150;
    if (k == Kind::Flowers) size = 170;
    if (free_at(items, line, x, y, size * 0.8, 60))
      items.push_back({k, x, y, size, static_cast<int>(rnd.next() % 6), rnd.range(-0.15, 0.15)});
  }
  // The farm at the top and the gate at the bottom.
  items.push_back({Kind::Barn, 610, kWorldH - kInnerH + 110, 210, 0});
  items.push_back({Kind::Windmill, 150, kWorldH - kInnerH + 40, 220, 0});
  // An arch over the path where each stretch of twenty levels begins.
  for (int k = 20; k < kLevels; k += 20) {
    P a = levels[k - 1], b = levels[k];
    items.push_back({Kind::Arch, (a.x + b.x) / 2, (a.y + b.y) / 2, 150, k / 20});
  }
  // Trees, bushes, rocks and scarecrows to fill the rest.
  for (int n = 0; n < 1700; ++n) {
    double x = rnd.range(-20, 820), y = rnd.range(kWorldH - kInnerH - 500, kWorldH + 20);
    int zone = zone_at(y);
    double roll = rnd.unit();
    Kind k;
    double r;
    if (roll < 0.3) {
      k = Kind::Tree;
      r = rnd.range(42, 66);
    } else if (roll < 0.6) {
      k = Kind::Bush;
      r = rnd.range(18, 30);
    } else if (roll < 0.8) {
      k = zone == 4 ? Kind::Hedge : Kind::Flowers;
      r = zone == 4 ? 40 : rnd.range(30, 48);
    } else if (roll < 0.9) {
      k = Kind::Rock;
      r = rnd.range(10, 18);
    } else if (roll < 0.94 && zone < 2) {
      k = Kind::Fence;
      r = 60;
    } else {
      continue;
    }
    // The path's widest stroke reaches 48 from the centre line, so a gap of 62 leaves at least 14
    // units of grass beside it, apart from the small error of dist_to_line.
    if (!free_at(items, line, x, y, r, 62)) continue;
    items.push_back({k, x, y, r, static_cast<int>(rnd.next() % 6), rnd.range(-0.4, 0.4)});
  }
  // Painter's order: what stands lower on the map is drawn later.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    bool flat_a = a.kind == Kind::Field || a.kind == Kind::Pond || a.kind == Kind::Flowers;
    bool flat_b = b.kind == Kind::Field || b.kind == Kind::Pond || b.kind == Kind::Flowers;
    // Flat pieces come first whatever their y. draw_tile relies on this to lay the path over them
    // and under the upright pieces.
    if (flat_a != flat_b) return flat_a;
    return a.y < b.y;
  });
  return items;
}

// ---------------------------------------------------------------- drawing
void shadow(cairo_t* cr, double x, double y, double rx, double ry) {
  // The unit circle is stretched into an ellipse while the path is built; restoring before the
  // fill keeps the path but drops the scaling.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  set(cr, hex(0x2a5a18), 0.28);
  cairo_fill(cr);
}

void tree(cairo_t* cr, const Item& t) {
  double r = t.size;
  shadow(cr, t.x + r * 0.2, t.y + r * 0.55, r * 0.8, r * 0.3);
  rounded_rect(cr, t.x - r * 0.1, t.y, r * 0.2, r * 0.6, r * 0.05);
  set(cr, hex(0x7a4e2a));
  cairo_fill(cr);
  static const uint32_t leaf[4] = {0x3f9a3a, 0x4aa83c, 0x2f8a36, 0x5cae3e};
  Rgb c = hex(leaf[t.variant % 4]);
  // Seeded from the position, so a tree on a seam gets the same lobes and fruit in both tiles. x
  // can be as low as -20, but y is at least 150, so the sum stays positive for the unsigned cast.
  Random rnd(static_cast<uint64_t>(t.x * 7 + t.y * 13));
  for (int i = 0; i < 6; ++i) {
    double a = i * M_PI / 3 + rnd.range(-0.3, 0.3);
    double bx = t.x + std::cos(a) * r * 0.45, by = t.y - r * 0.35 + std::sin(a) * r * 0.35;
    cairo_arc(cr, bx, by, r * rnd.range(0.4, 0.52), 0, 2 * M_PI);
    set(cr, darker(c, 0.18));
    cairo_fill(cr);
  }
  cairo_arc(cr, t.x, t.y - r * 0.4, r * 0.62, 0, 2 * M_PI);
  fill_shaded(cr, t.x - r * 0.25, t.y - r * 0.7, r * 0.8, lighter(c, 0.3), c, darker(c, 0.2));
  // Variants 0 and 3 bear fruit: 0 is even and gets orange, 3 is odd and gets red.
  if (t.variant % 3 == 0) {  // fruit trees
    Rgb fruit = t.variant % 2 ? hex(0xe84030) : hex(0xffb020);
    for (int i = 0; i < 6; ++i) {
      cairo_arc(cr, t.x + rnd.range(-0.5, 0.5) * r, t.y - r * 0.4 + rnd.range(-0.4, 0.4) * r, r * 0.08, 0, 2 * M_PI);
      set(cr, fruit);
      cairo_fill(cr);
    }
  }
}

void bush(cairo_t* cr, const Item& b) {
  double r = b.size;
  shadow(cr, b.x + r * 0.2, b.y + r * 0.5, r * 1.1, r * 0.35);
  Rgb c = b.variant % 2 ? hex(0x4fa840) : hex(0x63b848);
  for (int i = -1; i <= 1; ++i) {
    cairo_arc(cr, b.x + i * r * 0.6, b.y - (i == 0 ? r * 0.25 : 0), r * (i == 0 ? 0.8 : 0.6), 0, 2 * M_PI);
    fill_shaded(cr, b.x + i * r * 0.6 - r * 0.2, b.y - r * 0.5, r, lighter(c, 0.3), c, darker(c, 0.2));
  }
  // Two variants in six blossom, 4 in pink and 5 in white. The offset of 1.5 centres the four
  // dots, and i % 2 raises every second one.
  if (b.variant >= 4) {
    for (int i = 0; i < 4; ++i) {
      cairo_arc(cr, b.x + (i - 1.5) * r * 0.45, b.y - r * 0.2 - (i % 2) * r * 0.3, r * 0.12, 0, 2 * M_PI);
      set(cr, b.variant == 4 ? hex(0xff6a8a) : hex(0xffffff));
      cairo_fill(cr);
    }
  }
}

void flower_bed(cairo_t* cr, const Item& f) {
  double r = f.size;
  cairo_save(cr);
  cairo_translate(cr, f.x, f.y);
  cairo_scale(cr, 1, 0.6);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  // Restored before the stroke, so that the 3-unit rim is equally wide all round and not squashed
  // with the ellipse.
  cairo_restore(cr);
  set(cr, hex(0x7a5232));
  cairo_fill_preserve(cr);
  set(cr, hex(0x5a3a20));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  static const uint32_t petals[5] = {0xff6a8a, 0xffd040, 0xffffff, 0xb070ff, 0xff8a30};
  Random rnd(static_cast<uint64_t>(f.x * 3 + f.y));
  // The count grows with the area: a bed of radius 30 gets 15 flowers, one of 170 gets 481.
  int n = static_cast<int>(r * r / 60);
  for (int i = 0; i < n; ++i) {
    // The square root spreads flowers evenly over the disc; without it they would crowd the
    // middle. 0.85 keeps them off the rim, and the 0.6 on y below matches the flattened bed.
    double a = rnd.range(0, 2 * M_PI), d = std::sqrt(rnd.unit()) * r * 0.85;
    double x = f.x + std::cos(a) * d, y = f.y + std::sin(a) * d * 0.6;
    cairo_arc(cr, x, y, 4.5, 0, 2 * M_PI);
    set(cr, hex(0x3a8a30));
    cairo_fill(cr);
    cairo_arc(cr, x, y - 2, 3.5, 0, 2 * M_PI);
    set(cr, hex(petals[(f.variant + i) % 5]));
    cairo_fill(cr);
  }
}

// A field of crop rows, turned a little, with a wooden rim.
void field(cairo_t* cr, const Item& f) {
  double w = f.size * 1.5, h = f.size * 1.15;
  cairo_save(cr);
  cairo_translate(cr, f.x, f.y);
  cairo_rotate(cr, f.angle);
  rounded_rect(cr, -w / 2 - 6, -h / 2 - 6, w + 12, h + 12, 18);
  set(cr, hex(0x9a6a3a));
  cairo_fill(cr);
  rounded_rect(cr, -w / 2, -h / 2, w, h, 14);
  set(cr, hex(0x8a5a30));
  cairo_fill(cr);
  int kind = f.variant % 6;
  // A field of size 190 is 218.5 high and gets 6 rows about 36 apart. Under 34 high there would be
  // none, and the division by rows inside the loop is never reached.
  int rows = static_cast<int>(h / 34);
  for (int r = 0; r < rows; ++r) {
    double y = -h / 2 + (r + 0.5) * h / rows;
    rounded_rect(cr, -w / 2 + 8, y - 9, w - 16, 18, 9);
    set(cr, hex(0x6e4424));
    cairo_fill(cr);
    for (double x = -w / 2 + 22; x < w / 2 - 14; x += 28) {
      cairo_save(cr);
      cairo_translate(cr, x, y - 6);
      draw_vegetable(cr, kind, 10, 1);
      cairo_restore(cr);
    }
  }
  cairo_restore(cr);
}

void sunflowers(cairo_t* cr, const Item& f) {
  double w = f.size * 1.5, h = f.size * 1.15;
  cairo_save(cr);
  cairo_translate(cr, f.x, f.y);
  cairo_rotate(cr, f.angle);
  rounded_rect(cr, -w / 2, -h / 2, w, h, 14);
  set(cr, hex(0x5a9a38));
  cairo_fill(cr);
  for (double y = -h / 2 + 24; y < h / 2 - 10; y += 36)
    for (double x = -w / 2 + 22 + (static_cast<int>(y) % 2) * 8; x < w / 2 - 14; x += 30) {
      for (int p = 0; p < 10; ++p) {
        double a = p * M_PI / 5;
        cairo_arc(cr, x + std::cos(a) * 8, y + std::sin(a) * 8, 5, 0, 2 * M_PI);
      }
      set(cr, hex(0xffc820));
      cairo_fill(cr);
      cairo_arc(cr, x, y, 6, 0, 2 * M_PI);
      set(cr, hex(0x6a3a10));
      cairo_fill(cr);
    }
  cairo_restore(cr);
}

void pond(cairo_t* cr, const Item& p) {
  double r = p.size;
  cairo_save(cr);
  cairo_translate(cr, p.x, p.y);
  cairo_rotate(cr, p.angle);
  cairo_scale(cr, 1, 0.65);
  cairo_arc(cr, 0, 0, r + 10, 0, 2 * M_PI);
  set(cr, hex(0xc8b078));
  cairo_fill(cr);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  // The path outlives the restore, so the water gradient runs straight down the picture even if
  // the pond is turned.
  cairo_restore(cr);
  fill_vgrad(cr, p.y - r * 0.65, p.y + r * 0.65, hex(0x5ab8e8), hex(0x2a78c0));
  for (int i = 0; i < 3; ++i) {  // ripples
    cairo_save(cr);
    cairo_translate(cr, p.x - r * 0.3 + i * r * 0.25, p.y - r * 0.2 + i * r * 0.15);
    cairo_scale(cr, 1, 0.4);
    cairo_arc(cr, 0, 0, r * 0.18, M_PI * 1.1, M_PI * 1.9);
    cairo_restore(cr);
    set(cr, {1, 1, 1}, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 3; ++i) {  // lily pads
    double x = p.x + r * (0.45 - i * 0.35), y = p.y + r * (0.2 - (i % 2) * 0.3);
    cairo_move_to(cr, x, y);
    // The arc stops half a radian short of a full turn, and closing it through the centre cuts the
    // notch in the leaf.
    cairo_arc(cr, x, y, r * 0.12, 0.4, 2 * M_PI - 0.1);
    cairo_close_path(cr);
    set(cr, hex(0x4aa040));
    cairo_fill(cr);
    if (i == 1) {
      cairo_arc(cr, x + 3, y - 3, 5, 0, 2 * M_PI);
      set(cr, hex(0xffa0c0));
      cairo_fill(cr);
    }
  }
}

void fence(cairo_t* cr, const Item& f) {
  double w = 120;
  cairo_save(cr);
  cairo_translate(cr, f.x, f.y);
  for (int i = 0; i < 5; ++i) {
    double x = -w / 2 + i * w / 4;
    rounded_rect(cr, x - 5, -38, 10, 44, 3);
    set(cr, hex(0xfaf4e8));
    cairo_fill_preserve(cr);
    set(cr, hex(0x9a8a70));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  for (double y : {-26.0, -10.0}) {
    cairo_rectangle(cr, -w / 2 - 4, y, w + 8, 6);
    set(cr, hex(0xefe6d4));
    cairo_fill_preserve(cr);
    set(cr, hex(0x9a8a70));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// x is the middle and y the ground line. The walls rise h and the roof another 0.7 h, so the whole
// house is 1.7 h tall.
void roof_house(cairo_t* cr, double x, double y, double w, double h, Rgb wall, Rgb roof) {
  shadow(cr, x + w * 0.1, y + 6, w * 0.62, 16);
  cairo_rectangle(cr, x - w / 2, y - h, w, h);
  set(cr, wall);
  cairo_fill_preserve(cr);
  set(cr, darker(wall, 0.4));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_move_to(cr, x - w / 2 - 14, y - h);
  cairo_line_to(cr, x, y - h - h * 0.7);
  cairo_line_to(cr, x + w / 2 + 14, y - h);
  cairo_close_path(cr);
  fill_vgrad(cr, y - h * 1.7, y - h, lighter(roof, 0.2), roof, true);
  set(cr, darker(roof, 0.4));
  cairo_stroke(cr);
  rounded_rect(cr, x - w * 0.12, y - h * 0.55, w * 0.24, h * 0.55, 4);
  set(cr, darker(wall, 0.45));
  cairo_fill(cr);
}

void shed(cairo_t* cr, const Item& s) { roof_house(cr, s.x, s.y + 40, 130, 90, hex(0xb07a48), hex(0x3a7ab0)); }

void barn(cairo_t* cr, const Item& b) {
  roof_house(cr, b.x, b.y + 60, 220, 140, hex(0xc8402a), hex(0x6a3a22));
  // The boards run from the door's lower corners to the middle of its top: roof_house makes the
  // door 0.55 * 140 = 77 high and about 26 to each side. Change them together.
  for (double dx : {-1.0, 1.0}) {  // white cross boards on the doors
    cairo_move_to(cr, b.x + dx * 26, b.y + 60);
    cairo_line_to(cr, b.x, b.y + 60 - 77);
  }
  set(cr, {1, 1, 1}, 0.9);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  text_centered(cr, "120", b.x, b.y - 130, 34, hex(0xffe060), hex(0x6a3a10), 5);
}

void greenhouse(cairo_t* cr, const Item& g) {
  double w = 200, h = 110, x = g.x, y = g.y + 50;
  shadow(cr, x + 10, y + 6, w * 0.6, 18);
  cairo_move_to(cr, x - w / 2, y);
  cairo_line_to(cr, x - w / 2, y - h * 0.6);
  cairo_curve_to(cr, x - w / 2, y - h * 1.2, x + w / 2, y - h * 1.2, x + w / 2, y - h * 0.6);
  cairo_line_to(cr, x + w / 2, y);
  cairo_close_path(cr);
  set(cr, hex(0xd8f4ff), 0.85);
  cairo_fill_preserve(cr);
  set(cr, hex(0x7a9aaa));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The bars stop at 0.9 h, just under the glass, which stands at about 0.97 h over the outer bars
  // and 1.05 h in the middle.
  for (int i = 1; i < 5; ++i) {
    cairo_move_to(cr, x - w / 2 + i * w / 5, y);
    cairo_line_to(cr, x - w / 2 + i * w / 5, y - h * 0.9);
  }
  set(cr, hex(0x7a9aaa));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (int i = 0; i < 6; ++i) {  // tomatoes inside
    cairo_save(cr);
    cairo_translate(cr, x - w / 2 + 20 + i * 32, y - 18);
    draw_vegetable(cr, 0, 11, 2);
    cairo_restore(cr);
  }
}

void windmill(cairo_t* cr, const Item& m) {
  double x = m.x, y = m.y + 90;
  shadow(cr, x + 14, y + 4, 70, 18);
  cairo_move_to(cr, x - 45, y);
  cairo_line_to(cr, x - 28, y - 170);
  cairo_line_to(cr, x + 28, y - 170);
  cairo_line_to(cr, x + 45, y);
  cairo_close_path(cr);
  fill_vgrad(cr, y - 170, y, hex(0xfff4e0), hex(0xe0caa0), true);
  set(cr, hex(0x8a6a40));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_arc(cr, x, y - 170, 34, M_PI, 2 * M_PI);
  set(cr, hex(0xc04a2a));
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    cairo_translate(cr, x, y - 160);
    cairo_rotate(cr, i * M_PI / 2 + 0.4);
    cairo_rectangle(cr, 6, -12, 100, 24);
    set(cr, hex(0xfaf0dc));
    cairo_fill_preserve(cr);
    set(cr, hex(0x8a6a40));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_arc(cr, x, y - 160, 10, 0, 2 * M_PI);
  set(cr, hex(0x5a3a20));
  cairo_fill(cr);
}

void scarecrow(cairo_t* cr, const Item& s) {
  double x = s.x, y = s.y + 40;
  shadow(cr, x + 6, y, 26, 8);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x, y - 90);
  cairo_move_to(cr, x - 40, y - 64);
  cairo_line_to(cr, x + 40, y - 64);
  set(cr, hex(0x7a4e2a));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  rounded_rect(cr, x - 22, y - 74, 44, 44, 8);
  set(cr, hex(0x3a70c0));
  cairo_fill(cr);
  cairo_arc(cr, x, y - 94, 16, 0, 2 * M_PI);
  set(cr, hex(0xf0d090));
  cairo_fill(cr);
  cairo_move_to(cr, x - 28, y - 104);
  cairo_line_to(cr, x + 28, y - 104);
  cairo_line_to(cr, x, y - 128);
  cairo_close_path(cr);
  set(cr, hex(0xd8a040));
  cairo_fill(cr);
}

void rock(cairo_t* cr, const Item& r) {
  cairo_save(cr);
  cairo_translate(cr, r.x, r.y);
  cairo_scale(cr, 1.3, 0.85);
  cairo_arc(cr, 0, 0, r.size, 0, 2 * M_PI);
  cairo_restore(cr);
  fill_shaded(cr, r.x - r.size * 0.4, r.y - r.size * 0.4, r.size * 1.3, hex(0xe0e0d8), hex(0xa8a8a0), hex(0x707068));
}

void hedge(cairo_t* cr, const Item& h) {
  rounded_rect(cr, h.x - 60, h.y - 30, 120, 44, 20);
  fill_vgrad(cr, h.y - 30, h.y + 14, hex(0x4aa048), hex(0x2a7a30));
}

// A wooden arch over the path, with the number of the stretch it opens.
void arch(cairo_t* cr, const Item& a) {
  double x = a.x, y = a.y + 20;
  for (double dx : {-70.0, 70.0}) {
    rounded_rect(cr, x + dx - 9, y - 120, 18, 124, 5);
    fill_vgrad(cr, y - 120, y, hex(0xba8553), hex(0x8a5a2a), true);
    set(cr, hex(0x533519));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
  cairo_arc(cr, x, y - 116, 74, M_PI, 2 * M_PI);
  set(cr, hex(0x533519));
  cairo_set_line_width(cr, 20);
  cairo_stroke_preserve(cr);
  set(cr, hex(0xba8553));
  cairo_set_line_width(cr, 14);
  cairo_stroke(cr);
  // The seed depends on the stretch alone, so the roses match in both tiles if the arch crosses a
  // seam.
  Random rnd(static_cast<uint64_t>(a.variant * 17 + 3));
  for (int i = 0; i <= 10; ++i) {  // climbing roses
    double t = M_PI + i * M_PI / 10;
    cairo_arc(cr, x + 74 * std::cos(t), y - 116 + 74 * std::sin(t), rnd.range(6, 9), 0, 2 * M_PI);
    set(cr, i % 2 ? hex(0xff5a7a) : hex(0x4aa040));
    cairo_fill(cr);
  }
  rounded_rect(cr, x - 38, y - 210, 76, 40, 8);
  set(cr, hex(0x533519));
  cairo_fill_preserve(cr);
  set(cr, hex(0xf0d8a8));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Variant 1 reads 21, the first level after the arch, in step with the k / 20 set in scenery.
  text_centered(cr, std::to_string(a.variant * 20 + 1), x, y - 190, 24, {1, 1, 1}, hex(0x533519), 3);
}

// There is no default case, so compilers that check enum switches can point out a Kind added
// without a drawing.
void draw_item(cairo_t* cr, const Item& it) {
  switch (it.kind) {
    case Kind::Field: field(cr, it); break;
    case Kind::Sunflowers: sunflowers(cr, it); break;
    case Kind::Pond: pond(cr, it); break;
    case Kind::Tree: tree(cr, it); break;
    case Kind::Bush: bush(cr, it); break;
    case Kind::Flowers: flower_bed(cr, it); break;
    case Kind::Fence: fence(cr, it); break;
    case Kind::Shed: shed(cr, it); break;
    case Kind::Greenhouse: greenhouse(cr, it); break;
    case Kind::Windmill: windmill(cr, it); break;
    case Kind::Barn: barn(cr, it); break;
    case Kind::Arch: arch(cr, it); break;
    case Kind::Scarecrow: scarecrow(cr, it); break;
    case Kind::Rock: rock(cr, it); break;
    case Kind::Hedge: hedge(cr, it); break;
  }
}

// top is the tile's upper edge in art coordinates. 80 stripes of 16 units take their colour from
// their middle, and since that depends on y alone the shades run on across tile seams.
void ground(cairo_t* cr, double top) {
  for (double y = top; y < top + kTileH; y += 16) {
    cairo_rectangle(cr, 0, y, 800, 16);
    set(cr, grass_at(y + 8));
    cairo_fill(cr);
  }
  Random rnd(static_cast<uint64_t>(top) + 11);
  for (int i = 0; i < 900; ++i) {  // tufts of grass
    double x = rnd.range(0, 800), y = rnd.range(top - 10, top + kTileH + 10);
    cairo_move_to(cr, x - 4, y);
    cairo_line_to(cr, x, y - rnd.range(5, 10));
    cairo_line_to(cr, x + 4, y);
    set(cr, darker(grass_at(y), 0.18), 0.55);
    cairo_fill(cr);
  }
}

// Lays four strokes over each other: a shadow 96 wide shifted down, a brown edge 92 wide, the sand
// 80 wide, which leaves 6 of brown on each side, and a light streak shifted up and left. The whole
// path is drawn for every tile so that the strokes and pebbles agree at the seams.
void path_stroke(cairo_t* cr, const std::vector<P>& line) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto trace = [&](double dx, double dy) {
    cairo_new_path(cr);
    for (size_t i = 0; i < line.size(); i += 2) cairo_line_to(cr, line[i].x + dx, line[i].y + dy);
  };
  trace(0, 6);
  set(cr, hex(0x3a6a1a), 0.3);
  cairo_set_line_width(cr, 96);
  cairo_stroke(cr);
  trace(0, 0);
  set(cr, hex(0xa07848));
  cairo_set_line_width(cr, 92);
  cairo_stroke(cr);
  trace(0, 0);
  set(cr, hex(0xf0dcae));
  cairo_set_line_width(cr, 80);
  cairo_stroke(cr);
  trace(-8, -6);
  set(cr, hex(0xfaecc8), 0.8);
  cairo_set_line_width(cr, 30);
  cairo_stroke(cr);
  // pebbles at the edges
  Random rnd(99);
  for (size_t i = 0; i < line.size(); i += 3) {
    double side = rnd.unit() < 0.5 ? -1 : 1;
    size_t j = std::min(i + 1, line.size() - 1);
    double dx = line[j].x - line[i].x, dy = line[j].y - line[i].y, l = std::max(1e-6, std::hypot(dx, dy));
    // The unit normal of the path times a signed offset. With at most 36 off centre and a radius
    // of at most 4, a pebble stays within the sand's half width of 40. At the last sample dx and
    // dy are 0, so the pebble sits on the centre line.
    double nx = -dy / l, ny = dx / l, off = side * rnd.range(22, 36);
    cairo_arc(cr, line[i].x + nx * off, line[i].y + ny * off, rnd.range(2, 4), 0, 2 * M_PI);
    set(cr, hex(0xc8a878), 0.9);
    cairo_fill(cr);
  }
}

void draw_tile(cairo_t* cr, int n, const std::vector<P>& line, const std::vector<Item>& items) {
  const double top = kWorldH - n * kTileH;  // art y of the tile's top edge
  cairo_translate(cr, 0, -top);
  ground(cr, top);
  // Pieces are culled by their y alone, so the margin must exceed the farthest reach of a drawing.
  // The tallest is the arch, whose number plate ends about 190 above its y.
  const double margin = 260;
  bool path_done = false;
  for (const Item& it : items) {
    bool flat =
        it.kind == Kind::Field || it.kind == Kind::Pond || it.kind == Kind::Flowers || it.kind == Kind::Sunflowers;
    // Tested before the culling below, so the path goes down at the same point of the order in
    // every tile, even if the first upright piece lies elsewhere.
    if (!flat && !path_done) {
      path_stroke(cr, line);
      path_done = true;
    }
    if (it.y < top - margin || it.y > top + kTileH + margin) continue;
    draw_item(cr, it);
  }
  if (!path_done) path_stroke(cr, line);
  // Painted last, so the haze also veils scenery that was scattered up there; it fades out fully
  // 420 units down.
  if (n == kTiles) {  // sky over the hill above the last level
    cairo_rectangle(cr, 0, top, 800, 420);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, top + 420);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.56, 0.83, 0.96, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0.85, 0.95, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.85, 0.95, 1, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

std::string maps_layout(const std::vector<P>& levels) {
  std::string s =
      "allotment-layout 1\n"
      "# The level map: one scroll view over the journey's pictures (drawn by\n"
      "# the map itself, piece by piece) with the 120 level positions on the path.\n"
      "node type=node name=Maps size=800,1280\n"
      "  node type=scrollview name=Map_scroll pos=0,0 size=800,1280 inner=800,12150 inertia=1 bounce=0\n";
  char line[160];
  for (int k = 0; k < kLevels; ++k) {
    // Layout y counts up from the bottom, hence kWorldH - y, and needs no shift for the shorter
    // inner container because both share the bottom edge. Names count from 0, so go_0 is level 1.
    std::snprintf(line, sizeof line, "    node type=node name=go_%d pos=%d,%d\n    end\n", k,
                  static_cast<int>(levels[k].x), static_cast<int>(kWorldH - levels[k].y));
    s += line;
  }
  s += "  end\nend\n";
  return s;
}

}  // namespace

// The line and the scenery are worked out once and shared by all tiles. The callback refers to n
// and the lists by reference, so it must run before p.add returns.
void make_map(Pictures& p) {
  const std::vector<P> line = path_line();
  const std::vector<Item> items = scenery(line, level_points(line));
  for (int n = 1; n <= kTiles; ++n)
    p.add("imgs/map_" + std::to_string(n) + ".png", "", 800, static_cast<int>(kTileH),
          [&](cairo_t* cr) { draw_tile(cr, n, line, items); });
}

// Works the points out afresh. No random numbers are involved, so they equal the ones make_map
// used for its arches. Returns what write_file reports.
bool write_map_layout(const std::string& root) {
  return write_file(root + "/csb/Maps.csb", maps_layout(level_points(path_line())));
}

}  // namespace gen
