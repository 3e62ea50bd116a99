// The sweep's picture: the win rate of each player per level, one line a
// player, drawn with cairo.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <string>

#include "tools/levels/sweep.h"

namespace sweep {
namespace {

constexpr int kWidth = 1400, kHeight = 560;
// Margins around the plot area, in pixels; they leave 1300 by 450 for the curves and hold the
// title, legend and axis labels.
constexpr double kLeft = 70, kRight = 30, kTop = 50, kBottom = 60;

struct Colour {
  double r, g, b;
};

Colour colourOf(bot::Player p) {
  switch (p) {
    case bot::Player::Random: return {0.55, 0.55, 0.55};
    case bot::Player::Greedy: return {0.12, 0.42, 0.78};
    case bot::Player::Strong: return {0.84, 0.22, 0.16};
  }
  // Black for a value that matches none of the cases.
  return {0, 0, 0};
}

// Draws in the colour currently set on `cr`, with y as the baseline. Centring subtracts the
// bearing as well as half the width, so the visible ink is centred on x, not the text origin.
void text(cairo_t* cr, double x, double y, const std::string& s, double size, bool centred) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_move_to(cr, centred ? x - e.width / 2 - e.x_bearing : x, y);
  cairo_show_text(cr, s.c_str());
}

}  // namespace

bool writePlot(const std::string& path, const std::vector<LevelStats>& stats, std::string* why) {
  int lastLevel = 1;
  std::map<bot::Player, std::map<int, double>> lines;
  for (const LevelStats& s : stats) {
    // The inner map sorts by level, so each curve runs from left to right whatever the order of
    // `stats`. For a repeated level and player the last rate wins.
    lines[s.player][s.level] = s.winRate;
    lastLevel = std::max(lastLevel, s.level);
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  // The new surface starts out black, so it is painted white first.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

  const double w = kWidth - kLeft - kRight, h = kHeight - kTop - kBottom;
  // With 120 levels, level 1 lies at x 70 and level 120 at 1370. A single level is put in the
  // middle, which also avoids dividing by zero.
  auto xOf = [&](double level) { return kLeft + (lastLevel > 1 ? (level - 1) / (lastLevel - 1) : 0.5) * w; };
  // Cairo's y grows downwards, hence 1 - rate: a rate of 1 lies at y 50, 0 at 500.
  auto yOf = [&](double rate) { return kTop + (1 - rate) * h; };

  // Grid: every 10 % of win rate and every 10 levels.
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
  for (int p = 0; p <= 10; ++p) {
    cairo_move_to(cr, kLeft, yOf(p / 10.0));
    cairo_line_to(cr, kLeft + w, yOf(p / 10.0));
  }
  for (int l = 10; l <= lastLevel; l += 10) {
    cairo_move_to(cr, xOf(l), kTop);
    cairo_line_to(cr, xOf(l), kTop + h);
  }
  // Draws all grid lines at once and clears the path, so the frame can take its own colour.
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_rectangle(cr, kLeft, kTop, w, h);
  cairo_stroke(cr);
  for (int p = 0; p <= 10; p += 2) text(cr, kLeft - 45, yOf(p / 10.0) + 5, std::to_string(p * 10) + " %", 13, false);
  // Level 1 is labelled apart because the loop below starts at 10.
  text(cr, xOf(1), kTop + h + 20, "1", 13, true);
  for (int l = 10; l <= lastLevel; l += 10) text(cr, xOf(l), kTop + h + 20, std::to_string(l), 13, true);
  text(cr, kLeft + w / 2, kHeight - 15, "level", 15, true);
  text(cr, kLeft + w / 2, 30, "Win rate per level", 18, true);

  double legendX = kLeft + 10;
  for (const auto& line : lines) {
    const Colour c = colourOf(line.first);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_set_line_width(cr, 2);
    bool first = true;
    for (const auto& point : line.second) {
      if (first)
        cairo_move_to(cr, xOf(point.first), yOf(point.second));
      else
        cairo_line_to(cr, xOf(point.first), yOf(point.second));
      first = false;
    }
    cairo_stroke(cr);
    // The dots make a player with a single level visible, as a path of one point strokes nothing.
    // Each fill clears the path, so no line joins one dot to the next.
    for (const auto& point : line.second) {
      cairo_arc(cr, xOf(point.first), yOf(point.second), 2.5, 0, 6.2832);
      cairo_fill(cr);
    }
    // The legend, top left, one entry a player.
    cairo_rectangle(cr, legendX, 12, 24, 4);
    cairo_fill(cr);
    // Dark text for the legend; the next player's colour is set again at the top of the loop.
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, legendX + 30, 20, bot::playerName(line.first), 14, false);
    legendX += 110;
  }
  cairo_destroy(cr);
  // The status is kept here because the surface is released before it is examined.
  const cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  // The text's fonts came through fontconfig: hand back what cairo and it
  // keep for the life of the process.
  cairo_debug_reset_static_data();
  // Comes after the cairo reset, since cairo's cached fonts still hold fontconfig data until then.
  FcFini();
  if (st != CAIRO_STATUS_SUCCESS) {
    *why = "cannot write \"" + path + "\": " + cairo_status_to_string(st);
    return false;
  }
  return true;
}

}  // namespace sweep
