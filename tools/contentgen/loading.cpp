// Pictures of start-up: the loading screen (its background is a JPEG, as the
// game names it) and the seventeen single pictures it preloads.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

// The garden at dawn with the game's name over a heap of vegetables and a
// wooden sign behind the loading bar. Everything that must be seen stays in
// the middle 560 points, which the tallest phones still show (the picture is
// cut at the sides there); the band of the bar and its text (y 580 to 730
// from the top) holds only the sign.
void title_art(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, 800, 1280);
  fill_vgrad(cr, 0, 800, hex(0xffd7a0), hex(0xbfe8ff));
  glow(cr, 560, 200, 280, hex(0xfff4c0), 0.9);
  Random rnd(11);
  for (int i = 0; i < 5; ++i) {  // a few soft clouds
    // The three draws happen in the order written, x, y, then width, so swapping them or adding a
    // draw gives every cloud another shape.
    double cx = rnd.range(60, 740), cy = rnd.range(90, 240), w = rnd.range(60, 110);
    for (int k = 0; k < 4; ++k) {
      // The puffs sit 0.45 w apart with a radius of 0.36 w, so neighbours overlap, and the odd
      // ones are raised. For w = 100 the centres are at -67.5, -22.5, 22.5 and 67.5 from cx.
      cairo_arc(cr, cx + (k - 1.5) * w * 0.45, cy - (k % 2) * w * 0.18, w * 0.36, 0, 2 * M_PI);
      set(cr, {1, 1, 1}, 0.55);
      cairo_fill(cr);
    }
  }
  cairo_move_to(cr, 0, 1280);
  // The hill's edge swings between y 734 and 806, so the gradient below starts at 730, just above
  // the crest.
  for (int x = 0; x <= 800; x += 10) cairo_line_to(cr, x, 770 + 36 * std::sin(x / 160.0));
  cairo_line_to(cr, 800, 1280);
  cairo_close_path(cr);
  fill_vgrad(cr, 730, 1280, hex(0x8ed45e), hex(0x3f8f2a));
  // beds of soil with rows of vegetables
  for (int i = 0; i < 3; ++i) {
    // Beds start at 900, 1020 and 1140; each is 80 high, which leaves 40 of grass between them.
    double y = 900 + i * 120;
    rounded_rect(cr, 60, y, 680, 80, 30);
    fill_vgrad(cr, y, y + 80, hex(0x9a6a3a), hex(0x6a4420));
    for (int j = 0; j < 6; ++j) {
      cairo_save(cr);
      cairo_translate(cr, 130 + j * 108, y + 30);
      // Each bed starts two kinds further on, so the columns don't repeat the same vegetable
      // straight down.
      draw_vegetable(cr, (i * 2 + j) % kKinds, 30, 4);
      cairo_restore(cr);
    }
  }
  // the name, as wide as the middle allows
  const char* name = "Allotment";
  double size = 118;
  while (size > 40 && text_width(cr, name, size) > 520) size -= 2;
  // The measuring and the text paths below read the font from the context, so the final size has
  // to be set first.
  font_face(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, name, &e);
  // This centres the ink, not the advance: with width 500 and bearing 4, x is 146 and the letters
  // cover 150 to 650.
  double x = 400 - e.width / 2 - e.x_bearing, y = 330;
  cairo_move_to(cr, x, y + 6);
  cairo_text_path(cr, name);
  set(cr, {0, 0, 0}, 0.3);
  cairo_set_line_width(cr, 22);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // The stroke used up the shadow's path, so the name is laid out again, 6 points higher.
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, name);
  set(cr, hex(0x2f6a18));
  cairo_set_line_width(cr, 20);
  // The path is kept so that the gradient covers the inner half of the stroke, leaving a green
  // edge about 10 points wide outside the letters.
  cairo_stroke_preserve(cr);
  fill_vgrad(cr, y - 100, y, hex(0xfff6a0), hex(0x6ad040));
  // a heap of the six kinds below the name, the tomato in front
  const struct {
    int kind;
    double x, y, r;
  } heap[] = {{3, 250, 500, 40}, {5, 550, 500, 40}, {1, 320, 470, 46},
              {2, 480, 468, 46}, {4, 400, 440, 44}, {0, 400, 500, 62}};
  // Array order is paint order: a later entry covers the earlier ones, so kind 0 must stay last to
  // be in front.
  for (const auto& v : heap) {
    cairo_save(cr);
    cairo_translate(cr, v.x, v.y);
    draw_vegetable(cr, v.kind, v.r, 6);
    cairo_restore(cr);
  }
  // the wooden sign under the loading bar
  rounded_rect(cr, 112, 592, 576, 132, 30);
  set(cr, {0, 0, 0}, 0.25);
  cairo_fill(cr);
  // The same shape 6 points higher leaves a strip of the shadow showing below the sign.
  rounded_rect(cr, 112, 586, 576, 132, 30);
  fill_vgrad(cr, 586, 718, hex(0xba8553), hex(0xa06e3f), true);
  set(cr, hex(0x533519));
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  for (int g = 0; g < 5; ++g) {  // light grain
    double gy = 606 + g * 24;
    cairo_move_to(cr, 130, gy);
    // Adding g shifts each line's wave by one radian, so the grain lines don't run parallel.
    for (double gx = 130; gx <= 670; gx += 20) cairo_line_to(cr, gx, gy + 3 * std::sin(gx / 37.0 + g));
    set(cr, hex(0x533519), 0.18);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

// Compresses into memory and returns what write_file reports. A libjpeg error doesn't come back as
// false, because the standard handler ends the process. The surface must be flushed and hold
// opaque 32-bit pixels.
bool write_jpeg(cairo_surface_t* s, const std::string& path) {
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* px = cairo_image_surface_get_data(s);
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The handler is set before the compressor is created, since creation itself can report errors.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // A null buffer makes libjpeg allocate and grow its own, which the caller must free.
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space set above and overwrite the quality tables, so
  // this call belongs between the two.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 88, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(w * 3);
  // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
  while (c.next_scanline < c.image_height) {
    // Rows are found by the stride, which may exceed w * 4.
    const uint32_t* src = reinterpret_cast<const uint32_t*>(px + c.next_scanline * stride);
    for (int x = 0; x < w; ++x) {  // opaque ARGB32 to RGB
      // Whole-word shifts work in either byte order: 0xff3a6a12 gives 58, 106, 18. Alpha is
      // dropped, and as cairo premultiplies colours, this is exact only for opaque pixels.
      row[x * 3] = (src[x] >> 16) & 255;
      row[x * 3 + 1] = (src[x] >> 8) & 255;
      row[x * 3 + 2] = src[x] & 255;
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  // Finishing writes out the last bytes and sets mem and size, so neither may be read earlier.
  jpeg_finish_compress(&c);
  std::string bytes(reinterpret_cast<char*>(mem), size);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return write_file(path, bytes);
}

// `textX` < 0 centres the text; a video button keeps its left end (where the
// game puts the play sign, at x 60) free and centres the text on the rest.
void button(cairo_t* cr, double w, double h, Rgb top, Rgb bottom, Rgb rim, const std::string& text, double size,
            double textX = -1) {
  panel(cr, 3, 3, w - 6, h - 6, h / 2.6, top, bottom, rim);
  // On the 270-wide video buttons textX is 180, the middle of the stretch from 90 to 270.
  text_centered(cr, text, textX < 0 ? w / 2 : textX, h / 2 - 1, size, {1, 1, 1}, rim, size * 0.16);
}

void play_triangle(cairo_t* cr, double cx, double cy, double r) {
  cairo_move_to(cr, cx - r * 0.5, cy - r * 0.8);
  cairo_line_to(cr, cx + r * 0.85, cy);
  cairo_line_to(cr, cx - r * 0.5, cy + r * 0.8);
  cairo_close_path(cr);
  set(cr, {1, 1, 1});
  cairo_fill(cr);
}

}  // namespace

void make_loading(Pictures& p) {
  p.add("loading_txt.png", "loading", 320, 60, [](cairo_t* cr) {
    text_centered(cr, "Loading...", 160, 30, 40, {1, 1, 1}, hex(0x2f6a18), 7);
  });
  p.add("loading_under.png", "loading", 520, 44, [](cairo_t* cr) {
    rounded_rect(cr, 2, 2, 516, 40, 20);
    set(cr, hex(0x2a1a0a), 0.6);
    cairo_fill_preserve(cr);
    set(cr, {1, 1, 1});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  });
  // The fill is 12 smaller than the trough in both directions, which leaves a margin of 6 all
  // round when centred.
  p.add("loading_top.png", "loading", 508, 32, [](cairo_t* cr) {
    rounded_rect(cr, 0, 0, 508, 32, 16);
    fill_vgrad(cr, 0, 32, hex(0xc8ff8a), hex(0x3aa028));
  });
  p.add("imgs/txt_videoFail.png", "", 520, 70, [](cairo_t* cr) {
    text_centered(cr, "No video right now", 260, 35, 40, {1, 1, 1}, hex(0x7a2e00), 6);
  });
  p.add("imgs/check_gold.png", "", 120, 100, [](cairo_t* cr) {
    for (int i = 0; i < 5; ++i) {
      // Three coins lie at y 70 and two at y 44, over the left and middle ones.
      double x = 30 + (i % 3) * 30, y = 70 - (i / 3) * 26;
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_scale(cr, 24, 12);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      // The path outlives the restore, so the ellipse stays while the outline is drawn with an
      // even, unscaled pen.
      cairo_restore(cr);
      fill_vgrad(cr, y - 12, y + 12, hex(0xfff0a0), hex(0xd09000), true);
      set(cr, hex(0x8a5a00));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
  });
  // The button painters capture these by reference, so they must run before this function returns.
  const Rgb green = hex(0x6ad040), green2 = hex(0x2f8a20), rim = hex(0x1a4a10);
  p.add("imgs/WHT_VideogoldBtu.png", "", 270, 90,
        [&](cairo_t* cr) { button(cr, 270, 90, lighter(green, 0.2), green2, rim, "Free gold", 30, 180); });
  p.add("imgs/WHT_VideoLifeBtu.png", "", 270, 90,
        [&](cairo_t* cr) { button(cr, 270, 90, hex(0xff8a9a), hex(0xc02a40), hex(0x5a0a18), "Free life", 30, 180); });
  p.add("imgs/WHT_videoBtn.png", "", 120, 120, [](cairo_t* cr) {
    cairo_arc(cr, 60, 60, 54, 0, 2 * M_PI);
    fill_vgrad(cr, 6, 114, hex(0xff9a5a), hex(0xd04a10), true);
    set(cr, {1, 1, 1});
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    play_triangle(cr, 64, 60, 28);
  });
  p.add("imgs/WHT_videospr.png", "", 64, 48, [](cairo_t* cr) {
    rounded_rect(cr, 4, 4, 56, 40, 8);
    set(cr, hex(0xd04a10));
    cairo_fill(cr);
    play_triangle(cr, 34, 24, 12);
  });
  p.add("imgs/WHT_videoguang.png", "", 240, 240, [](cairo_t* cr) {
    for (int i = 0; i < 12; ++i) {
      double a = i * M_PI / 6;
      // Starting each ray with a move keeps it a separate wedge; all twelve are then filled at
      // once with one fading gradient.
      cairo_move_to(cr, 120, 120);
      cairo_arc(cr, 120, 120, 118, a, a + 0.22);
      cairo_close_path(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(120, 120, 10, 120, 120, 118);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.6, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(g);
  });
  p.add("imgs/loadingEffect.png", "", 80, 80, [](cairo_t* cr) {
    for (int i = 0; i < 8; ++i) {
      double a = i * M_PI / 4;
      // Dots grow from radius 4 to 8.2 and from opacity 0.3 to 0.93 round the ring, which gives
      // the picture a direction when turned.
      cairo_arc(cr, 40 + 28 * std::cos(a), 40 + 28 * std::sin(a), 4 + i * 0.6, 0, 2 * M_PI);
      set(cr, {1, 1, 1}, 0.3 + i * 0.09);
      cairo_fill(cr);
    }
  });
  p.alias("loadingEffect.png", "imgs", "imgs/loadingEffect.png");
  p.add("imgs/btn_role01.png", "", 110, 110, [](cairo_t* cr) {
    cairo_arc(cr, 55, 55, 50, 0, 2 * M_PI);
    fill_vgrad(cr, 5, 105, hex(0xfff0c0), hex(0xf0c070), true);
    set(cr, hex(0x8a5a20));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 55, 58);
    draw_vegetable(cr, 0, 30, 5);
    cairo_restore(cr);
  });
  p.add("imgs/Package_btnuse.png", "", 190, 76,
        [&](cairo_t* cr) { button(cr, 190, 76, lighter(green, 0.2), green2, rim, "Use", 32); });
  p.add("imgs/Package_btnplay.png", "", 190, 76,
        [&](cairo_t* cr) { button(cr, 190, 76, hex(0x6ab8ff), hex(0x2a70c0), hex(0x0a3a70), "Play", 32); });
}

bool write_title(const std::string& root) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280);
  cairo_t* cr = cairo_create(s);
  title_art(cr);
  cairo_destroy(cr);
  // Pending drawing must reach the pixel memory before write_jpeg reads it directly.
  cairo_surface_flush(s);
  bool ok = write_jpeg(s, root + "/loading/home.jpg");
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace gen
