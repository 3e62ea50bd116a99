// Content of the end of a level and of the lives dialog: the bonus banner,
// the win, fail and out-of-moves dialogs, the lives offers, and the layouts
// "csb/BonusTimeEffect.csb", "csb/EndSuccessLayer.csb", "csb/EndFailLayer.csb"
// and "csb/BuyLifeLayer.csb" with the node names the game looks up.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

const Rgb kWoodLight = hex(0xba8553);
const Rgb kWoodMid = hex(0xa06e3f);
// Serves as board outline, wood grain, star slot fill and text rim alike, so a change here shows
// in all of them.
const Rgb kWoodDark = hex(0x533519);
const Rgb kCream = hex(0xfff3d6);
const Rgb kCreamShade = hex(0xf0d8a0);
const Rgb kBrownText = hex(0x4a2a10);
// The three greens mark a button that can be pressed: the dialog button, the price buttons and the
// lives buttons share them.
const Rgb kGreenTop = hex(0x8ae05a);
const Rgb kGreenBottom = hex(0x3a9a28);
const Rgb kGreenRim = hex(0x1a4a10);
const Rgb kGoldTop = hex(0xfff0a0);
const Rgb kGoldBottom = hex(0xffb020);

// Big cheerful letters: a gradient fill, a dark rim and a soft shadow.
void big_words(cairo_t* cr, double w, double h, const std::string& text, double size, Rgb top, Rgb bottom, Rgb rim) {
  font_face(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // Shrinks text that would come closer than 10 pixels to either side and never enlarges it. In a
  // picture 560 wide, text 720 wide gets 540 / 720 = 0.75, so size 96 becomes 72.
  const double fit = std::min(1.0, (w - 20) / e.x_advance);
  font_face(cr, size * fit);
  // Measured again because the first extents belong to the unshrunk size, and both the centring
  // and the gradient below need those of the final one.
  cairo_text_extents(cr, text.c_str(), &e);
  // Centres the inked box, not the advance. cairo places text by its origin on the baseline, so
  // the bearings are subtracted: ink 500 wide with a bearing of 4 in a width of 560 starts its
  // origin at 26.
  const double x = (w - e.width) / 2 - e.x_bearing, y = (h - e.height) / 2 - e.y_bearing;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The shadow, 4 pixels lower, goes first so that the rim and the fill cover all but its lower
  // edge.
  cairo_move_to(cr, x, y + 4);
  cairo_text_path(cr, text.c_str());
  set(cr, {0, 0, 0}, 0.3);
  cairo_set_line_width(cr, size * fit * 0.18);
  cairo_stroke(cr);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
  set(cr, rim);
  cairo_set_line_width(cr, size * fit * 0.18);
  // The stroke is centred on the outline, so half of it lies inside the letters. Keeping the path
  // lets the gradient fill cover that inner half, which leaves only the outer 9 % of the font size
  // as rim. Filling before stroking would make the letters thinner.
  cairo_stroke_preserve(cr);
  fill_vgrad(cr, y + e.y_bearing, y + e.y_bearing + e.height, top, bottom);
}

// A wooden board with a cream inner panel: the body of every dialog here.
void wooden_board(cairo_t* cr, double w, double h) {
  // The shadow ends at h - 2 and the board at h - 8, so 6 pixels of it show below the board.
  rounded_rect(cr, 6, 10, w - 12, h - 12, 44);
  set(cr, {0, 0, 0}, 0.3);
  cairo_fill(cr);
  rounded_rect(cr, 4, 4, w - 8, h - 12, 44);
  // The gradient runs over the board's own top and bottom, 4 and 4 + (h - 12). The stroke below
  // follows the same outline, so the path has to survive this fill.
  fill_vgrad(cr, 4, h - 8, kWoodLight, kWoodMid, true);
  set(cr, kWoodDark);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  // A new generator with a constant seed for each board, so the grain does not depend on which
  // pictures were drawn before.
  Random grain(17);
  cairo_set_line_width(cr, 2);
  for (int i = 0; i < 14; ++i) {
    // Fourteen lines spread over the height, each moved by up to 4 pixels: on a board 760 high
    // they are 710 / 14, about 51 pixels, apart.
    const double y = 24 + i * (h - 50) / 14 + grain.range(-4, 4);
    cairo_move_to(cr, 30, y);
    cairo_curve_to(cr, w * 0.3, y + grain.range(-6, 6), w * 0.7, y + grain.range(-6, 6), w - 30, y);
    set(cr, kWoodDark, 0.12);
    cairo_stroke(cr);
  }
  // Drawn after the grain, so that the lines remain visible only on the wooden border. That border
  // is 90 high at the top, where the title plate sits, 50 at the bottom and 34 at the sides.
  rounded_rect(cr, 34, 90, w - 68, h - 140, 30);
  fill_vgrad(cr, 90, h - 50, kCream, kCreamShade, true);
  set(cr, darker(kWoodMid, 0.2));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

// A ribbon plate for the title at the top of a dialog.
void title_plate(cairo_t* cr, double w, double h, const std::string& text) {
  // A radius of half the plate's height makes the ends full half circles: 39 for a plate 78 high.
  rounded_rect(cr, 4, 6, w - 8, h - 12, (h - 12) / 2);
  fill_vgrad(cr, 6, h - 6, hex(0x7a4e26), kWoodDark, true);
  set(cr, hex(0x2a1808));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  text_centered(cr, text, w / 2, h / 2, h * 0.48, {1, 1, 1}, kWoodDark, 7);
}

// The one big green button of a dialog.
void green_button(cairo_t* cr, double w, double h, const std::string& text) {
  // Dividing by 2.4 instead of 2 keeps a short straight piece at each end: a button 104 high gets
  // radius 40 where a half circle would need 48.
  panel(cr, 4, 4, w - 8, h - 8, (h - 8) / 2.4, kGreenTop, kGreenBottom, kGreenRim);
  text_centered(cr, text, w / 2, h / 2 - 2, h * 0.42, {1, 1, 1}, kGreenRim, 7);
}

// Every measure but the one pixel shift of the sign scales with r, so the same code serves each
// button. The outline is centred on the edge, so the coin covers 1.06 r: leave about 18 pixels
// around the centre for r = 17.
void coin(cairo_t* cr, double cx, double cy, double r) {
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The centre of the shading lies up and to the left of the coin's own, which makes the light
  // seem to come from there.
  fill_shaded(cr, cx - r * 0.3, cy - r * 0.3, r * 1.2, hex(0xfff6b0), hex(0xffc830), hex(0xc08000), true);
  set(cr, hex(0x8a5a00));
  cairo_set_line_width(cr, r * 0.12);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r * 0.66, 0, 2 * M_PI);
  set(cr, hex(0xb07800), 0.6);
  cairo_set_line_width(cr, r * 0.08);
  cairo_stroke(cr);
  text_centered(cr, "$", cx, cy + 1, r * 1.1, hex(0xfff6d0), hex(0xa06a00), r * 0.1);
}

// Starts at the lower tip, 0.85 r below the centre, climbs the left side to the notch at 0.5 r
// above it and returns mirrored on the right. The control points reach out to 1.45 r but the curve
// itself only to about 0.86 r, so r = 52 fits a picture 130 wide.
void heart(cairo_t* cr, double cx, double cy, double r) {
  cairo_move_to(cr, cx, cy + r * 0.85);
  cairo_curve_to(cr, cx - r * 1.45, cy - r * 0.1, cx - r * 0.8, cy - r * 1.25, cx, cy - r * 0.5);
  cairo_curve_to(cr, cx + r * 0.8, cy - r * 1.25, cx + r * 1.45, cy - r * 0.1, cx, cy + r * 0.85);
  cairo_close_path(cr);
  fill_vgrad(cr, cy - r, cy + r, hex(0xff7a8a), hex(0xd0203a), true);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, r * 0.1);
  cairo_stroke(cr);
}

// A button that buys with gold: the offer's words above a coin and the price.
void price_button(cairo_t* cr, double w, double h, const std::string& offer, int price) {
  panel(cr, 4, 4, w - 8, h - 8, 30, kGreenTop, kGreenBottom, kGreenRim);
  // 0.62 stands for the estimated width of a letter relative to the font size, so long offers get
  // smaller text. On a button of 200 by 130, "+5 moves" is held by the height at 33.8, while "+15
  // moves" is held by the width at 176 / 5.58 = 31.5. size() counts bytes, so letters outside
  // ASCII shrink the text more.
  text_centered(cr, offer, w / 2, h * 0.32, std::min(h * 0.26, (w - 24) / (0.62 * offer.size())), {1, 1, 1}, kGreenRim,
                6);
  const std::string p = std::to_string(price);
  // Measured at the size the price is drawn in below, so that the coin moves left as the price
  // gets longer. Coin centre and left edge of the text stay 24 pixels apart; with a coin radius of
  // 16.9 that leaves about 7 between them.
  const double tw = text_width(cr, p, h * 0.28);
  coin(cr, w / 2 - tw / 2 - 10, h * 0.7, h * 0.13);
  text_centered(cr, p, w / 2 + 14, h * 0.7, h * 0.28, kGoldTop, kWoodDark, 6);
}

void round_close(cairo_t* cr, double size) {
  // The 5 pixels around the disc hold the outline and the shadow: at size 90 the radius is 40, and
  // the shadow, 3 lower, ends at 88.
  const double c = size / 2, r = size / 2 - 5;
  cairo_arc(cr, c, c + 3, r, 0, 2 * M_PI);
  set(cr, {0, 0, 0}, 0.3);
  cairo_fill(cr);
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  fill_vgrad(cr, c - r, c + r, hex(0xff9a5a), hex(0xd8401a), true);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Both diagonals go into one path, so that each stroke below draws the whole cross at once and
  // the dark edge of one bar cannot lie over the white of the other.
  for (int s : {-1, 1}) {
    cairo_move_to(cr, c - r * 0.42, c - s * r * 0.42);
    cairo_line_to(cr, c + r * 0.42, c + s * r * 0.42);
  }
  set(cr, hex(0x7a1a00));
  cairo_set_line_width(cr, 13);
  // The path is kept for the narrower white stroke, which leaves (13 - 8) / 2 = 2.5 pixels of dark
  // edge all round.
  cairo_stroke_preserve(cr);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
}

// The friendly tomato, sad: out of moves or the level lost.
void sad_tomato(cairo_t* cr, double w, double h) {
  // The vegetable is drawn around the origin, so the origin is moved for this call only. The face
  // below uses picture coordinates again, with cx and cy naming the same point.
  cairo_save(cr);
  cairo_translate(cr, w / 2, h * 0.55);
  draw_vegetable(cr, 0, w * 0.36, 5);
  cairo_restore(cr);
  const double cx = w / 2, cy = h * 0.55;
  // s mirrors each feature about the middle line. The white goes before the pupil, which would
  // otherwise be hidden; the pupil sits 2 pixels lower, so the eyes look down.
  for (int s : {-1, 1}) {
    cairo_arc(cr, cx + s * w * 0.11, cy, w * 0.05, 0, 2 * M_PI);
    set(cr, {1, 1, 1});
    cairo_fill(cr);
    cairo_arc(cr, cx + s * w * 0.11, cy + 2, w * 0.03, 0, 2 * M_PI);
    set(cr, hex(0x201010));
    cairo_fill(cr);
    // brows sloping down to the sides
    cairo_move_to(cr, cx + s * w * 0.05, cy - w * 0.1);
    // In a picture 200 wide the brow runs from 20 pixels above the eye line at its inner end to 14
    // at its outer end. Swapping the two heights would make the face look angry.
    cairo_line_to(cr, cx + s * w * 0.17, cy - w * 0.07);
    set(cr, hex(0x3a0a0a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  // In cairo's downward y, angles from pi to 2 pi pass over the top of the circle, so the mouth
  // curves down at its ends. The 0.5 radians taken off each end shorten it to less than a half
  // circle.
  cairo_arc(cr, cx, cy + w * 0.17, w * 0.08, M_PI + 0.5, 2 * M_PI - 0.5);
  set(cr, hex(0x3a0a0a));
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  // a tear
  cairo_move_to(cr, cx + w * 0.13, cy + w * 0.04);
  // The first curve runs from the tip at the lower edge of the right eye down to the bottom, the
  // second back up to the same tip, so the shape is closed for the fill.
  cairo_curve_to(cr, cx + w * 0.1, cy + w * 0.1, cx + w * 0.12, cy + w * 0.14, cx + w * 0.14, cy + w * 0.14);
  cairo_curve_to(cr, cx + w * 0.17, cy + w * 0.13, cx + w * 0.16, cy + w * 0.09, cx + w * 0.13, cy + w * 0.04);
  set(cr, hex(0x7ac8ff));
  cairo_fill(cr);
}

// Frame k of 5 of the rainbow behind "Level Completed!": the arcs grow from
// the left until the fifth frame shows the whole bow.
void rainbow(cairo_t* cr, double w, double h, int k) {
  const Rgb bands[6] = {hex(0xff5a5a), hex(0xffa040), hex(0xffe060), hex(0x70d060), hex(0x50a8ff), hex(0xa070e0)};
  // Frame k covers k fifths of a half circle: 36 degrees for k = 1 and 180 for k = 5. The centre
  // is 10 pixels above the lower edge because the round caps reach 9 pixels beyond the ends of the
  // full bow.
  const double cx = w / 2, cy = h - 10, sweep = M_PI * k / 5.0;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int b = 0; b < 6; ++b) {
    // The step of 18 equals the line width, so neighbouring bands touch without a gap. In a
    // picture 560 wide the radii go from 260 down to 170.
    const double r = w / 2 - 20 - b * 18;
    cairo_arc(cr, cx, cy, r, M_PI, M_PI + sweep);
    set(cr, bands[b], 0.85);
    cairo_set_line_width(cr, 18);
    cairo_stroke(cr);
  }
}

std::string num(int n) { return std::to_string(n); }

// ---------------------------------------------------------------- layouts

std::string bonus_time_effect() {
  // At frame 0 the glow has no opacity and the words have no size, and at frame 90 both are
  // transparent, so the banner starts and ends unseen. The words pop up to 1.15, rest at 1 until
  // frame 72 and then grow while they fade. The glow's turn of 60 degrees is two of its twelve ray
  // spacings.
  return "allotment-layout 1\n"
         "# The bonus banner of a level won with moves left: played once, 0-90.\n"
         "timeline frames=90\n"
         "animation name=show from=0 to=90\n"
         "node type=node name=BonusTimeEffect size=800,1280\n"
         "  node type=sprite name=bonus_glow pos=400,700 picture=imgs/bonus_glow.png opacity=0\n"
         "    key prop=opacity frame=0 value=0 ease=out\n"
         "    key prop=opacity frame=15 value=230\n"
         "    key prop=opacity frame=70 value=230 ease=in\n"
         "    key prop=opacity frame=90 value=0\n"
         "    key prop=rotation frame=0 value=0\n"
         "    key prop=rotation frame=90 value=60\n"
         "  end\n"
         "  node type=sprite name=bonus_txt pos=400,700 picture=imgs/txt_bonusTime.png\n"
         "    key prop=scale frame=0 value=0 ease=out\n"
         "    key prop=scale frame=12 value=1.15 ease=inout\n"
         "    key prop=scale frame=20 value=1\n"
         "    key prop=scale frame=72 value=1 ease=in\n"
         "    key prop=scale frame=90 value=1.3\n"
         "    key prop=opacity frame=0 value=255\n"
         "    key prop=opacity frame=72 value=255 ease=in\n"
         "    key prop=opacity frame=90 value=0\n"
         "  end\n"
         "end\n";
}

// The opening of a dialog board: from 0.8 with a small overshoot (0-20);
// with `closing`, it shrinks away and fades from 20 to 37.
std::string board_opening(const char* indent, bool closing = false) {
  // The returned lines are keys of the node whose line was written last, so callers append them
  // right after it and before its first child. The indent should be one level deeper than that
  // node.
  std::string i = indent;
  std::string s = i + "key prop=scale frame=0 value=0.8 ease=out\n" + i +
                  "key prop=scale frame=12 value=1.05 ease=inout\n" + i + "key prop=scale frame=20 value=1" +
                  (closing ? " ease=in" : "") + "\n" + i + "key prop=opacity frame=0 value=0 ease=out\n" + i +
                  "key prop=opacity frame=8 value=255\n";
  // Scale starts to shrink at frame 20, but opacity is held at 255 until frame 28, so the board is
  // already smaller when it begins to fade. The key at frame 20 gets its ease only in this case,
  // since otherwise no further scale key follows it.
  if (closing)
    s += i + "key prop=scale frame=37 value=0.2\n" + i + "key prop=opacity frame=28 value=255 ease=in\n" + i +
         "key prop=opacity frame=37 value=0\n";
  return s;
}

std::string end_success_layer() {
  std::string s =
      "allotment-layout 1\n"
      "# The win dialog: stars, level, score, next (btn) and close (Button_3).\n"
      "timeline frames=20\n"
      "animation name=open from=0 to=20\n"
      "node type=node name=EndSuccessLayer size=800,1280\n"
      "  node type=image name=end_bg pos=400,640 picture=imgs/end_panel.png\n";
  // The keys belong to end_bg, which is still open here. Its children follow in the next string
  // and so move and fade with the board.
  s += board_opening("    ");
  // Places are relative to the board picture of 640 by 760, so x = 320 is its middle. The outer
  // star slots stand 145 to either side of it and 30 lower than the middle one. txt_level and
  // txt_score name no picture; they only reserve a place and a size.
  s += "    node type=sprite name=end_title pos=320,690 picture=imgs/end_title_win.png\n"
       "    end\n"
       "    node type=sprite name=star1 pos=175,535 picture=imgs/end_starSlot.png\n"
       "    end\n"
       "    node type=sprite name=star2 pos=320,565 picture=imgs/end_starSlot.png\n"
       "    end\n"
       "    node type=sprite name=star3 pos=465,535 picture=imgs/end_starSlot.png\n"
       "    end\n"
       "    node type=sprite name=level_caption pos=320,440 picture=imgs/end_caption_level.png\n"
       "    end\n"
       "    node type=image name=level_pill pos=320,385 picture=imgs/end_pill.png\n"
       "    end\n"
       "    node type=node name=txt_level pos=320,385 anchor=0.5,0.5 size=460,70\n"
       "    end\n"
       "    node type=sprite name=score_caption pos=320,315 picture=imgs/end_caption_score.png\n"
       "    end\n"
       "    node type=node name=txt_score pos=320,265 anchor=0.5,0.5 size=460,36\n"
       "    end\n"
       "    node type=button name=btn pos=320,130 normal=imgs/end_next.png pressed=imgs/end_next.png\n"
       "    end\n"
       "    node type=button name=Button_3 pos=600,690 normal=btnCom_close.png\n"
       "    end\n"
       "  end\n"
       "end\n";
  return s;
}

std::string end_fail_layer() {
  std::string s =
      "allotment-layout 1\n"
      "# The fail dialog: opens 0-20; 30-52 the sad tomato sighs.\n"
      "timeline frames=52\n"
      "animation name=open from=0 to=20\n"
      "animation name=sigh from=30 to=52\n"
      "node type=node name=EndFailLayer size=800,1280\n"
      "  node type=image name=fail_bg pos=400,640 picture=imgs/end_panel.png\n";
  s += board_opening("    ");
  // The sigh starts and ends with rotation 0 and scale 1, the resting pose, so playing it again or
  // stopping after it causes no jump. Its keys begin at 30, clear of the opening that ends at 20.
  s += "    node type=sprite name=end_title pos=320,690 picture=imgs/end_title_fail.png\n"
       "    end\n"
       "    node type=node name=txt_level pos=320,560 anchor=0.5,0.5 size=460,90\n"
       "    end\n"
       "    node type=sprite name=fail_face pos=320,370 picture=HelpLayer/help_loser.png\n"
       "      key prop=rotation frame=30 value=0 ease=inout\n"
       "      key prop=rotation frame=38 value=-8 ease=inout\n"
       "      key prop=rotation frame=46 value=8 ease=inout\n"
       "      key prop=rotation frame=52 value=0\n"
       "      key prop=scale frame=30 value=1 ease=inout\n"
       "      key prop=scale frame=41 value=0.94,1.06 ease=inout\n"
       "      key prop=scale frame=52 value=1\n"
       "    end\n"
       "    node type=button name=btn pos=320,130 normal=imgs/end_retry.png pressed=imgs/end_retry.png\n"
       "    end\n"
       "    node type=button name=Button_3 pos=600,690 normal=btnCom_close.png\n"
       "    end\n"
       "  end\n"
       "end\n";
  return s;
}

std::string buy_life_layer() {
  std::string s =
      "allotment-layout 1\n"
      "# The lives dialog: three offers for gold; opens 0-20, closes 20-37.\n"
      "timeline frames=37\n"
      "animation name=open from=0 to=20\n"
      "animation name=close from=20 to=37\n"
      "node type=node name=BuyLifeLayer size=800,1280\n"
      "  node type=image name=life_bg pos=400,660 picture=imgs/life_panel.png\n";
  // Passing true adds the closing keys up to frame 37, which the timeline length and the "close"
  // animation above have to match.
  s += board_opening("    ", true);
  s += "    node type=sprite name=life_title pos=320,790 picture=imgs/life_title.png\n"
       "    end\n"
       "    node type=button name=Button_3 pos=600,790 normal=btnCom_close.png\n"
       "    end\n";
  const char* words[3] = {"imgs/life_txt1.png", "imgs/life_txt2.png", "imgs/life_txt3.png"};
  // Rows are 190 apart and an offer plate is 160 high, which leaves 30 between them.
  const int ys[3] = {620, 430, 240};
  for (int i = 0; i < 3; ++i) {
    const std::string n = num(i + 1), y = num(ys[i]);
    const bool third = i == 2;
    const std::string in = third ? "      " : "    ";
    // The third offer is wrapped in box_main, which is as large as the board and placed at 0,0,
    // and its lines are indented one level more. The matching "end" after the button closes it;
    // the two must stay paired.
    if (third) s += "    node type=node name=box_main pos=0,0 size=640,860\n";
    s += in + "node type=image name=life_offer" + n + " pos=320," + y + " picture=imgs/life_offer.png\n" + in + "end\n";
    s += in + "node type=sprite name=liveImg" + n + " pos=120," + y + " picture=liveImg_" + n + ".png\n" + in + "end\n";
    s += in + "node type=sprite name=" + (third ? "liveTxt3" : "liveTxt" + n) + " pos=280," + y +
         " picture=" + words[i] + "\n" + in + "end\n";
    // Each button has its own priced picture, but all three share one grey picture for the
    // disabled state.
    s += in + "node type=button name=buyBtn" + n + " pos=495," + y + " normal=imgs/btn_lifeBuy" + n +
         ".png pressed=imgs/btn_lifeBuy" + n + ".png disabled=imgs/btn_lifeBuyGrey.png\n" + in + "end\n";
    if (third) s += "    end\n";
  }
  s += "  end\nend\n";
  return s;
}

}  // namespace

// The size given to each add call is repeated in the lambda, where the drawing code centres and
// scales by it. Change both together, or the drawing no longer fits its picture. The file names
// must agree with those in the layouts above.
void make_level_end(Pictures& p) {
  p.add("imgs/txt_bonusTime.png", "", 560, 150,
        [](cairo_t* cr) { big_words(cr, 560, 150, "Bonus Time!", 96, kGoldTop, kGoldBottom, kWoodDark); });
  p.add("imgs/bonus_glow.png", "", 520, 520, [](cairo_t* cr) {
    glow(cr, 260, 260, 250, hex(0xfff2a0), 0.7);
    // Twelve rays 30 degrees apart, each 0.18 radians or about 10 degrees wide, so the gaps are
    // twice as wide as the rays. At radius 250 a ray is about 45 pixels across.
    for (int i = 0; i < 12; ++i) {
      const double a = i * M_PI / 6;
      cairo_move_to(cr, 260, 260);
      cairo_line_to(cr, 260 + 250 * std::cos(a - 0.09), 260 + 250 * std::sin(a - 0.09));
      cairo_line_to(cr, 260 + 250 * std::cos(a + 0.09), 260 + 250 * std::sin(a + 0.09));
      cairo_close_path(cr);
      set(cr, hex(0xffe27a), 0.35);
      cairo_fill(cr);
    }
  });
  for (int k = 1; k <= 5; ++k)
    p.add("win/caihong0" + num(k) + ".png", "", 560, 290, [k](cairo_t* cr) { rainbow(cr, 560, 290, k); });
  p.add("HelpLayer/help_loser.png", "", 200, 220, [](cairo_t* cr) { sad_tomato(cr, 200, 220); });
  p.add("imgs/outLabel_txt.png", "", 560, 90,
        [](cairo_t* cr) { big_words(cr, 560, 90, "Out of moves!", 64, hex(0xffd0a0), hex(0xff7040), hex(0x5a1a00)); });
  p.add("imgs/outLabel_word.png", "", 640, 50, [](cairo_t* cr) {
    text_centered(cr, "Get more moves and finish the level", 320, 25, 28, kCream, kWoodDark, 4);
  });
  // 200 wide: at the dialog's places (centre -/+ 200, scale 0.9) both fit a tall phone's width.
  p.add("imgs/btn_outMove1.png", "", 200, 130, [](cairo_t* cr) { price_button(cr, 200, 130, "+5 moves", 40); });
  // Words and price are painted into the picture, so editing them here changes only what the
  // player sees.
  p.add("imgs/btn_outMove2.png", "", 200, 130, [](cairo_t* cr) { price_button(cr, 200, 130, "+15 moves", 80); });
  p.add("btnCom_close.png", "imgs", 90, 90, [](cairo_t* cr) { round_close(cr, 90); });
  p.add("imgs/txt_endFail.png", "", 460, 90,
        [](cairo_t* cr) { big_words(cr, 460, 90, "Level failed", 62, hex(0xffd0a0), hex(0xff6a3a), hex(0x5a1a00)); });

  // The dialog boards.
  p.add("imgs/end_panel.png", "", 640, 760, [](cairo_t* cr) { wooden_board(cr, 640, 760); });
  p.add("imgs/end_title_win.png", "", 400, 90, [](cairo_t* cr) { title_plate(cr, 400, 90, "Well done!"); });
  p.add("imgs/end_title_fail.png", "", 400, 90, [](cairo_t* cr) { title_plate(cr, 400, 90, "Oh no!"); });
  p.add("imgs/end_starSlot.png", "", 120, 120, [](cairo_t* cr) {
    star_path(cr, 60, 62, 54, 25, 5, 0);
    set(cr, kWoodDark, 0.25);
    // The path is kept so that the outline below follows the same star.
    cairo_fill_preserve(cr);
    set(cr, darker(kCreamShade, 0.3));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  });
  p.add("imgs/end_caption_level.png", "", 200, 44,
        [](cairo_t* cr) { text_centered(cr, "Level", 100, 22, 30, kBrownText, kCream, 0); });
  p.add("imgs/end_caption_score.png", "", 200, 44,
        [](cairo_t* cr) { text_centered(cr, "Score", 100, 22, 30, kBrownText, kCream, 0); });
  p.add("imgs/end_pill.png", "", 200, 76,
        [](cairo_t* cr) { panel(cr, 4, 4, 192, 68, 32, hex(0x6ac0ff), hex(0x2a78d8), hex(0x0a2a60)); });
  p.add("imgs/end_next.png", "", 280, 104, [](cairo_t* cr) { green_button(cr, 280, 104, "Next"); });
  p.add("imgs/end_retry.png", "", 280, 104, [](cairo_t* cr) { green_button(cr, 280, 104, "Retry"); });

  // The lives dialog.
  p.add("imgs/life_panel.png", "", 640, 860, [](cairo_t* cr) { wooden_board(cr, 640, 860); });
  p.add("imgs/life_title.png", "", 400, 90, [](cairo_t* cr) { title_plate(cr, 400, 90, "More lives"); });
  p.add("imgs/life_offer.png", "", 560, 160, [](cairo_t* cr) {
    rounded_rect(cr, 4, 4, 552, 152, 26);
    set(cr, {1, 1, 1}, 0.55);
    cairo_fill_preserve(cr);
    set(cr, darker(kCreamShade, 0.25));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  });
  p.add("liveImg_1.png", "imgs", 130, 120, [](cairo_t* cr) {
    heart(cr, 65, 62, 52);
    text_centered(cr, "Full", 65, 56, 28, {1, 1, 1}, hex(0x8a0a1a), 5);
  });
  p.add("liveImg_2.png", "imgs", 130, 120, [](cairo_t* cr) {
    heart(cr, 65, 62, 48);
    // The sign is not ASCII, so this file has to stay in UTF-8, the encoding cairo expects for
    // text.
    text_centered(cr, "∞", 65, 56, 50, {1, 1, 1}, hex(0x8a0a1a), 6);
  });
  p.add("liveImg_3.png", "imgs", 130, 120, [](cairo_t* cr) {
    heart(cr, 65, 62, 48);
    text_centered(cr, "10", 65, 58, 42, {1, 1, 1}, hex(0x8a0a1a), 6);
  });
  // The lambda below refers to this local array and holds only i by value, so it is valid only
  // while this function runs. The prices further down are used in the same way.
  const char* offers[3] = {"Full lives", "2 hours free", "10 lives max"};
  for (int i = 0; i < 3; ++i)
    p.add("imgs/life_txt" + num(i + 1) + ".png", "", 200, 80,
          [&offers, i](cairo_t* cr) { text_centered(cr, offers[i], 100, 40, 26, kBrownText, kCream, 0); });
  const int prices[3] = {200, 500, 1000};
  for (int i = 0; i < 3; ++i)
    p.add("imgs/btn_lifeBuy" + num(i + 1) + ".png", "", 180, 96, [&prices, i](cairo_t* cr) {
      // Measures are fixed for the picture of 180 by 96: the coin stays at the left and the price
      // is centred in the space to its right, so "200" and "1000" share one middle.
      panel(cr, 4, 4, 172, 88, 30, kGreenTop, kGreenBottom, kGreenRim);
      coin(cr, 36, 48, 17);
      text_centered(cr, num(prices[i]), 110, 47, 32, {1, 1, 1}, kGreenRim, 6);
    });
  // The same panel size and corner radius as the green ones, so a button keeps its shape when it
  // is disabled.
  p.add("imgs/btn_lifeBuyGrey.png", "", 180, 96,
        [](cairo_t* cr) { panel(cr, 4, 4, 172, 88, 30, hex(0xc0c0c0), hex(0x8a8a8a), hex(0x4a4a4a)); });
}

bool write_level_end_layouts(const std::string& root) {
  bool ok = write_file(root + "/csb/BonusTimeEffect.csb", bonus_time_effect());
  // The call comes before && ok, so all four files are attempted even after a failure, and the
  // result is true only if each one succeeded.
  ok = write_file(root + "/csb/EndSuccessLayer.csb", end_success_layer()) && ok;
  ok = write_file(root + "/csb/EndFailLayer.csb", end_fail_layer()) && ok;
  ok = write_file(root + "/csb/BuyLifeLayer.csb", buy_life_layer()) && ok;
  return ok;
}

}  // namespace gen
