// allotment-contentgen --out DIR [--work DIR] [--lame PATH] [--pictures-only] [--kinds-chart PNG]
// Writes the complete generated content tree below DIR: pictures (single
// files and sprite sheets), bitmap fonts and the TTF, sounds and music,
// layouts and particle files. See docs/content.md for the layout.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tools/contentgen/gen.h"

namespace {

using gen::Pictures;

// Pictures made by one maker, in the order they were made.
std::vector<std::string> names_from(const Pictures& p, size_t from, size_t to, bool (*keep)(const gen::Picture&)) {
  std::vector<std::string> out;
  for (size_t i = from; i < to; ++i)
    if (keep(p.all()[i])) out.push_back(p.all()[i].name);
  return out;
}

bool bare(const gen::Picture& p) { return p.name.find('/') == std::string::npos; }
bool small_bare(const gen::Picture& p) {
  return bare(p) && cairo_image_surface_get_width(p.surface) <= 512 && cairo_image_surface_get_height(p.surface) <= 512;
}

// The fourteen sheets the loading screen registers. Sheets whose screens are
// drawn by later work hold the pictures those screens share for now.
const char* kSheets[14] = {"PepperBox",      "Eff",
                           "CheckLayer",     "GiftLayer",
                           "BuyLifeLayer",   "EndLayer",
                           "FiveStarsLayer", "KernelGame_initLayer",
                           "shop",           "ShopBuyGropLayer",
                           "StartLayer",     "common",
                           "StarLayer",      "EndEffect"};

}  // namespace

int main(int argc, char** argv) {
  std::string out, work = "/tmp/allotment-contentgen", lame = "lame", kinds_chart;
  bool pictures_only = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "contentgen: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--out")
      out = value();
    else if (a == "--work")
      work = value();
    else if (a == "--lame")
      lame = value();
    else if (a == "--pictures-only")
      pictures_only = true;
    else if (a == "--kinds-chart")
      kinds_chart = value();
    else {
      std::fprintf(stderr, "usage: allotment-contentgen --out DIR [--work DIR] [--lame PATH] [--pictures-only] [--kinds-chart PNG]\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "contentgen: --out DIR is required\n");
    return 2;
  }

  Pictures pics;
  size_t m0 = pics.all().size();
  gen::make_vegetables(pics);
  gen::make_board(pics);
  size_t m1 = pics.all().size();
  gen::make_effects(pics);
  size_t m2 = pics.all().size();
  gen::make_screen(pics);
  gen::make_panels(pics);
  size_t m3 = pics.all().size();
  gen::make_loading(pics);
  gen::make_start_layer(pics);
  gen::make_characters(pics);
  gen::make_level_end(pics);
  gen::make_map(pics);
  gen::make_map_pictures(pics);
  gen::make_economy(pics);
  gen::make_map_markers(pics);
  gen::make_guides(pics);
  gen::make_goal_pictures(pics);
  gen::make_play_sheet_pictures(pics);

  bool ok = kinds_chart.empty() || gen::write_kinds_chart(pics, kinds_chart);
  for (const auto& p : pics.all()) ok = gen::write_png(p.surface, out + "/" + p.path()) && ok;

  std::vector<std::string> board = names_from(pics, m0, m1, bare);
  std::vector<std::string> effects = names_from(pics, m1, m2, bare);
  std::vector<std::string> screen = names_from(pics, m2, m3, small_bare);
  auto drop = [](std::vector<std::string>& v, const std::string& n) {
    for (auto it = v.begin(); it != v.end(); ++it)
      if (*it == n) {
        v.erase(it);
        return;
      }
  };
  drop(board, "board_tiles.png");  // a tile set of the level maps, not a sprite
  // Each picture lies in one sheet only, so no sheet replaces another's frame.
  std::map<std::string, std::vector<std::string>> sheets = {
      {"common",
       {"addBtn.png", "addBtn_max.png", "tick_correct.png", "tick_error.png", "btn_gold.png", "showBox2.png",
        "show_role1.png", "show_role3.png", "goBtn_up.png", "goBtn_down.png"}},
      {"StartLayer",
       {"btn_potions.png", "btn_bomb.png", "btn_cross.png", "grayBtn_potions.png", "grayBtn_bomb.png",
        "grayBtn_cross.png", "showBox1.png", "showBox1_in.png", "level.png"}},
      {"BuyLifeLayer", {"btn_live.png", "btn_lives.png", "grayBtn_live.png", "grayBtn_lives.png"}},
  };
  for (const auto& [sheet, names] : sheets)
    for (const auto& n : names) drop(screen, n);
  for (const auto& [sheet, names] : gen::economy_sheets())
    sheets[sheet].insert(sheets[sheet].end(), names.begin(), names.end());
  sheets["PepperBox"] = board;
  sheets["Eff"] = effects;
  sheets["KernelGame_initLayer"] = screen;
  gen::add_play_sheet_pictures(sheets);
  gen::add_effect_sheet_pictures(sheets);
  std::vector<gen::SheetPlaces> font_places;
  for (const char* sheet : kSheets) {
    std::vector<std::string>& names = sheets[sheet];
    if (names.empty()) {
      // A screen whose own art comes with its screen: one marker frame for now.
      std::string marker = std::string("sheet_") + sheet + ".png";
      pics.add(marker, "imgs", 4, 4, [](cairo_t*) {});
      names.push_back(marker);
    }
    const std::string path = std::string("plist/") + sheet;
    std::vector<gen::SheetPiece> pieces = gen::sheet_font_pieces(path, &pics);
    for (auto& piece : gen::armature_pieces(path, pics)) pieces.push_back(std::move(piece));
    ok = gen::write_sheet(pics, out, path, names, pieces, &font_places.emplace_back()) && ok;
  }

  if (!pictures_only) {
    ok = gen::write_fonts(out, gen::kFontPath, &pics, font_places) && ok;
    ok = gen::write_sounds(out, work, lame) && ok;
  }
  ok = gen::write_armatures(pics, out, font_places) && ok;
  ok = gen::write_title(out) && ok;
  ok = gen::write_start_layout(out) && ok;
  ok = gen::write_layouts(out) && ok && gen::write_map_layout(out);
  ok = gen::write_props_play_layouts(out) && ok;
  ok = gen::write_level_end_layouts(out) && ok;
  ok = gen::write_particles(out) && ok && gen::write_guide_maps(out);
  if (!ok) {
    std::fprintf(stderr, "contentgen: could not write every file below %s\n", out.c_str());
    return 1;
  }
  return 0;
}
