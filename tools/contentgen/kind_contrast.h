// How far apart the six kinds of vegetable look: to full colour vision, in
// greyscale, and to the three common kinds of colour blindness. The content
// generator charts it and the content tests hold every pair of kinds to a
// least difference, both measuring the generated pictures with this code.
//
//   Lab main[6];                          // main_colour(picture of kind k, v) for one view v
//   Gap g = closest_pair(main);           // fine when g.delta >= least_difference(v)
#pragma once

#include <cstdint>

namespace gen {

enum class View { kColour, kGrey, kDeuteranopia, kProtanopia, kTritanopia };
constexpr View kViews[] = {View::kColour, View::kGrey, View::kDeuteranopia, View::kProtanopia, View::kTritanopia};
const char* view_name(View v);

// Linear-light RGB, each channel 0 to 1.
struct Linear {
  double r, g, b;
};
// CIE L*a*b* under D65.
struct Lab {
  double L, a, b;
};

double srgb_to_linear(double encoded);  // 0..1 either way
double linear_to_srgb(double linear);
// The colour as a viewer with that sight sees it: unchanged, its luminance as
// grey, or the full-severity simulation of Machado, Oliveira and Fernandes
// (2009) for a missing green, red or blue cone response.
Linear seen(Linear c, View v);
Lab to_lab(Linear c);
// The CIEDE2000 colour difference (kL = kC = kH = 1).
double ciede2000(Lab x, Lab y);

// The main colour of a picture as a viewer with that sight sees it: the
// median, channel by channel in Lab, of its opaque pixels (alpha of at least
// 90 %). The median is the body's own colour: leaves, outline, shine and the
// soft shadow around a vegetable are too small a share to move it. `rgba`
// holds 8-bit straight (not premultiplied) red, green, blue, alpha, `stride`
// bytes a row.
Lab main_colour(const uint8_t* rgba, int width, int height, int stride, View v);

// The closest pair of kinds in one view, and how far apart they are.
struct Gap {
  int a = 0, b = 0;
  double delta = 0;
};
constexpr int kKindCount = 6;
const char* kind_name(int kind);  // "tomato", "onion", "carrot", "aubergine", "pepper", "corn"
// `main` holds each kind's main colour in that view.
Gap closest_pair(const Lab main[kKindCount]);
// The least CIEDE2000 difference any two kinds may show in that view.
double least_difference(View v);

}  // namespace gen
