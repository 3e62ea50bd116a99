// The level start dialog: its wooden board, the prop slots (pad, frame,
// selected frame, locks with their unlock level), the close and play
// buttons, and its layout "csb/StartLayer.csb" (docs/layout-format.md) with
// every node the dialog looks up and a 40-frame timeline.
#include <cmath>
#include <string>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

// These repeat as literals in start_layout, where start_bg has size=560,820, so a change here
// needs the same change there. The x positions and heights inside board are mostly plain numbers
// too and do not follow.
constexpr int kBoardW = 560, kBoardH = 820;
const Rgb kWoodLight = hex(0xba8553), kWoodMid = hex(0xa06e3f), kWoodDark = hex(0x533519);
const Rgb kCream = hex(0xfff3d6), kCreamDeep = hex(0xf3ddb0);

std::string num(int n) { return std::to_string(n); }

// Light grain lines across a wooden area.
void grain(cairo_t* cr, double x, double y, double w, double h, uint64_t seed) {
  // The generator is seeded by the caller, so the same seed gives the same grain each time the
  // board is drawn.
  Random rnd(seed);
  // A cairo clip can only be narrowed, so the save and restore around it are what give the caller
  // its full drawing area back.
  cairo_save(cr);
  rounded_rect(cr, x, y, w, h, 40);
  cairo_clip(cr);
  for (int i = 0; i < 26; ++i) {
    double gy = y + rnd.range(0, h), amp = rnd.range(2, 6);
    cairo_move_to(cr, x, gy);
    // The divisor is drawn anew for each point, so the line wobbles unevenly instead of following
    // one sine: at gx 300 the argument lies between 3.3 and 7.5. Each point uses up a random
    // number, so another step than 20 also moves the lines that follow.
    for (double gx = x; gx <= x + w; gx += 20) cairo_line_to(cr, gx, gy + amp * std::sin(gx / rnd.range(40, 90)));
    set(cr, kWoodDark, 0.12);
    cairo_set_line_width(cr, rnd.range(1, 2.5));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// The dialog's board: a wooden frame, a cream inner panel and the blue
// "LEVEL" pill at the top (the number is a label beside the word).
void board(cairo_t* cr) {
  // The shadow is the frame's own shape set 8 lower. It ends at 14 + 800 = 814, still inside the
  // 820 high picture.
  rounded_rect(cr, 6, 14, kBoardW - 12, kBoardH - 20, 48);
  set(cr, {0, 0, 0}, 0.3);
  cairo_fill(cr);
  rounded_rect(cr, 6, 6, kBoardW - 12, kBoardH - 20, 48);
  fill_vgrad(cr, 6, kBoardH, kWoodLight, kWoodMid, true);
  set(cr, kWoodDark);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  // The grain goes over the finished frame but before the cream panel, which then covers the
  // middle and leaves the lines showing on the wood around it.
  grain(cr, 6, 6, kBoardW - 12, kBoardH - 20, 7);
  // the cream inner panel below the title
  rounded_rect(cr, 34, 120, kBoardW - 68, 560, 30);
  fill_vgrad(cr, 120, 680, kCream, kCreamDeep, true);
  set(cr, darker(kWoodMid, 0.3));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // the blue level pill
  panel(cr, 100, 28, 360, 84, 42, hex(0x6ab8ff), hex(0x2a70c0), hex(0x0a3a70));
  text_centered(cr, "LEVEL", 200, 69, 34, {1, 1, 1}, hex(0x0a3a70), 6);
  // a groove where the boosters and props sit
  for (int row = 0; row < 2; ++row) {
    // The rows are centred at 380 + 63 = 443 and 544 + 63 = 607 from the top. kSlots gives the
    // same heights from the bottom, 820 - 443 = 377 and 820 - 607 = 213, so the grooves and the
    // slots must be moved together.
    double y = row == 0 ? 380 : 544;
    rounded_rect(cr, 58, y, kBoardW - 116, 126, 36);
    set(cr, darker(kCreamDeep, 0.08), 0.9);
    cairo_fill(cr);
  }
}

// The pad sits at the centre of a 124 picture and the frame at the centre of a 140 one, so both
// line up when placed at one position.
void slot_pad(cairo_t* cr) {
  cairo_arc(cr, 62, 64, 56, 0, 2 * M_PI);
  set(cr, {0, 0, 0}, 0.18);
  cairo_fill(cr);
  cairo_arc(cr, 62, 62, 56, 0, 2 * M_PI);
  fill_vgrad(cr, 6, 118, hex(0xfffaf0), hex(0xf0d8a6), true);
  set(cr, kWoodMid);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// The frame around a slot; when selected it glows green and carries a tick.
void slot_frame(cairo_t* cr, bool on) {
  // The glow comes first so that the ring is drawn on top of it. The widest ring reaches 60 + 5 =
  // 65 from the centre, within the 70 available.
  if (on) glow(cr, 70, 70, 70, hex(0xb8ff80), 0.9);
  cairo_arc(cr, 70, 70, 60, 0, 2 * M_PI);
  set(cr, on ? hex(0x3aa028) : kWoodDark);
  cairo_set_line_width(cr, on ? 10 : 6);
  cairo_stroke(cr);
  // Stroking cleared the path, so the circle is built again. The thinner light stroke leaves a
  // dark edge on both sides, 3 wide when selected and 2 when not.
  cairo_arc(cr, 70, 70, 60, 0, 2 * M_PI);
  set(cr, on ? hex(0xc8ff8a) : kWoodLight);
  cairo_set_line_width(cr, on ? 4 : 2);
  cairo_stroke(cr);
  if (!on) return;
  cairo_arc(cr, 112, 28, 22, 0, 2 * M_PI);
  fill_vgrad(cr, 6, 50, hex(0x8ae05a), hex(0x2f8a20), true);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_move_to(cr, 101, 28);
  cairo_line_to(cr, 109, 37);
  cairo_line_to(cr, 124, 19);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// A locked slot: a grey pad with a padlock and the level that opens it.
void slot_lock(cairo_t* cr, int level) {
  cairo_arc(cr, 62, 62, 56, 0, 2 * M_PI);
  fill_vgrad(cr, 6, 118, hex(0xb8b0a4), hex(0x8a8276), true);
  set(cr, hex(0x5a5248));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Angles grow clockwise on screen because y points down, so this half circle runs from the left
  // over the top to the right. The two legs end at y 54, below the body's top edge at 52, and the
  // body drawn afterwards hides their ends.
  cairo_arc(cr, 62, 44, 15, M_PI, 2 * M_PI);
  cairo_line_to(cr, 77, 54);
  cairo_move_to(cr, 47, 54);
  cairo_line_to(cr, 47, 44);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, 7);
  cairo_stroke(cr);
  rounded_rect(cr, 40, 52, 44, 30, 6);
  fill_vgrad(cr, 52, 82, hex(0xffe070), hex(0xc08a10), true);
  set(cr, hex(0x7a5200));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  text_centered(cr, "Lv." + num(level), 62, 98, 24, {1, 1, 1}, hex(0x3a342c), 4);
}

void close_button(cairo_t* cr) {
  cairo_arc(cr, 45, 48, 40, 0, 2 * M_PI);
  set(cr, {0, 0, 0}, 0.3);
  cairo_fill(cr);
  cairo_arc(cr, 45, 45, 40, 0, 2 * M_PI);
  fill_vgrad(cr, 5, 85, hex(0xff9a6a), hex(0xd0401a), true);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // With s = -1 the bar runs from 30,60 up to 60,30, and with s = 1 from 30,30 down to 60,60. Both
  // stay in one path so that they are stroked together.
  for (int s : {-1, 1}) {
    cairo_move_to(cr, 45 - 15, 45 - 15 * s);
    cairo_line_to(cr, 45 + 15, 45 + 15 * s);
  }
  set(cr, hex(0x7a1a00));
  cairo_set_line_width(cr, 13);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The path is kept for the second stroke: white 8 wide over dark 13 wide leaves a border of 2.5
  // on each side.
  cairo_stroke_preserve(cr);
  set(cr, {1, 1, 1});
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
}

// The shade darkens the two face colours and leaves outline and label alone, so the pressed
// picture keeps the same shape and text as the normal one.
void play_button(cairo_t* cr, double shade) {
  panel(cr, 4, 4, 272, 104, 44, darker(hex(0x8ae05a), shade), darker(hex(0x2f9a20), shade), hex(0x1a4a10));
  text_centered(cr, "Play", 140, 54, 50, {1, 1, 1}, hex(0x1a4a10), 8);
}

// ---------------------------------------------------------------- layout
struct SlotPlace {
  // The position is in board points counted from the bottom left. lockLevel is both the number
  // printed on the lock and part of its picture's name, so the two cannot drift apart.
  int x, y, lockLevel;
  const char* prop;
};
// Slots 1 and 2 (hammer, wand) below, the three boosters above them.
const SlotPlace kSlots[5] = {{205, 213, 9, "btn_hammer.png"},
                             {355, 213, 12, "btn_wand.png"},
                             {130, 377, 21, "btn_potions.png"},
                             {280, 377, 22, "btn_bomb.png"},
                             {430, 377, 23, "btn_cross.png"}};

// Writes the four nodes of slot n at one shared position. Only the lock node lacks visible=0, so a
// slot starts out showing just its lock until the dialog changes that.
std::string slot_nodes(int n, const SlotPlace& s) {
  // The leading space lets pos follow straight after the node's number, as in "bg1 pos=205,213".
  const std::string i = num(n), pos = " pos=" + num(s.x) + "," + num(s.y);
  return "    node type=sprite name=bg" + i + pos +
         " picture=start_slot_bg.png visible=0\n    end\n"
         "    node type=image name=img" +
         i + pos + " picture=" + s.prop +
         " visible=0 touch=1\n    end\n"
         "    node type=button name=Btn" +
         i + pos +
         " normal=start_slot_frame.png pressed=start_slot_frame_on.png visible=0\n    end\n"
         "    node type=sprite name=lockt" +
         i + pos + " picture=start_lock_" + num(s.lockLevel) + ".png\n    end\n";
}

// The first literal opens StartLayer and start_bg and leaves both open. The slots and buttons are
// then appended as children of the board, and the last literal closes the two nodes, so the order
// of the appends matters.
std::string start_layout() {
  std::string s =
      "allotment-layout 1\n"
      "# The level start dialog. Frames 0-20 open it (a scale from 0.8 with a\n"
      "# small overshoot); frames 30-31 light the glow behind the play button.\n"
      "timeline frames=40\n"
      "animation name=open from=0 to=20\n"
      "animation name=glow from=30 to=31\n"
      "node type=node name=StartLayer size=800,1280\n"
      "  node type=image name=start_bg pos=400,640 size=560,820 picture=start_board.png touch=1\n"
      "    key prop=scale frame=0 value=0.8 ease=out\n"
      "    key prop=scale frame=14 value=1.05 ease=inout\n"
      "    key prop=scale frame=20 value=1\n"
      "    key prop=opacity frame=0 value=0 ease=out\n"
      "    key prop=opacity frame=8 value=255\n"
      // "LEVEL" is drawn on the board's pill at x 200; the number sits right of it
      "    node type=node name=txt_level pos=100,714 size=460,70\n"
      "    end\n"
      "    node type=sprite name=star1 pos=160,600 picture=imgs/star_0.png\n"
      "    end\n"
      "    node type=sprite name=star2 pos=280,624 picture=imgs/star_0.png\n"
      "    end\n"
      "    node type=sprite name=star3 pos=400,600 picture=imgs/star_0.png\n"
      "    end\n"
      "    node type=text name=score_caption pos=280,548 text=\"Best score\" font=fonts/w9_BG.ttf fontsize=26 "
      "colour=83,53,25\n"
      "    end\n"
      "    node type=node name=txt_score pos=50,492 size=460,36\n"
      "    end\n"
      "    node type=text name=boosters_caption pos=280,458 text=\"Take into the level\" font=fonts/w9_BG.ttf "
      "fontsize=24 colour=83,53,25\n"
      "    end\n"
      "    node type=text name=props_caption pos=280,293 text=\"Buy for play\" font=fonts/w9_BG.ttf fontsize=24 "
      "colour=83,53,25\n"
      "    end\n";
  // Node names count from 1 and the array from 0, so Btn5 takes its data from kSlots[4].
  for (int n = 1; n <= 5; ++n) s += slot_nodes(n, kSlots[n - 1]);
  // start_shine sits at 140,56, the middle of the 280 by 112 button, with z=-1 to put it behind.
  // Its keys at frames 30 and 31 must stay in step with the "glow" animation declared at the top
  // of the text.
  s += "    node type=button name=btn pos=280,76 normal=start_play.png pressed=start_play_down.png\n"
       "      node type=sprite name=start_shine pos=140,56 z=-1 picture=start_shine.png visible=0\n"
       "        key prop=visible frame=30 value=0\n"
       "        key prop=visible frame=31 value=1\n"
       "      end\n"
       "    end\n"
       "    node type=button name=Button_3 pos=520,784 normal=start_close.png\n"
       "    end\n"
       "  end\n"
       "end\n";
  return s;
}

}  // namespace

// The file names given here are the ones start_layout and slot_nodes refer to, so rename them in
// both places.
void make_start_layer(Pictures& p) {
  const std::string dir = "imgs";
  p.add("start_board.png", dir, kBoardW, kBoardH, board);
  p.add("start_slot_bg.png", dir, 124, 124, slot_pad);
  p.add("start_slot_frame.png", dir, 140, 140, [](cairo_t* cr) { slot_frame(cr, false); });
  p.add("start_slot_frame_on.png", dir, 140, 140, [](cairo_t* cr) { slot_frame(cr, true); });
  for (const SlotPlace& s : kSlots) {
    const int level = s.lockLevel;
    p.add("start_lock_" + num(level) + ".png", dir, 124, 124, [level](cairo_t* cr) { slot_lock(cr, level); });
  }
  p.add("start_close.png", dir, 90, 92, close_button);
  p.add("start_play.png", dir, 280, 112, [](cairo_t* cr) { play_button(cr, 0); });
  p.add("start_play_down.png", dir, 280, 112, [](cairo_t* cr) { play_button(cr, 0.2); });
  p.add("start_shine.png", dir, 380, 170, [](cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 190, 85);
    // Squashing the height turns the round glow into an ellipse: 190 * 0.45 = 85.5, which is about
    // half of the 170 high picture.
    cairo_scale(cr, 1.0, 0.45);
    glow(cr, 0, 0, 190, hex(0xfff6a0), 0.95);
    cairo_restore(cr);
  });
}

// The root is joined with a slash here, and the result of write_file goes back to the caller.
bool write_start_layout(const std::string& root) { return write_file(root + "/csb/StartLayer.csb", start_layout()); }

}  // namespace gen
