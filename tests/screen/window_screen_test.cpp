#include "tests/screen/window_screen_test.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/ref.h"
#include "engine/res/texture_cache.h"

using namespace engine;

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
  backend_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}
