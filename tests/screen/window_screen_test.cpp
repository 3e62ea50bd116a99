/*
 * Sets up a hidden SDL window with a software renderer, hands its backend to the TextureCache and
 * the Director, and turns a drawn frame into pixels that can be counted. A derived test calls
 * openWindow first, then shoot, and can pass the surface to placeholdersIn; TearDown undoes the
 * set-up.
 */
#include "tests/screen/window_screen_test.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/director.h"
#include "engine/core/ref.h"
#include "engine/res/texture_cache.h"

using namespace engine;

// A failed ASSERT returns from here at once and leaves the later members null, which is why
// TearDown checks the window and the renderer.
void WindowScreenTest::openWindow(int width, int height) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  window_ = SDL_CreateWindow("screen test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window_, nullptr) << SDL_GetError();
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  backend_ = std::make_unique<SdlRenderBackend>(renderer_);
  TextureCache::instance().setUploader(backend_.get());
  TextureCache::instance().setCompletionsAtNextFrame(true);
  ScreenTest::SetUp();
  Director::getInstance()->setFrameSize(width, height);
  Director::getInstance()->setRenderBackend(backend_.get());
}

void WindowScreenTest::TearDown() {
  Director::getInstance()->setRenderBackend(nullptr);
  ScreenTest::TearDown();
  TextureCache::instance().setCompletionsAtNextFrame(false);
  TextureCache::instance().setUploader(nullptr);
  drainPool();
  // The backend goes only after the Director and the cache have let go of it, and before the
  // renderer it was built on.
  backend_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

SDL_Surface* WindowScreenTest::shoot(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(ALLOTMENT_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  shot_ = (dir / name).string();
  std::string error;
  EXPECT_TRUE(backend_->saveScreenshot(shot_, error)) << error;
  SDL_Surface* raw = IMG_Load(shot_.c_str());
  EXPECT_NE(raw, nullptr) << IMG_GetError();
  if (!raw) return nullptr;
  // RGBA32 puts the bytes in the order R, G, B, A on any machine, as placeholdersIn reads them.
  SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return img;
}

int WindowScreenTest::placeholdersIn(SDL_Surface* img) {
  int n = 0;
  for (int y = 0; y < img->h; ++y)
    for (int x = 0; x < img->w; ++x) {
      // pitch is the row length in bytes and can exceed w * 4.
      const auto* p = static_cast<const Uint8*>(img->pixels) + y * img->pitch + x * 4;
      n += p[0] > 230 && p[1] < 30 && p[2] > 230;
    }
  return n;
}
