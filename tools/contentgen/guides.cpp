// Content of the guides and the help screen: the guide's arrow, corner marks,
// tip frames and mascot, the demonstration boards' captions and play button,
// the six help pages, and the small boards the demonstrations play on
// ("GameMapTip180.tmx", "GameMapTip11_1.tmx", "GameMapTip11_2.tmx",
// "PropMapTip1.tmx" to "PropMapTip7.tmx", in the level-map format).
#include <cmath>
#include <string>
#include <vector>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

const Rgb kWood = hex(0xA06E3F), kWoodLight = hex(0xBA8553), kWoodDark = hex(0x533519);
const Rgb kCreamTop = hex(0xfff6dc), kCreamBottom = hex(0xf0d8a0), kBrown = hex(0x533519);
const Rgb kGreen = hex(0x3fae49), kGreenDark = hex(0x1f6b2a), kWhite = {1, 1, 1};

// An arrow pointing up, green with a white rim.
void arrow_up(cairo_t* cr, double w, double h) {
  cairo_move_to(cr, w / 2, 4);
  cairo_line_to(cr, w - 6, h * 0.45);
  cairo_line_to(cr, w * 0.68, h * 0.45);
  cairo_line_to(cr, w * 0.68, h - 6);
  cairo_line_to(cr, w * 0.32, h - 6);
  cairo_line_to(cr, w * 0.32, h * 0.45);
  cairo_line_to(cr, 6, h * 0.45);
  cairo_close_path(cr);
  fill_vgrad(cr, 0, h, hex(0xffd84a), hex(0xf08a1c), true);
  set(cr, kWhite);
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  set(cr, kWoodDark, 0.6);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// A corner bracket whose corner is at the top-left, mirrored by (sx, sy).
void corner(cairo_t* cr, double s, int sx, int sy) {
  cairo_translate(cr, sx < 0 ? s : 0, sy < 0 ? s : 0);
  cairo_scale(cr, sx, sy);
  cairo_move_to(cr, 5, s - 4);
  cairo_line_to(cr, 5, 5);
  cairo_line_to(cr, s - 4, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  set(cr, kWoodDark, 0.5);
  cairo_set_line_width(cr, 10);
  cairo_stroke_preserve(cr);
  set(cr, hex(0xfff3a0));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

// A glowing frame around cells (w x h pixels).
void tip_frame(cairo_t* cr, double w, double h) {
  rounded_rect(cr, 5, 5, w - 10, h - 10, 18);
  set(cr, hex(0xfff3a0), 0.18);
  cairo_fill_preserve(cr);
  set(cr, hex(0xf08a1c), 0.6);
  cairo_set_line_width(cr, 9);
  cairo_stroke_preserve(cr);
  set(cr, hex(0xfff3a0));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

// The mascot: a round ginger cat's head with a smile.
void mascot(cairo_t* cr, double s) {
  const double c = s / 2;
  for (int side : {-1, 1}) {
    cairo_move_to(cr, c + side * s * 0.38, c - s * 0.05);
    cairo_line_to(cr, c + side * s * 0.34, c - s * 0.44);
    cairo_line_to(cr, c + side * s * 0.08, c - s * 0.3);
    cairo_close_path(cr);
    set(cr, hex(0xe8902e));
    cairo_fill_preserve(cr);
    set(cr, kWoodDark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  cairo_arc(cr, c, c + s * 0.05, s * 0.38, 0, 2 * M_PI);
  fill_shaded(cr, c - s * 0.12, c - s * 0.1, s * 0.45, hex(0xffc070), hex(0xe8902e), hex(0xb0601a), true);
  set(cr, kWoodDark);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_arc(cr, c, c + s * 0.2, s * 0.18, 0, 2 * M_PI);
  set(cr, hex(0xfff0d8));
  cairo_fill(cr);
  for (int side : {-1, 1}) {
    cairo_arc(cr, c + side * s * 0.14, c - s * 0.02, s * 0.055, 0, 2 * M_PI);
    set(cr, hex(0x201010));
    cairo_fill(cr);
    cairo_arc(cr, c + side * s * 0.14 + 2, c - s * 0.04, s * 0.018, 0, 2 * M_PI);
    set(cr, kWhite);
    cairo_fill(cr);
  }
  cairo_arc(cr, c, c + s * 0.13, s * 0.03, 0, 2 * M_PI);
  set(cr, hex(0xd04050));
  cairo_fill(cr);
  cairo_arc(cr, c, c + s * 0.17, s * 0.08, 0.3, M_PI - 0.3);
  set(cr, kWoodDark);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

// A round button with a triangle pointing left or right.
void round_arrow_button(cairo_t* cr, double s, int dir, bool live) {
  cairo_arc(cr, s / 2, s / 2, s / 2 - 4, 0, 2 * M_PI);
  if (live)
    fill_shaded(cr, s * 0.4, s * 0.35, s * 0.6, hex(0x8fe07a), kGreen, kGreenDark, true);
  else
    fill_shaded(cr, s * 0.4, s * 0.35, s * 0.6, hex(0xd8d8d0), hex(0xa8a8a0), hex(0x787870), true);
  set(cr, kWhite);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_move_to(cr, s / 2 + dir * s * 0.2, s / 2);
  cairo_line_to(cr, s / 2 - dir * s * 0.14, s / 2 - s * 0.22);
  cairo_line_to(cr, s / 2 - dir * s * 0.14, s / 2 + s * 0.22);
  cairo_close_path(cr);
  set(cr, kWhite);
  cairo_fill(cr);
}

// Text on several lines, centred at (x, y), dark brown.
void lines(cairo_t* cr, const std::vector<std::string>& text, double x, double y, double size) {
  const double step = size * 1.3;
  double top = y - step * (text.size() - 1) / 2;
  for (const std::string& t : text) {
    text_centered(cr, t, x, top, size, kBrown, kCreamTop, 0);
    top += step;
  }
}

void vegetable_at(cairo_t* cr, int kind, double x, double y, double r, int detail) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  draw_vegetable(cr, kind, r, detail);
  cairo_restore(cr);
}

// The picture of one help page (520 x 560): the rule drawn with vegetables, and its lines.
void help_page_picture(cairo_t* cr, int page) {
  const double w = 520, h = 560;
  rounded_rect(cr, 6, 6, w - 12, h - 12, 30);
  set(cr, hex(0xfffbea));
  cairo_fill(cr);
  auto row = [&](const std::vector<int>& kinds, double y, const std::vector<int>& details) {
    const double x0 = w / 2 - 70.0 * (kinds.size() - 1) / 2;
    for (size_t i = 0; i < kinds.size(); ++i) vegetable_at(cr, kinds[i], x0 + 70.0 * i, y, 28, details[i]);
  };
  switch (page) {
    case 1:
      row({0, 0, 2, 0}, 140, {1, 1, 1, 1});
      lines(cr, {"Swap two neighbours to line up", "three of one kind."}, w / 2, 300, 26);
      row({0, 0, 0}, 430, {1, 2, 1});
      break;
    case 2:
      row({1, 1, 1, 1, 1, 1}, 140, {1, 2, 3, 4, 5, 6});
      lines(cr, {"A match flies into its centre,", "which grows. Six grades,", "and the sixth is a bomb."}, w / 2, 330,
            26);
      break;
    case 3:
      row({3, 3, 3, 3}, 120, {1, 1, 1, 1});
      row({4, 4, 4, 4, 4}, 210, {1, 1, 1, 1, 1});
      lines(cr, {"Four in a line: the line grows.", "L or T: the cross grows.", "Five: every one of its kind grows."},
            w / 2, 380, 25);
      break;
    case 4:
      row({2}, 150, {6});
      lines(cr, {"A sixth-grade vegetable bursts,", "is collected and grows", "every other one of its kind."}, w / 2,
            330, 26);
      break;
    case 5:
      for (int i = 0; i < 3; ++i) {
        rounded_rect(cr, w / 2 - 150 + 110 * i, 100, 80, 80, 14);
        set(cr, i == 0 ? hex(0x9a9a90) : i == 1 ? hex(0xa8dcf0) : hex(0x808890));
        cairo_fill(cr);
      }
      lines(cr, {"Stones, ice and chains break", "when matches happen next to them.", "Holes shape the board."}, w / 2,
            330, 25);
      break;
    default:
      row({5, 1, 3}, 140, {6, 3, 2});
      lines(cr,
            {"Props help when you are stuck:", "hammer, magic wand, glass jar", "and fire torch, on the bar below."},
            w / 2, 330, 25);
      break;
  }
}

// ---------------------------------------------------------------- boards

// A level-map text of `rows` (top row first): 0 a random-free cell is never
// written here; every number is an object code.
std::string board_tmx(const std::vector<std::vector<int>>& rows) {
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
      "renderorder=\"right-down\" width=\"" +
      std::to_string(w) + "\" height=\"" + std::to_string(h) +
      "\" tilewidth=\"78\" tileheight=\"78\" infinite=\"0\">\n"
      " <tileset firstgid=\"1\" name=\"board\" tilewidth=\"78\" tileheight=\"78\" tilecount=\"2\" "
      "columns=\"2\">\n  <image source=\"board_tiles.png\" width=\"156\" height=\"78\"/>\n </tileset>\n"
      " <layer id=\"1\" name=\"board\" width=\"" +
      std::to_string(w) + "\" height=\"" + std::to_string(h) + "\">\n  <data encoding=\"csv\">\n";
  for (int top = 0; top < h; ++top) {
    for (int c = 0; c < w; ++c) s += std::to_string(1 + (top + c) % 2) + (c + 1 < w || top + 1 < h ? "," : "");
    s += "\n";
  }
  s += "  </data>\n </layer>\n <objectgroup id=\"2\" name=\"obj\">\n";
  int id = 1;
  for (int top = 0; top < h; ++top)
    for (int c = 0; c < w; ++c) {
      const int code = rows[top][c];
      if (code == 0) continue;
      const int row = h - 1 - top;
      s += "  <object id=\"" + std::to_string(id++) + "\" name=\"" + std::to_string(code) + "\" x=\"" +
           std::to_string(c * 78) + "\" y=\"" + std::to_string((h - row) * 78) + "\" width=\"78\" height=\"78\"/>\n";
    }
  s += " </objectgroup>\n</map>\n";
  return s;
}

// The thief's demonstration: grown vegetables on the row the paw crosses (row 2).
const std::vector<std::vector<int>> kThiefBoard = {{11, 21, 31, 1}, {3, 24, 12, 35}, {21, 1, 41, 11}, {31, 11, 21, 41}};

// The prop demonstrations, by id (what each one shows is in ShopPropGifLayer).
const std::vector<std::vector<int>> kPropBoards[7] = {
    // 1 bomb piece at (1, 1) among mixed grades
    {{1, 12, 21, 31}, {22, 3, 11, 2}, {13, 27, 32, 21}, {31, 2, 12, 41}},
    // 2 potions at (1, 1) beside a tomato; tomatoes spread over the board
    {{1, 12, 21, 2}, {21, 3, 31, 11}, {13, 9, 2, 21}, {31, 22, 12, 1}},
    // 3 cross piece at (2, 1)
    {{1, 12, 21, 31}, {22, 18, 11, 2}, {13, 21, 32, 3}, {31, 2, 12, 41}},
    // 4 magic wand on the carrot at (2, 2); carrots spread
    {{31, 12, 21, 32}, {22, 3, 31, 2}, {33, 21, 12, 1}, {11, 32, 2, 41}},
    // 5 hammer on (2, 1)
    {{1, 12, 21, 31}, {22, 33, 11, 2}, {13, 21, 32, 3}, {31, 2, 12, 41}},
    // 6 fire torch on (1, 2)
    {{1, 12, 21, 31}, {22, 3, 11, 2}, {13, 21, 4, 21}, {31, 2, 12, 41}},
    // 7 glass jar on the onion at (2, 2); onions spread
    {{41, 12, 21, 42}, {22, 3, 41, 2}, {13, 21, 12, 41}, {42, 32, 2, 11}},
};

// Level 13's prepared boards, 8 x 8 like the level: 2 asks for a T, 1 for an L.
// A tip position shares no cell with a vegetable in this format, so the
// guided cells are listed as positions and the vegetables around them are
// laid so that the lifted swap completes the shape.
}  // namespace

void make_guides(Pictures& p) {
  const std::string dir = "imgs";
  p.add("HelpLayer/help_arrow.png", "", 80, 110, [](cairo_t* cr) { arrow_up(cr, 80, 110); });
  const char* corners[4] = {"HelpLayer/help_LeftTop.png", "HelpLayer/help_RightTop.png", "HelpLayer/help_LeftDown.png",
                            "HelpLayer/help_RightDown.png"};
  const int sx[4] = {1, -1, 1, -1}, sy[4] = {1, 1, -1, -1};
  for (int i = 0; i < 4; ++i) p.add(corners[i], "", 40, 40, [&, i](cairo_t* cr) { corner(cr, 40, sx[i], sy[i]); });
  // Tip frames: 1 a line of three, 2 a line of four (both turned for
  // columns), 3 the 3 x 3 square of an L or T, 4 a line of five, 5 a 2 x 2 square.
  const int frame[5][2] = {{3, 1}, {4, 1}, {3, 3}, {5, 1}, {2, 2}};
  for (int i = 0; i < 5; ++i) {
    const int w = frame[i][0] * 78 + 16, h = frame[i][1] * 78 + 16;
    p.add("imgs/GameTip" + std::to_string(i + 1) + ".png", "", w, h, [w, h](cairo_t* cr) { tip_frame(cr, w, h); });
  }
  p.add("HelpLayer/help_mao.png", "", 170, 170, [](cairo_t* cr) { mascot(cr, 170); });
  p.add("imgs/cat_txt180.png", "", 480, 80,
        [](cairo_t* cr) { text_centered(cr, "She steals grown vegetables!", 240, 40, 30, kBrown, kCreamTop, 0); });
  for (int g = 1; g <= 9; ++g)
    if (g != 0)
      p.add("imgs/cat_txt18" + std::to_string(g) + ".png", "", 480, 80,
            [](cairo_t* cr) { text_centered(cr, "Drive the thief away!", 240, 40, 30, kBrown, kCreamTop, 0); });
  for (const char* state : {"up", "down"}) {
    const bool down = std::string(state) == "down";
    p.add(std::string("HelpLayer/help_btnPlay") + state + ".png", "", 240, 100, [down](cairo_t* cr) {
      panel(cr, 4, 4, 232, 92, 40, down ? kGreen : hex(0x8fe07a), down ? kGreenDark : kGreen, kGreenDark);
      text_centered(cr, "Play", 120, 50, 44, kWhite, kGreenDark, 6);
    });
  }
  // The help screen. A page is sized so that its own close button, at its
  // top-right corner less (20, 10), falls exactly on the screen's close
  // button at the window's centre + (280, 376): the two read as one.
  p.add("HelpLayer/help_bg.png", "", 600, 772, [](cairo_t* cr) {
    panel(cr, 4, 4, 592, 764, 40, kWoodLight, kWood, kWoodDark);
    panel(cr, 26, 82, 548, 608, 30, kCreamTop, kCreamBottom, kWoodDark);
  });
  for (int i = 1; i <= 6; ++i)
    p.add("HelpLayer/help_img" + std::to_string(i) + ".png", "", 520, 560,
          [i](cairo_t* cr) { help_page_picture(cr, i); });
  const char* titles[6] = {"Match", "Grow", "Effects", "Bombs", "Obstacles", "Props"};
  for (int i = 0; i < 6; ++i)
    p.add("HelpLayer/help_title" + std::to_string(i + 1) + ".png", "", 300, 70,
          [&, i](cairo_t* cr) { text_centered(cr, titles[i], 150, 35, 44, kWhite, kWoodDark, 7); });
  p.add("leve_title.png", dir, 380, 110,
        [](cairo_t* cr) { panel(cr, 4, 4, 372, 102, 44, hex(0x7a5230), kWoodDark, hex(0x2e1c0c)); });
  p.add("HelpLayer/dian01.png", "", 28, 28, [](cairo_t* cr) {
    cairo_arc(cr, 14, 14, 11, 0, 2 * M_PI);
    set(cr, hex(0xffd84a));
    cairo_fill_preserve(cr);
    set(cr, kWoodDark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  });
  p.add("HelpLayer/dian02.png", "", 28, 28, [](cairo_t* cr) {
    cairo_arc(cr, 14, 14, 9, 0, 2 * M_PI);
    set(cr, kWoodDark, 0.45);
    cairo_fill(cr);
  });
  p.add("HelpLayer/helpback01.png", "", 90, 90, [](cairo_t* cr) { round_arrow_button(cr, 90, -1, true); });
  p.add("HelpLayer/helpback02.png", "", 90, 90, [](cairo_t* cr) { round_arrow_button(cr, 90, -1, false); });
  p.add("HelpLayer/next01.png", "", 90, 90, [](cairo_t* cr) { round_arrow_button(cr, 90, 1, false); });
  p.add("HelpLayer/next02.png", "", 90, 90, [](cairo_t* cr) { round_arrow_button(cr, 90, 1, true); });
}

bool write_guide_maps(const std::string& root) {
  bool ok = write_file(root + "/maps/GameMapTip180.tmx", board_tmx(kThiefBoard));
  for (int id = 1; id <= 7; ++id)
    ok = write_file(root + "/maps/PropMapTip" + std::to_string(id) + ".tmx", board_tmx(kPropBoards[id - 1])) && ok;
  return ok;
}

}  // namespace gen
