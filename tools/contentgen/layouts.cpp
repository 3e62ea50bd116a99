// Layouts of the play screen's heads-up panels (docs/layout-format.md) and
// the particle emitters the board plays (docs/particle-format.md).
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

// The score ring runs counter-clockwise from the top; a star sits where the
// ring's fill stands when that star is earned (42 %, 62.5 %, 80.5 %).
std::string ring_point(double percent, double radius, double cx, double cy) {
  // The angle grows from the top towards the left, because x subtracts the sine and y, counted
  // upwards, adds the cosine. A star at 42 % stands at 151.2 degrees; with radius 72 around 0,135
  // that is -34.7,71.9, written as "-35,72".
  double a = percent / 100 * 2 * M_PI;
  char buf[64];
  // lround takes the nearest whole unit on both sides of zero, where a bare cast would turn -34.7
  // into -34.
  std::snprintf(buf, sizeof buf, "%d,%d", static_cast<int>(std::lround(cx - radius * std::sin(a))),
                static_cast<int>(std::lround(cy + radius * std::cos(a))));
  return buf;
}

// The root node opened in the first string is closed only by the last "end" of the last string, so
// whatever is appended in between becomes its child. The glow's opacity is 90 at frame 0 and again
// at frame 150, which keeps the loop from jumping.
std::string left_top() {
  std::string s =
      "allotment-layout 1\n"
      "# Left top panel of the play screen: level number, score ring with its\n"
      "# three stars, gold with its add button. The timeline (0-150, looped by\n"
      "# the play screen) lets the ring's glow breathe.\n"
      "timeline frames=150\n"
      "animation name=idle from=0 to=150\n"
      "node type=node name=KG_left_top size=250,290\n"
      "  node type=sprite name=left_bg pos=0,140 picture=kg_panel_left.png\n"
      "  end\n"
      "  node type=image name=level_bg pos=0,255 picture=kg_level_bg.png\n"
      "  end\n"
      "  node type=sprite name=ring_glow pos=0,135 picture=kg_ring_glow.png opacity=90\n"
      "    key prop=opacity frame=0 value=90 ease=inout\n"
      "    key prop=opacity frame=75 value=200 ease=inout\n"
      "    key prop=opacity frame=150 value=90\n"
      "  end\n"
      "  node type=sprite name=move_bg pos=0,135 picture=kg_ring_bg.png\n"
      "  end\n"
      "  node type=sprite name=move_bg2 pos=0,135 picture=kg_ring.png\n"
      "  end\n";
  const double pct[3] = {42, 62.5, 80.5};
  for (int i = 0; i < 3; ++i) {
    // Radius 72 and centre 0,135 have to follow the ring sprites above, which share that position.
    // The stars land at -35,72, 51,84 and 68,159, and only the middle one is turned.
    s += "  node type=sprite name=star" + std::to_string(i + 1) + " tag=1 pos=" + ring_point(pct[i], 72, 0, 135) +
         " scale=0.5 picture=imgs/star_0.png" + (i == 1 ? " rotation=20" : "") + "\n  end\n";
  }
  s += "  node type=image name=gold_bg pos=0,14 picture=kg_gold_bg.png\n"
       "    node type=sprite name=gold_icon pos=26,28 picture=kg_gold_icon.png\n"
       "    end\n"
       "    node type=button name=gold_addBtn pos=178,28 normal=addBtn.png pressed=addBtn.png "
       "disabled=addBtn_max.png\n"
       "    end\n"
       "  end\n"
       "end\n";
  return s;
}

std::string right_top() {
  return "allotment-layout 1\n"
         "# Right top panel of the play screen: the score (its label sits 92\n"
         "# points below the top of score_bg) above the level's targets.\n"
         "node type=node name=KG_right_top size=290,260\n"
         "  node type=image name=score_bg pos=-10,0 anchor=0.5,0 picture=kg_panel_right.png\n"
         "  end\n"
         "end\n";
}

// ---------------------------------------------------------------- particles
struct Emitter {
  // Also the file name that write_particles builds, so it must be unique within the table.
  const char* name;
  // "radius" selects the orbit keys in emitter_plist; any other text gets speed and gravity.
  const char* mode;
  // Sized to the emission: a timed burst needs rate times duration, as in 200 * 0.15 = 30, and an
  // endless row needs rate times the longest life, as in 8 * (1.6 + 0.4) = 16.
  int max;
  // A duration of -1 marks the rows that run for ever. Angles are in degrees, 90 being up and 270
  // down, so a variance of 180 covers the full circle.
  double duration, rate, life, life_var, angle, angle_var, speed, speed_var;
  // gx and gy are written for gravity rows only, px and py in both modes. The petals use 6 and 260
  // to start along a tall, narrow strip.
  double gx, gy, px, py;
  double start_size, start_size_var, end_size;
  // Red, green, blue and alpha, 0 to 1, at the start and the end of a particle's life. Each row
  // ends with alpha 0, so particles fade out instead of vanishing at once.
  double c0[4], c1[4];
  const char* blend;
  const char* texture;
  // These come last and have defaults so that gravity rows can leave them out. Rows are filled by
  // position, so a field inserted further up shifts the values of every row.
  double start_radius = 0, end_radius = -1, spin = 0;
};

// %g keeps six significant digits and drops trailing zeros: 0.15 stays "0.15" and 6.0 becomes "6".
std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// The helpers below append straight to s, so the order of the calls is the order of the keys in
// the file. Strings go in unescaped, so those in the table must not contain & or <.
std::string emitter_plist(const Emitter& e) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  auto str = [&](const char* k, const std::string& v) {
    s += std::string("  <key>") + k + "</key><string>" + v + "</string>\n";
  };
  auto real = [&](const char* k, double v) { s += std::string("  <key>") + k + "</key><real>" + num(v) + "</real>\n"; };
  auto arr = [&](const char* k, std::initializer_list<double> v) {
    s += std::string("  <key>") + k + "</key><array>";
    for (double x : v) s += "<real>" + num(x) + "</real>";
    s += "</array>\n";
  };
  str("mode", e.mode);
  s += "  <key>maxParticles</key><integer>" + std::to_string(e.max) + "</integer>\n";
  real("duration", e.duration);
  real("emissionRate", e.rate);
  real("life", e.life);
  real("lifeVariance", e.life_var);
  real("angle", e.angle);
  real("angleVariance", e.angle_var);
  arr("positionVariance", {e.px, e.py});
  real("startSize", e.start_size);
  real("startSizeVariance", e.start_size_var);
  real("endSize", e.end_size);
  real("startSpinVariance", 180);
  real("endSpinVariance", 180);
  arr("startColour", {e.c0[0], e.c0[1], e.c0[2], e.c0[3]});
  arr("endColour", {e.c1[0], e.c1[1], e.c1[2], e.c1[3]});
  // Converting to std::string compares the text; == on two char pointers would compare addresses.
  // The orbit variances are derived here, not kept in the table: a start radius of 40 gives 8, a
  // spin of 180 gives 54.
  if (std::string(e.mode) == "radius") {
    real("startRadius", e.start_radius);
    real("startRadiusVariance", e.start_radius * 0.2);
    real("endRadius", e.end_radius);
    real("spinPerSecond", e.spin);
    real("spinPerSecondVariance", e.spin * 0.3);
  } else {
    real("speed", e.speed);
    real("speedVariance", e.speed_var);
    arr("gravity", {e.gx, e.gy});
  }
  str("positionType", "free");
  str("blend", e.blend);
  str("texture", e.texture);
  s += "</dict>\n</plist>\n";
  return s;
}

// One emitter a row: kept as a table by hand.
// clang-format off
const Emitter kEmitters[] = {
    // growth of a vegetable: a short puff of sparkles behind it
    {"bianshen", "gravity", 30, 0.15, 200, 0.5, 0.15, 90, 180, 120, 40, 0, -150, 10, 10, 18, 6, 4,
     {1, 0.95, 0.6, 1}, {1, 0.8, 0.3, 0}, "additive", "particle/star.png"},
    // a fifth-grade vegetable: stars rising behind it, for ever
    {"shangshengxingxing", "gravity", 16, -1, 8, 1.6, 0.4, 90, 25, 40, 15, 0, 10, 26, 8, 14, 5, 4,
     {1, 1, 0.8, 0.9}, {1, 0.85, 0.4, 0}, "additive", "particle/star.png"},
    // the mark on a prop's target: small sparkles circling it
    {"xiaochuxingxing2", "radius", 24, 1.2, 20, 0.8, 0.2, 90, 180, 0, 0, 0, 0, 0, 0, 12, 4, 3,
     {1, 1, 0.7, 1}, {1, 0.9, 0.4, 0}, "additive", "particle/star.png", 40, 46, 180},
    // a target reached its icon: a ring of energy bursting out
    {"shoujinengliang", "gravity", 36, 0.1, 360, 0.5, 0.1, 90, 180, 160, 30, 0, 0, 4, 4, 16, 5, 2,
     {0.7, 1, 0.6, 1}, {1, 1, 0.5, 0}, "additive", "particle/dot.png"},
    // petals blowing across the level map from its left edge, for ever
    {"cuitianhuaduo", "gravity", 30, -1, 3, 6.0, 1.5, -8, 20, 80, 30, 6, -8, 6, 260, 20, 6, 14,
     {1, 0.6, 0.8, 1}, {1, 0.9, 0.95, 0}, "normal", "particle/petal.png"},
    // a firework for the end screens
    {"end_lihua", "gravity", 80, 0.4, 200, 1.4, 0.3, 90, 180, 300, 80, 0, -200, 10, 10, 14, 5, 3,
     {1, 0.85, 0.3, 1}, {1, 0.3, 0.5, 0}, "additive", "particle/star.png"},
    {"explosion_1", "gravity", 50, 0.12, 400, 0.6, 0.2, 90, 180, 280, 80, 0, 0, 6, 6, 30, 10, 6,
     {1, 0.8, 0.3, 1}, {1, 0.2, 0, 0}, "additive", "particle/dot.png"},
    {"sahua_blue", "gravity", 40, 0.5, 80, 2.0, 0.5, 270, 20, 80, 40, 0, -60, 300, 10, 16, 4, 16,
     {0.3, 0.6, 1, 1}, {0.5, 0.8, 1, 0}, "normal", "particle/confetti.png"},
    {"sahua_green", "gravity", 40, 0.5, 80, 2.0, 0.5, 270, 20, 80, 40, 0, -60, 300, 10, 16, 4, 16,
     {0.3, 0.9, 0.4, 1}, {0.6, 1, 0.6, 0}, "normal", "particle/confetti.png"},
    {"sahua_pink", "gravity", 40, 0.5, 80, 2.0, 0.5, 270, 20, 80, 40, 0, -60, 300, 10, 16, 4, 16,
     {1, 0.45, 0.7, 1}, {1, 0.7, 0.85, 0}, "normal", "particle/confetti.png"},
    {"sahua_yellow", "gravity", 40, 0.5, 80, 2.0, 0.5, 270, 20, 80, 40, 0, -60, 300, 10, 16, 4, 16,
     {1, 0.85, 0.2, 1}, {1, 0.95, 0.5, 0}, "normal", "particle/confetti.png"},
};
// clang-format on

}  // namespace

bool write_layouts(const std::string& root) {
  // && stops at the first failure, so the files after it are not written.
  return write_file(root + "/csb/KG_left_top.csb", left_top()) &&
         write_file(root + "/csb/KG_right_top.csb", right_top()) && write_economy_layouts(root);
}

bool write_particles(const std::string& root) {
  bool ok = true;
  // write_file stands to the left of &&, so a failed row does not keep the later ones from being
  // written, while ok stays false once one has failed.
  for (const Emitter& e : kEmitters) ok = write_file(root + "/particle/" + e.name + ".plist", emitter_plist(e)) && ok;
  return ok;
}

}  // namespace gen
