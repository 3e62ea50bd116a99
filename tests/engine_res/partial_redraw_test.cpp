// A frame redrawn only around what changed shows what drawing it whole
// shows, on each renderer the machine offers: SDL's software renderer, and
// OpenGL through the offscreen video driver where the system has one. The
// pictures' edges lie on pixel centres, where a renderer that drew into the
// kept picture the other way up than into the window would cover the rows on
// the other side of every edge.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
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

// What one renderer showed: the colour values a partial redraw got wrong
// against a whole one, the largest error, and a value from inside a tile.
struct Outcome {
  int differ = 0;
  int most = 0;
  int tileBlue = 0;
  char skipped[160] = {};  // why the renderer could not be tried, if it could not
};

// A window, a renderer of the named kind and the engine drawing into it.
class Rig {
 public:
  explicit Rig(const char* kind, Outcome& out) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      skip(out, std::string("no offscreen video: ") + SDL_GetError());
      return;
    }
    window = SDL_CreateWindow("test", 0, 0, 400, 640, SDL_WINDOW_HIDDEN);
    if (!window) {
      skip(out, std::string("no window: ") + SDL_GetError());
      return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, kind);
    renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != kind) {
      skip(out, std::string("no ") + kind + " renderer here");
      return;
    }
    dir = fs::temp_directory_path() / ("allotment-partial-" + std::to_string(::getpid()));
    if (!test_pictures::write(dir / "tile.png", 30, 22, {40, 90, 200, 255}) ||
        !test_pictures::write(dir / "mover.png", 20, 20, {250, 200, 0, 255})) {
      skip(out, "cannot write the test pictures");
      return;
    }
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
  ~Rig() {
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
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    if (!dir.empty()) fs::remove_all(dir);
  }
  bool ready() const { return director != nullptr; }
  std::vector<Uint8> pixels() {
    std::vector<Uint8> p(400 * 640 * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, p.data(), 400 * 4);
    return p;
  }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::SdlRenderBackend> backend;
  engine::Director* director = nullptr;
  fs::path dir;

 private:
  static void skip(Outcome& out, const std::string& why) {
    std::snprintf(out.skipped, sizeof out.skipped, "%s", why.c_str());
  }
};

void drawBothWays(Rig& rig, Outcome& out) {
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
  rig.director->runWithScene(scene);
  rig.director->frame(1.0 / 60);
  // Twice a small move: the first fills the kept picture, the second is
  // drawn into it only around the mover.
  for (float x : {704.f, 709.f}) {
    mover->setPositionX(x);
    rig.director->frame(1.0 / 60);
    if (!rig.backend->takeRendered()) {
      std::snprintf(out.skipped, sizeof out.skipped, "a changed frame was not drawn");
      return;
    }
  }
  const std::vector<Uint8> part = rig.pixels();
  rig.backend->invalidate();
  rig.director->frame(1.0 / 60);
  const std::vector<Uint8> whole = rig.pixels();
  for (std::size_t i = 0; i < part.size(); ++i) {
    const int d = std::abs(int(part[i]) - int(whole[i]));
    out.differ += d > 1;
    out.most = std::max(out.most, d);
  }
  const std::size_t inside = (std::size_t(640 - 490) * 400 + 50) * 4;  // the tile at design (100, 980)
  out.tileBlue = whole[inside + 2];
}

// Each renderer draws in a child process of its own. The graphics drivers
// run threads of their own, and the sanitizer's leak tracer can crash while
// it stops them; the child therefore ends without a leak check, and hands
// back what it saw through a pipe. The software renderer, which has no
// threads, is leak checked in the child before it ends.
Outcome drawInChild(const char* kind) {
  Outcome out;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) {
    std::snprintf(out.skipped, sizeof out.skipped, "no pipe");
    return out;
  }
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    Outcome seen;
    {
      Rig rig(kind, seen);
      if (rig.ready()) drawBothWays(rig, seen);
#ifdef PARTIAL_TEST_LEAK_CHECKED
      // While the graphics driver is loaded (see engine/sdl/window_app.cpp).
      if (std::string(kind) == "software") __lsan_do_leak_check();
#endif
    }
    const bool sent = ::write(pipeEnds[1], &seen, sizeof seen) == static_cast<ssize_t>(sizeof seen);
    ::_exit(sent ? 0 : 3);
  }
  ::close(pipeEnds[1]);
  Outcome got;
  const bool read = child > 0 && ::read(pipeEnds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got);
  ::close(pipeEnds[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    out.differ = -1;  // the child died: a fault, not a skip
    return out;
  }
  return got;
}

class PartialRedraw : public ::testing::TestWithParam<const char*> {};

TEST_P(PartialRedraw, ShowsWhatTheWholeFrameShows) {
  const Outcome seen = drawInChild(GetParam());
  if (seen.skipped[0]) GTEST_SKIP() << seen.skipped;
  ASSERT_NE(seen.differ, -1) << "the renderer's process did not end cleanly";
  EXPECT_EQ(seen.differ, 0) << "values off by more than 1 (the largest by " << seen.most << ")";
  // The tiles are there: the comparison is not of two empty frames.
  EXPECT_EQ(seen.tileBlue, 200);
}

INSTANTIATE_TEST_SUITE_P(Renderers, PartialRedraw, ::testing::Values("software", "opengl", "opengles2"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
