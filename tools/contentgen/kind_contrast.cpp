// Colour science for telling the kinds of vegetable apart: sRGB, CIE Lab,
// CIEDE2000 and simulated colour blindness.
#include "tools/contentgen/kind_contrast.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Brings values just outside the range, such as the matrices produce, back to 0 to 1.
double clamp01(double x) { return std::min(1.0, std::max(0.0, x)); }
double deg(double rad) { return rad * 180 / kPi; }
double rad(double deg) { return deg * kPi / 180; }

// Machado, Oliveira and Fernandes (2009), severity 1.0, on linear RGB.
const double kProtanopia[3][3] = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
const double kDeuteranopia[3][3] = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
const double kTritanopia[3][3] = {
    {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};

// Each matrix row sums to about 1, so greys stay grey. Negative entries can push a strong colour
// out of range: pure red under kProtanopia gets a blue of -0.003882, which is clamped to 0.
Linear apply(const double m[3][3], Linear c) {
  return {clamp01(m[0][0] * c.r + m[0][1] * c.g + m[0][2] * c.b),
          clamp01(m[1][0] * c.r + m[1][1] * c.g + m[1][2] * c.b),
          clamp01(m[2][0] * c.r + m[2][1] * c.g + m[2][2] * c.b)};
}

// The weights sum to 1, and to_lab uses this same value for Y, so a colour turned into grey keeps
// its L*.
double luminance(Linear c) { return 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b; }

// A cube root, with a straight line near zero where the root is too steep. The pieces meet at t =
// (6/29)^3, where both give 6/29.
double lab_f(double t) {
  const double e = 6.0 / 29;
  return t > e * e * e ? std::cbrt(t) : t / (3 * e * e) + 4.0 / 29;
}

// The hue angle in degrees, 0 to 360.
double hue(double a, double b) {
  // A neutral colour has no hue; 0 stands in for it, and ciede2000 handles that case separately.
  if (a == 0 && b == 0) return 0;
  double h = deg(std::atan2(b, a));
  return h < 0 ? h + 360 : h;
}

}  // namespace

const char* view_name(View v) {
  switch (v) {
    case View::kColour: return "colour";
    case View::kGrey: return "greyscale";
    case View::kDeuteranopia: return "deuteranopia";
    case View::kProtanopia: return "protanopia";
    case View::kTritanopia: return "tritanopia";
  }
  return "?";
}

// The order of the names is the kind's number; a number out of range gives "?" instead of reading
// past the array.
const char* kind_name(int kind) {
  static const char* const names[kKindCount] = {"tomato", "onion", "carrot", "aubergine", "pepper", "corn"};
  return kind >= 0 && kind < kKindCount ? names[kind] : "?";
}

double srgb_to_linear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

double linear_to_srgb(double v) {
  v = clamp01(v);
  return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// Input and output are linear light, not sRGB bytes, because both the luminance weights and the
// matrices apply to linear values.
Linear seen(Linear c, View v) {
  switch (v) {
    case View::kColour: return c;
    case View::kGrey: {
      double y = luminance(c);
      return {y, y, y};
    }
    case View::kDeuteranopia: return apply(kDeuteranopia, c);
    case View::kProtanopia: return apply(kProtanopia, c);
    case View::kTritanopia: return apply(kTritanopia, c);
  }
  return c;
}

// Dividing by 0.95047 and 1.08883, the D65 white point, makes white come out at L* 100 with a* and
// b* near 0.
Lab to_lab(Linear c) {
  double x = 0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b;
  double y = luminance(c);
  double z = 0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b;
  double fx = lab_f(x / 0.95047), fy = lab_f(y), fz = lab_f(z / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double ciede2000(Lab x, Lab y) {
  const double p7 = std::pow(25.0, 7);
  double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
  double cm7 = std::pow((c1 + c2) / 2, 7);
  // g is close to 0.5 for weak colours and falls towards 0 for strong ones, so a* is stretched
  // mainly near grey.
  double g = 0.5 * (1 - std::sqrt(cm7 / (cm7 + p7)));
  double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
  double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
  double h1 = hue(a1, x.b), h2 = hue(a2, y.b);

  double dl = y.L - x.L, dc = cp2 - cp1;
  double dh = 0;
  if (cp1 * cp2 != 0) {
    dh = h2 - h1;
    // Takes the short way round the hue circle: from 350 to 10 degrees the raw -340 becomes 20.
    if (dh > 180)
      dh -= 360;
    else if (dh < -180)
      dh += 360;
  }
  double dhh = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));

  double lm = (x.L + y.L) / 2, cm = (cp1 + cp2) / 2;
  // If either colour is neutral its hue is 0, so the plain sum is the other one's hue and must not
  // be halved.
  double hm = h1 + h2;
  if (cp1 * cp2 != 0) {
    // Hues more than 180 degrees apart are averaged across zero: 350 and 10 give 0, and 350 and 4
    // give 357, not 177.
    if (std::fabs(h1 - h2) <= 180)
      hm = (h1 + h2) / 2;
    else
      hm = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) + 0.32 * std::cos(rad(3 * hm + 6)) -
             0.20 * std::cos(rad(4 * hm - 63));
  double dtheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
  double cm7p = std::pow(cm, 7);
  double rc = 2 * std::sqrt(cm7p / (cm7p + p7));
  double sl = 1 + 0.015 * (lm - 50) * (lm - 50) / std::sqrt(20 + (lm - 50) * (lm - 50));
  double sc = 1 + 0.045 * cm, sh = 1 + 0.015 * cm * t;
  // This rotation term ties chroma and hue differences together. It matters mainly for strong
  // blues, as dtheta peaks at a mean hue of 275 degrees and fades quickly on both sides.
  double rt = -std::sin(rad(2 * dtheta)) * rc;
  double l = dl / sl, c = dc / sc, h = dhh / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

// Expects straight, not premultiplied, RGBA with the stride in bytes. Each Lab channel gets its
// own median, so small highlights and outlines hardly shift the result, which need not be a colour
// found in any one pixel.
Lab main_colour(const uint8_t* rgba, int width, int height, int stride, View v) {
  std::vector<double> l, a, b;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba + static_cast<long>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = row + 4 * x;
      // Leaves out see-through pixels, such as softened edges, whose colour on screen depends on
      // what lies behind them.
      if (p[3] < 230) continue;
      Linear c{srgb_to_linear(p[0] / 255.0), srgb_to_linear(p[1] / 255.0), srgb_to_linear(p[2] / 255.0)};
      Lab lab = to_lab(seen(c, v));
      l.push_back(lab.L);
      a.push_back(lab.a);
      b.push_back(lab.b);
    }
  }
  if (l.empty()) return {0, 0, 0};
  auto median = [](std::vector<double>& xs) {
    // Only the middle element is put in place, which is cheaper than a full sort. An even count
    // takes the upper middle: of four values, the third smallest.
    std::nth_element(xs.begin(), xs.begin() + xs.size() / 2, xs.end());
    return xs[xs.size() / 2];
  };
  return {median(l), median(a), median(b)};
}

// The starting gap is larger than any real difference, so the first pair replaces it; on a tie the
// earlier pair stays.
Gap closest_pair(const Lab main[kKindCount]) {
  Gap best;
  best.delta = 1e9;
  for (int i = 0; i < kKindCount; ++i)
    for (int j = i + 1; j < kKindCount; ++j) {
      double d = ciede2000(main[i], main[j]);
      if (d < best.delta) best = {i, j, d};
    }
  return best;
}

double least_difference(View v) {
  // CIEDE2000 of about 2 is a just noticeable difference side by side; these
  // ask for differences a player sees at a glance across the board. Grey is
  // lightness alone, and six kinds share the span from a dark aubergine to a
  // light corn that still shows on the cream board, so its step is smaller.
  switch (v) {
    case View::kColour: return 20;
    case View::kGrey: return 8;
    default: return 12;
  }
}

}  // namespace gen
