// The play screen drawn through the window renderer (SDL's dummy video
// driver, software renderer) and read back: every picture is found (no
// placeholder checkerboard anywhere) and the main parts stand where they
// belong. The picture is kept in the build folder for a person to look at.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/director.h"
#include "engine/res/texture_cache.h"
#include "engine/sdl/sdl_render_backend.h"
#include "engine/ui/menu.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/save_keys.h"
#include "game/progress/settings.h"
#include "tests/screen/window_screen_test.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

struct Pixel {
  int r, g, b;
};

Pixel pixelAt(SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2]};
}

class PlayScreenShot : public WindowScreenTest {
 protected:
  void SetUp() override { openWindow(kWidth, kHeight); }

  // Half the design canvas: one pixel is two design points.
  static constexpr int kWidth = 400, kHeight = 640;
};

TEST_F(PlayScreenShot, EveryPictureIsFoundAndInPlace) {
  GameScene* screen = open(kLiveBoard);
  passBanner();
  SDL_Surface* img = shoot("play_screen.png");
  ASSERT_NE(img, nullptr);
  ASSERT_EQ(img->w, kWidth);
  ASSERT_EQ(img->h, kHeight);
  EXPECT_EQ(placeholdersIn(img), 0) << "a picture is missing: see " << shot_;

  // Design point to pixel: half, with y counted from the top.
  auto at = [img](Vec2 design) { return pixelAt(img, int(design.x / 2), int((1280 - design.y) / 2)); };
  // The settings button: an orange round button in the lower right corner.
  // Counted against the same square of the wooden band further left.
  auto orangeAround = [&at](Vec2 centre) {
    int n = 0;
    for (float dy = -44; dy <= 44; dy += 2)
      for (float dx = -44; dx <= 44; dx += 2) {
        const Pixel p = at(centre + Vec2(dx, dy));
        n += p.r > 200 && p.g > 100 && p.g < 200 && p.b < 90;
      }
    return n;
  };
  const Vec2 gear = screen->settingsButton->getPosition();
  // The band between the last tool slot and the settings button.
  const int onButton = orangeAround(gear), onBand = orangeAround(gear - Vec2(90, 0));
  EXPECT_GT(onButton, 100) << "the settings button is not where it belongs";
  EXPECT_GT(onButton, 4 * onBand + 50);
  // The board's pieces differ from one another: a vegetable of kind 0 and
  // one of kind 1 side by side (cells (4, 0) and (4, 1)).
  const Pixel a = at(screen->playField->getPoint(4, 0));
  const Pixel b = at(screen->playField->getPoint(4, 1));
  EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 60) << "two kinds look alike";
  SDL_FreeSurface(img);
}

// A thief level with the hammer armed: the thief, her paw and row markers,
// the drive-away panel, the aiming overlays and the hint panel all find their pictures.
TEST_F(PlayScreenShot, TheThiefAndAnArmedToolFindTheirPictures) {
  writeSetting(SaveKey::MaxLevel, 9);
  GoldPropSystem::getInstance()->LoadGoldPropSystemData();
  LevelEntry entry;
  entry.witch = true;
  writeLevels(kLiveBoard, entry);
  std::ofstream(dir_ + "/level9.tmx") << tmxFor(kLiveBoard);
  ASSERT_EQ(GameScene::startLevel(9), "");
  passBanner();
  advance(4.5);  // past the hammer's demonstration on its level; the drive-away panel is down
  GameScene* screen = GameScene::mySelf;
  ASSERT_NE(screen, nullptr);
  screen->playField->toolButtonPressed(0);
  ASSERT_EQ(GameScene::m_tool_index, 0);
  advance(0.5);
  SDL_Surface* img = shoot("thief_armed_tool.png");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(placeholdersIn(img), 0) << "a picture is missing: see " << shot_;
  SDL_FreeSurface(img);
}

}  // namespace
