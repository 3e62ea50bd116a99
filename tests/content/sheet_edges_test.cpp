// A frame drawn smoothed from its sheet reads half a pixel beyond its edge;
// drawn from its own file it reads the edge pixel again. Each sheet repeats
// every frame's edge pixels into the padding around it, so an opaque edge
// shows no seam of the background through it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/res/plist.h"

namespace {

const std::string kRoot = ALLOTMENT_BINARY_DIR "/content/plist/";

TEST(SheetEdges, EveryFrameRepeatsItsEdgePixelsIntoThePadding) {
  const char* sheets[] = {
      "PepperBox", "Eff",    "CheckLayer",       "GiftLayer",  "BuyLifeLayer", "EndLayer",  "FiveStarsLayer",
      "shop",      "common", "ShopBuyGropLayer", "StartLayer", "StarLayer",    "EndEffect", "KernelGame_initLayer"};
  for (const char* sheet : sheets) {
    SDL_Surface* raw = IMG_Load((kRoot + sheet + ".png").c_str());
    ASSERT_NE(raw, nullptr) << sheet << ": " << IMG_GetError();
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(img, nullptr);
    auto px = [&](int x, int y) {
      Uint32 v;
      std::memcpy(&v, static_cast<const Uint8*>(img->pixels) + y * img->pitch + x * 4, 4);
      return v;
    };
    auto list = engine::readPlistFile(kRoot + sheet + ".plist");
    ASSERT_TRUE(list.ok()) << list.error().text();
    int seams = 0;
    std::string first;
    for (const auto& [name, frame] : list.value()["frames"].dict()) {
      int x, y, w, h;
      ASSERT_EQ(std::sscanf(frame["frame"].asString().c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4);
      auto seam = [&](int ox, int oy, int ix, int iy) {
        if (ox < 0 || oy < 0 || ox >= img->w || oy >= img->h || px(ox, oy) == px(ix, iy)) return;
        if (seams++ == 0) first = name + " at " + std::to_string(ix) + "," + std::to_string(iy);
      };
      for (int row = y; row < y + h; ++row) {
        seam(x - 1, row, x, row);
        seam(x + w, row, x + w - 1, row);
      }
      for (int col = x; col < x + w; ++col) {
        seam(col, y - 1, col, y);
        seam(col, y + h, col, y + h - 1);
      }
    }
    EXPECT_EQ(seams, 0) << sheet << ": edge pixels not repeated, first " << first;
    SDL_FreeSurface(img);
  }
}

}  // namespace
