// A frame redrawn only around what changed shows what drawing it whole
// shows, on each renderer the machine offers: SDL's software renderer, and
// OpenGL through the offscreen video driver where the system has one. The
// pictures' edges lie on pixel centres, where a renderer that drew into the
// kept picture the other way up than into the window would cover the rows on
// the other side of every edge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/res/file_utils.h"
#include "engine/res/texture_cache.h"
#include "engine/sdl/sdl_render_backend.h"
#include "test_pictures.h"

#if defined(__SANITIZE_ADDRESS__)
#define PARTIAL_TEST_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PARTIAL_TEST_LEAK_CHECKED 1
#endif
#endif
#ifdef PARTIAL_TEST_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;

namespace {

class PartialRedraw : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, 400, 640, SDL_WINDOW_HIDDEN);
    if (!window) GTEST_SKIP() << "no window: " << SDL_GetError();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam());
    renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != GetParam())
      GTEST_SKIP() << "no " << GetParam() << " renderer here";
    dir = fs::temp_directory_path() / ("allotment-partial-" + std::to_string(::getpid()));
    ASSERT_TRUE(test_pictures::write(dir / "tile.png", 30, 22, {40, 90, 200, 255}));
    ASSERT_TRUE(test_pictures::write(dir / "mover.png", 20, 20, {250, 200, 0, 255}));
    engine::FileUtils::instance().setContentRoots({dir.string()});
    engine::log::setSilenced(true);
    backend = std::make_unique<engine::SdlRenderBackend>(renderer);
    backend->setClearColor({0, 0, 40, 255});
    engine::TextureCache::instance().setUploader(backend.get());
    engine::TextureCache::installResolvers();
    director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(400, 640);
    director->setRenderBackend(backend.get());
  }
  void TearDown() override {
    if (director) {
      director->setRenderBackend(nullptr);
      director->reset();
      engine::TextureCache::instance().removeAllTextures();
      engine::TextureCache::instance().setUploader(nullptr);
      engine::drainPool();
      engine::FileUtils::instance().reset();
      engine::log::setSilenced(false);
    }
    backend.reset();
#ifdef PARTIAL_TEST_LEAK_CHECKED
    // While the graphics driver is loaded (see engine/sdl/window_app.cpp).
    if (renderer) __lsan_do_leak_check();
#endif
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    if (!dir.empty()) fs::remove_all(dir);
  }
  std::vector<Uint8> pixels() {
    std::vector<Uint8> p(400 * 640 * 4);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, p.data(), 400 * 4), 0);
    return p;
  }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::SdlRenderBackend> backend;
  engine::Director* director = nullptr;
  fs::path dir;
};

TEST_P(PartialRedraw, ShowsWhatTheWholeFrameShows) {
  // One design point is half a pixel: 30 x 22 tiles centred on even points
  // have every edge on a pixel centre.
  auto* scene = engine::Scene::create();
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 6; ++col) {
      auto* tile = engine::Sprite::create("tile.png");
      tile->setPosition(100.f + 120.f * col, 200.f + 130.f * row);
      scene->addChild(tile);
    }
  auto* mover = engine::Sprite::create("mover.png");
  mover->setPosition(700, 80);
  scene->addChild(mover);
  director->runWithScene(scene);
  director->frame(1.0 / 60);
  // Twice a small move: the first fills the kept picture, the second is
  // drawn into it only around the mover.
  for (float x : {704.f, 709.f}) {
    mover->setPositionX(x);
    director->frame(1.0 / 60);
    ASSERT_TRUE(backend->takeRendered());
  }
  const std::vector<Uint8> part = pixels();
  backend->invalidate();
  director->frame(1.0 / 60);
  const std::vector<Uint8> whole = pixels();
  int differ = 0, most = 0;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const int d = std::abs(int(part[i]) - int(whole[i]));
    differ += d > 1;
    most = std::max(most, d);
  }
  EXPECT_EQ(differ, 0) << "values off by more than 1 (the largest by " << most << ")";
  // The tiles are there: the comparison is not of two empty frames.
  const std::size_t inside = (std::size_t(640 - 490) * 400 + 50) * 4;  // the tile at design (100, 980)
  EXPECT_EQ(whole[inside + 2], 200);
}

INSTANTIATE_TEST_SUITE_P(Renderers, PartialRedraw, ::testing::Values("software", "opengl", "opengles2"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
