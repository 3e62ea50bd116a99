// The six kinds side by side as five viewers see them (full colour,
// greyscale, deuteranopia, protanopia, tritanopia), for docs/kinds.png, and
// the table of how far apart every pair of kinds is in each view.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/contentgen/gen.h"
#include "tools/contentgen/kind_contrast.h"

namespace gen {

namespace {

// Each grade listed here becomes one block of columns in the chart, and the chart's width follows
// the list's length. The printed table and the closest pairs use grade 1 whatever this list holds.
const std::vector<int> kChartGrades = {1, 3, 6};

// The number is ten times the kind plus the grade, so kind 2 at grade 3 is "pepper23.png" and kind
// 0 at grade 1 is "pepper1.png". Names stay distinct only while grades are below ten.
std::string picture_name(int kind, int grade) { return "pepper" + std::to_string(kind * 10 + grade) + ".png"; }

// Straight RGBA bytes of a cairo image (which holds premultiplied ARGB words).
std::vector<uint8_t> straight_rgba(cairo_surface_t* s) {
  // Cairo may still hold drawing back, so it has to be flushed before the bytes are read directly.
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Cairo stores a pixel as a native-endian 32-bit word, so reading the whole word and
      // shifting gives the right channels on either byte order.
      uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
      uint8_t a = px >> 24;
      uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
      for (int c = 0; c < 3; ++c) {
        uint32_t v = (px >> (16 - 8 * c)) & 0xff;
        // Undoes the premultiplication, rounding to nearest: alpha 128 with a stored 64 gives
        // (16320 + 64) / 128 = 128. Zero alpha would divide by zero, so such a pixel becomes
        // black, and the cap keeps a value above its alpha within a byte.
        o[c] = a ? static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a)) : 0;
      }
      o[3] = a;
    }
  return out;
}

// Redraws every pixel of the rectangle as the viewer sees it.
void show_as_seen(cairo_surface_t* s, int x0, int y0, int w, int h, View v) {
  cairo_surface_flush(s);
  int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      uint32_t& px = *reinterpret_cast<uint32_t*>(data + y * stride + 4 * x);
      // The channels are taken as they stand, without dividing by alpha, and alpha is written back
      // as full. That is right only on opaque pixels, which the chart has because the paper is
      // painted first.
      Linear c{srgb_to_linear(((px >> 16) & 0xff) / 255.0), srgb_to_linear(((px >> 8) & 0xff) / 255.0),
               srgb_to_linear((px & 0xff) / 255.0)};
      Linear o = seen(c, v);
      // Adding 0.5 rounds to nearest; linear_to_srgb clamps its input, so the result fits in 0 to
      // 255.
      auto byte = [](double lin) { return static_cast<uint32_t>(linear_to_srgb(lin) * 255 + 0.5); };
      px = 0xff000000u | byte(o.r) << 16 | byte(o.g) << 8 | byte(o.b);
    }
  // Cairo must be told that the pixels changed behind its back, since more text is drawn on this
  // surface afterwards.
  cairo_surface_mark_dirty(s);
}

// Each kind's main colour at a grade, in one view.
bool kind_main_colours(const Pictures& p, int grade, View v, Lab out[kKinds]) {
  for (int k = 0; k < kKinds; ++k) {
    const Picture* pic = p.find(picture_name(k, grade));
    // A missing picture ends the search, and only the kinds before it have been filled in.
    if (!pic) return false;
    int w = cairo_image_surface_get_width(pic->surface), h = cairo_image_surface_get_height(pic->surface);
    std::vector<uint8_t> rgba = straight_rgba(pic->surface);
    out[k] = main_colour(rgba.data(), w, h, w * 4, v);
  }
  return true;
}

}  // namespace

// Measures first and draws second. A missing grade 1 picture returns false before anything is
// printed or written; otherwise the result is that of writing the PNG.
bool write_kinds_chart(const Pictures& p, const std::string& path) {
  const int views = sizeof kViews / sizeof kViews[0];
  Lab main[views][kKinds];
  for (int v = 0; v < views; ++v)
    if (!kind_main_colours(p, 1, kViews[v], main[v])) return false;
  // The main colours, then every pair in every view.
  for (int k = 0; k < kKinds; ++k)
    std::printf("%-10s L* %5.1f  a* %6.1f  b* %6.1f\n", kind_name(k), main[0][k].L, main[0][k].a, main[0][k].b);
  std::printf("%-22s", "pair (grade 1)");
  for (View v : kViews) std::printf(" %13s", view_name(v));
  std::printf("\n");
  for (int i = 0; i < kKinds; ++i)
    for (int j = i + 1; j < kKinds; ++j) {
      std::printf("%-22s", (std::string(kind_name(i)) + "/" + kind_name(j)).c_str());
      for (int v = 0; v < views; ++v) std::printf(" %13.1f", ciede2000(main[v][i], main[v][j]));
      std::printf("\n");
    }
  // Filled in the order of kViews and kept for the drawing below, where the row number is the
  // index into it.
  Gap closest[views];
  for (int v = 0; v < views; ++v) {
    closest[v] = closest_pair(main[v]);
    std::printf("closest in %-13s %s/%s %.1f (least allowed %.1f)\n", view_name(kViews[v]), kind_name(closest[v].a),
                kind_name(closest[v].b), closest[v].delta, least_difference(kViews[v]));
  }

  const int cell = 78, gap = 4, label = 170, note = 250, head = 40;
  const int group = kKinds * (cell + gap);  // one grade's six pictures
  // With six kinds a group is 6 * 82 = 492 wide, so three grades give 170 + 3 * 504 + 250 = 1932
  // pixels.
  const int width = label + static_cast<int>(kChartGrades.size()) * (group + 12) + note;
  const int height = head + views * (cell + gap) + gap;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(s);
  const Rgb paper = hex(0xf3e7c9), sand = hex(0xe6d6b0), ink = hex(0x533519);
  set(cr, paper);
  cairo_paint(cr);
  for (size_t gi = 0; gi < kChartGrades.size(); ++gi)
    text_centered(cr, "grade " + std::to_string(kChartGrades[gi]), label + gi * (group + 12) + group / 2.0, head / 2.0,
                  18, ink, paper, 0);
  int row = 0;
  for (View v : kViews) {
    int y = head + row * (cell + gap);
    for (size_t gi = 0; gi < kChartGrades.size(); ++gi)
      for (int k = 0; k < kKinds; ++k) {
        int x = label + static_cast<int>(gi) * (group + 12) + k * (cell + gap);
        cairo_rectangle(cr, x, y, cell, cell);
        set(cr, sand);  // the board's soil under each piece
        cairo_fill(cr);
        // The picture is laid unscaled with its top-left corner on the cell's, so one larger than
        // 78 pixels would run over its neighbours.
        cairo_set_source_surface(cr, p.find(picture_name(k, kChartGrades[gi]))->surface, x, y);
        cairo_paint(cr);
      }
    cairo_surface_flush(s);
    // This must come after the row's pictures and before its texts. The rectangle leaves out the
    // label and note columns and the heading, so the writing keeps its ink colour in every row.
    show_as_seen(s, label, y, width - label - note, cell, v);
    text_centered(cr, view_name(v), label / 2.0, y + cell / 2.0, 20, ink, paper, 0);
    const Gap& g = closest[row];
    char line[96];
    std::snprintf(line, sizeof line, "closest: %s/%s", kind_name(g.a), kind_name(g.b));
    text_centered(cr, line, width - note / 2.0, y + cell / 2.0 - 12, 15, ink, paper, 0);
    std::snprintf(line, sizeof line, "dE00 %.1f (least %.0f)", g.delta, least_difference(v));
    text_centered(cr, line, width - note / 2.0, y + cell / 2.0 + 12, 15, ink, paper, 0);
    ++row;
  }
  // The context goes first, while the surface has to live until the PNG is written; it is then
  // released whether or not the writing worked.
  cairo_destroy(cr);
  bool ok = write_png(s, path);
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace gen
