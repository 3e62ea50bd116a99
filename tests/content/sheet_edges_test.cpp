// A frame drawn smoothed from its sheet reads half a pixel beyond its edge;
// drawn from its own file it reads the edge pixel again. Each sheet repeats
// every frame's edge pixels into the padding around it, so an opaque edge
// shows no seam of the background through it. Pictures that lie on a sheet
// besides their own file (the characters' poses, the target panel's copies of
// pieces, the colour jewels, a shape's cells and corners and the emitters'
// pictures among the effects) are the file's pixels there.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/res/plist.h"

namespace {

const std::string kContent = ALLOTMENT_BINARY_DIR "/content/";
const std::string kRoot = kContent + "plist/";

// A picture as RGBA rows; null if it cannot be read.
SDL_Surface* loadRgba(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return nullptr;
  SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return img;
}

// Rows of the rectangle x, y, w, h of `img` against the whole of `file` (w x h).
bool samePixels(SDL_Surface* img, int x, int y, int w, int h, SDL_Surface* file) {
  if (file->w != w || file->h != h || x < 0 || y < 0 || x + w > img->w || y + h > img->h) return false;
  for (int row = 0; row < h; ++row)
    if (std::memcmp(static_cast<const Uint8*>(img->pixels) + (y + row) * img->pitch + x * 4,
                    static_cast<const Uint8*>(file->pixels) + row * file->pitch, static_cast<size_t>(w) * 4) != 0)
      return false;
  return true;
}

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

TEST(SheetEdges, PicturesPlacedOnASheetKeepTheirPixels) {
  struct Case {
    const char* frameList;  // below the content root
    const char* sheet;      // the picture its frames lie on
    const char* prefix;     // frames checked: their names start with it
    const char* folder;     // replaces the prefix to name the frame's own file
    int frames;             // how many there are at least
  };
  const Case cases[] = {
      {"imgs/lajiao0.plist", "plist/KernelGame_initLayer.png", "", "imgs/", 4},
      {"imgs/huaijuese0.plist", "plist/common.png", "", "imgs/", 4},
      {"plist/KernelGame_initLayer.plist", "plist/KernelGame_initLayer.png", "target_", "imgs/", 4},
      {"plist/Eff.plist", "plist/Eff.png", "Effect/Color_Jewel", "Effect/Color_Jewel", 11},
      {"plist/Eff.plist", "plist/Eff.png", "Effect/Form_", "Effect/Form_", 10},
      {"plist/Eff.plist", "plist/Eff.png", "particle/", "particle/", 2},
  };
  for (const auto& c : cases) {
    SDL_Surface* img = loadRgba(kContent + c.sheet);
    ASSERT_NE(img, nullptr) << c.sheet << ": " << IMG_GetError();
    auto list = engine::readPlistFile(kContent + c.frameList);
    ASSERT_TRUE(list.ok()) << list.error().text();
    int checked = 0;
    for (const auto& [name, frame] : list.value()["frames"].dict()) {
      const std::string prefix = c.prefix;
      if (name.compare(0, prefix.size(), prefix) != 0) continue;
      std::string own = c.folder + name.substr(prefix.size());
      if (name == "target_Color_Jewel11.png") own = "Effect/Color_Jewel11.png";
      int x, y, w, h;
      ASSERT_EQ(std::sscanf(frame["frame"].asString().c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4);
      SDL_Surface* file = loadRgba(kContent + own);
      ASSERT_NE(file, nullptr) << own << ": " << IMG_GetError();
      EXPECT_TRUE(samePixels(img, x, y, w, h, file)) << c.frameList << ": " << name << " differs from " << own;
      SDL_FreeSurface(file);
      ++checked;
    }
    EXPECT_GE(checked, c.frames) << c.frameList << " " << c.prefix;
    SDL_FreeSurface(img);
  }
}

}  // namespace
