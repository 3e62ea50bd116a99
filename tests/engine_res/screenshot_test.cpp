// The window renderer draws a known sprite where it belongs: a picture with
// a marked corner, drawn through the SDL backend on the dummy video
// driver with the software renderer (no display needed), read back pixel
// by pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/res/file_utils.h"
#include "engine/res/texture_cache.h"
#include "engine/sdl/sdl_render_backend.h"
#include "test_pictures.h"

namespace fs = std::filesystem;

namespace {

SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  return SDL_Color{p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(Screenshot, KnownSpriteLandsOnTheRightPixels) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // A 400 x 640 window: half the design canvas, so one design point is half a pixel.
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 400, 640, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();

  fs::path dir = fs::temp_directory_path() / ("allotment-shot-" + std::to_string(::getpid()));
  const SDL_Color green{0, 200, 0, 255}, red{230, 0, 0, 255};
  ASSERT_TRUE(test_pictures::write(dir / "known.png", 100, 80, green, &red));
  engine::FileUtils::instance().setContentRoots({dir.string()});
  engine::log::setSilenced(true);

  {
    engine::SdlRenderBackend backend(renderer);
    backend.setClearColor({0, 0, 40, 255});
    auto& cache = engine::TextureCache::instance();
    cache.setUploader(&backend);
    engine::TextureCache::installResolvers();
    auto* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(400, 640);
    director->setRenderBackend(&backend);

    auto* scene = engine::Scene::create();
    auto* sprite = engine::Sprite::create("known.png");
    // 100 x 80 points centred at design (200, 1000): 50 x 40 pixels centred
    // at (100, 140), y counted down from the top: x 75..125, y 120..160.
    sprite->setPosition(200, 1000);
    scene->addChild(sprite);
    director->runWithScene(scene);
    director->frame(1.0 / 60);
    EXPECT_EQ(backend.lastFrame().drawCalls, 1u);

    fs::path shot = dir / "shot.png";
    std::string error;
    ASSERT_TRUE(backend.saveScreenshot(shot.string(), error)) << error;
    SDL_Surface* raw = IMG_Load(shot.string().c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(img->w, 400);
    ASSERT_EQ(img->h, 640);

    struct Probe {
      int x, y;
      SDL_Color want;
      const char* what;
    } probes[] = {
        {80, 125, red, "top-left quarter of the picture: red, so it is not upside down or mirrored"},
        {120, 125, green, "top-right quarter"},
        {80, 155, green, "bottom-left quarter"},
        {120, 155, green, "bottom-right quarter"},
        {70, 140, {0, 0, 40, 255}, "left of the sprite: background"},
        {130, 140, {0, 0, 40, 255}, "right of the sprite"},
        {100, 115, {0, 0, 40, 255}, "above the sprite"},
        {100, 165, {0, 0, 40, 255}, "below the sprite"},
    };
    for (const auto& p : probes) {
      SDL_Color c = pixelAt(img, p.x, p.y);
      EXPECT_NEAR(c.r, p.want.r, 8) << p.what;
      EXPECT_NEAR(c.g, p.want.g, 8) << p.what;
      EXPECT_NEAR(c.b, p.want.b, 8) << p.what;
    }
    SDL_FreeSurface(img);

    // The same frame again is neither drawn nor presented (the window shows
    // it still); a window that was uncovered, or a sprite that moved, is.
    ASSERT_TRUE(backend.takeRendered());
    director->frame(1.0 / 60);
    EXPECT_FALSE(backend.takeRendered());
    EXPECT_EQ(backend.framesSkipped(), 1u);
    backend.invalidate();
    director->frame(1.0 / 60);
    EXPECT_TRUE(backend.takeRendered());
    sprite->setPositionX(201);
    director->frame(1.0 / 60);
    EXPECT_TRUE(backend.takeRendered());
    sprite->setPositionX(200);
    EXPECT_EQ(backend.framesSkipped(), 1u);

    // A missing tile-set picture is drawn as the small placeholder, but its
    // tiles ask for places beyond it (the second tile of a 156-wide set). Such a
    // tile must not blank the frame: the known sprite still shows.
    auto* tile = engine::Sprite::create("no_such_tiles.png");
    tile->setTextureRect(engine::Rect(78, 0, 78, 78));
    tile->setPosition(600, 300);
    scene->addChild(tile);
    director->frame(1.0 / 60);
    ASSERT_TRUE(backend.saveScreenshot(shot.string(), error)) << error;
    raw = IMG_Load(shot.string().c_str());
    ASSERT_NE(raw, nullptr);
    img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    EXPECT_NEAR(pixelAt(img, 120, 155).g, green.g, 8) << "a tile beyond its placeholder blanked the frame";
    EXPECT_NEAR(pixelAt(img, 300, 490).r, 255, 8) << "the tile shows the magenta placeholder";
    SDL_FreeSurface(img);

    director->setRenderBackend(nullptr);
    director->reset();
    cache.setUploader(nullptr);
    engine::drainPool();
  }
  engine::FileUtils::instance().reset();
  engine::log::setSilenced(false);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  fs::remove_all(dir);
}
