// The six kinds of vegetable stay apart for every viewer: the generated
// pictures, measured with the generator's own colour code, keep
// every pair of kinds at least the least difference apart in full colour, in
// greyscale and under simulated deuteranopia, protanopia and tritanopia.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/contentgen/kind_contrast.h"

namespace {

using gen::Lab;
using gen::Linear;
using gen::View;

// Published CIEDE2000 test pairs (Sharma, Wu and Dalal, 2005).
struct DeltaCase {
  Lab x, y;
  double delta;
};
const DeltaCase kDeltaCases[] = {
    {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
    {{50, 0, 0}, {50, -1, 2}, 2.3669},
    {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
};

TEST(KindContrast, DifferenceMatchesPublishedPairs) {
  for (const DeltaCase& c : kDeltaCases) {
    EXPECT_NEAR(gen::ciede2000(c.x, c.y), c.delta, 1e-4);
    EXPECT_NEAR(gen::ciede2000(c.y, c.x), c.delta, 1e-4);  // either order
  }
}

double difference(Linear x, Linear y, View v) {
  return gen::ciede2000(gen::to_lab(gen::seen(x, v)), gen::to_lab(gen::seen(y, v)));
}

TEST(KindContrast, SimulatedSightKeepsGreysAndLosesTheRightAxis) {
  const Linear red{0.8, 0.1, 0.05}, green{0.25, 0.45, 0.05};
  for (View v : gen::kViews) {
    SCOPED_TRACE(gen::view_name(v));
    for (double g : {0.0, 0.2, 1.0}) EXPECT_LT(difference({g, g, g}, gen::seen({g, g, g}, v), View::kColour), 0.5);
  }
  // Red against green: far apart, except to a viewer missing red or green cones.
  EXPECT_GT(difference(red, green, View::kColour), 40);
  EXPECT_GT(difference(red, green, View::kTritanopia), 40);
  EXPECT_LT(difference(red, green, View::kDeuteranopia), 20);
  EXPECT_LT(difference(red, green, View::kProtanopia), 20);
  // A strong yellow loses most of its yellowness to a viewer missing blue cones, and keeps it for the others.
  const Linear yellow{0.9, 0.8, 0.02};
  double b = gen::to_lab(yellow).b;
  EXPECT_LT(gen::to_lab(gen::seen(yellow, View::kTritanopia)).b, b / 3);
  EXPECT_GT(gen::to_lab(gen::seen(yellow, View::kDeuteranopia)).b, b * 0.6);
  EXPECT_GT(gen::to_lab(gen::seen(yellow, View::kProtanopia)).b, b * 0.6);
}

TEST(KindContrast, MainColourIsTheMedianOfOpaquePixels) {
  // Six body pixels, two leaf pixels, four of a glow that is not opaque enough to count.
  std::vector<uint8_t> rgba;
  auto put = [&](int n, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    for (int i = 0; i < n; ++i) rgba.insert(rgba.end(), {r, g, b, a});
  };
  put(6, 200, 40, 30, 255);
  put(2, 60, 160, 50, 255);
  put(4, 255, 255, 255, 120);
  Lab m = gen::main_colour(rgba.data(), 4, 3, 16, View::kColour);
  Lab body =
      gen::to_lab({gen::srgb_to_linear(200 / 255.0), gen::srgb_to_linear(40 / 255.0), gen::srgb_to_linear(30 / 255.0)});
  EXPECT_LT(gen::ciede2000(m, body), 0.01);
}

// The main colour of a generated vegetable picture in one view.
Lab picture_main_colour(const std::string& name, View v) {
  std::string path = ALLOTMENT_BINARY_DIR "/content/imgs/" + name;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  Lab m = gen::main_colour(static_cast<const uint8_t*>(s->pixels), s->w, s->h, s->pitch, v);
  SDL_FreeSurface(s);
  return m;
}

// Grade 1 shows each kind alone and is most of the board; the higher grades
// draw the same bodies larger, with the grade's ring, leaves and badge, which
// are the same on every kind and so only mark the grade.
TEST(KindsApart, EveryPairInEveryViewAtGradeOne) {
  for (View v : gen::kViews) {
    Lab main[gen::kKindCount];
    for (int k = 0; k < gen::kKindCount; ++k)
      main[k] = picture_main_colour("pepper" + std::to_string(k * 10 + 1) + ".png", v);
    gen::Gap g = gen::closest_pair(main);
    EXPECT_GE(g.delta, gen::least_difference(v))
        << gen::view_name(v) << ": " << gen::kind_name(g.a) << " and " << gen::kind_name(g.b);
  }
}

}  // namespace
