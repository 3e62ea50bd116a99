// Frame cost of a full board: 400 sprites from one atlas plus 50 labels,
// built (visit into the render queue) and submitted to a backend.
//
//   BM_BuildFrame/headless     the scene graph's share: visit + queue, no drawing
//   BM_DrawFrame/bmfont        visit + SDL_RenderGeometry on the software
//                              renderer of the dummy video driver
//   BM_DrawFrame/ttf           the same with TrueType labels (one texture each)
//   BM_DrawFrame/bmfont_gl     the bitmap-font board on the GL renderer of the
//                              offscreen driver (skipped without GL)
//
// Counters: draw_calls per frame (batches handed to SDL_RenderGeometry) and
// quads per frame. Run: build/release/bench/bench_engine_render
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/director.h"
#include "engine/core/headless_backend.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/res/file_utils.h"
#include "engine/res/label.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "engine/sdl/sdl_render_backend.h"

namespace fs = std::filesystem;

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An atlas of 36 cells of 78 x 78 with its frame list, and a bitmap font of
// the digits, written once into a temporary folder.
fs::path makeContent() {
  fs::path dir = fs::temp_directory_path() / ("allotment-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_RGBA32);
  std::string frames;
  for (int i = 0; i < 36; ++i) {
    int x = (i % 6) * 80, y = (i / 6) * 80;
    SDL_Rect r{x, y, 78, 78};
    SDL_FillRect(atlas, &r, SDL_MapRGBA(atlas->format, Uint8(40 * (i % 6)), Uint8(40 * (i / 6)), 120, 255));
    frames += "<key>p" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" + std::to_string(x) + "," +
              std::to_string(y) +
              "},{78,78}}</string><key>offset</key><string>{0,0}</string><key>rotated</key>"
              "<false/><key>sourceSize</key><string>{78,78}</string></dict>";
  }
  IMG_SavePNG(atlas, (dir / "board.png").string().c_str());
  SDL_FreeSurface(atlas);
  std::ofstream(dir / "board.plist") << "<plist><dict><key>frames</key><dict>" << frames
                                     << "</dict><key>metadata</key><dict><key>textureFileName</key>"
                                        "<string>board.png</string><key>size</key><string>{512,512}</string>"
                                        "</dict></dict></plist>";
  SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 160, 16, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 255, 255, 255, 255));
  IMG_SavePNG(page, (dir / "digits.png").string().c_str());
  SDL_FreeSurface(page);
  std::ofstream fnt(dir / "digits.fnt");
  fnt << "common lineHeight=16 base=12 scaleW=160 scaleH=16 pages=1\npage id=0 file=\"digits.png\"\n";
  for (int d = 0; d < 10; ++d)
    fnt << "char id=" << 48 + d << " x=" << d * 16
        << " y=0 width=12 height=14 xoffset=1 yoffset=1 xadvance=13 page=0\n";
  return dir;
}

engine::Scene* buildBoard(bool ttfLabels) {
  auto* scene = engine::Scene::create();
  engine::SpriteFrameCache::instance().addSpriteFramesWithFile("board.plist");
  for (int i = 0; i < 400; ++i) {
    auto* s = engine::Sprite::createWithSpriteFrameName("p" + std::to_string(i % 36) + ".png");
    s->setPosition(float(20 + (i % 20) * 39), float(200 + (i / 20) * 39));
    s->setScale(0.5f);
    scene->addChild(s, 1);
  }
  for (int i = 0; i < 50; ++i) {
    std::string text = std::to_string(1000 + i * 37);
    engine::Label* l =
        ttfLabels ? engine::Label::createWithTTF(text, kFont, 24) : engine::Label::createWithBMFont("digits.fnt", text);
    l->setPosition(float(40 + (i % 10) * 75), float(1100 + (i / 10) * 30));
    scene->addChild(l, 2);
  }
  return scene;
}

struct Setup {
  Setup() {
    engine::log::setSilenced(true);
    dir = makeContent();
    engine::FileUtils::instance().setContentRoots({dir.string()});
  }
  ~Setup() { fs::remove_all(dir); }
  fs::path dir;
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_BuildFrame(benchmark::State& state) {
  setup();
  auto* d = engine::Director::getInstance();
  d->reset();
  engine::TextureCache::installResolvers();
  engine::HeadlessBackend backend;
  d->setRenderBackend(&backend);
  d->runWithScene(buildBoard(false));
  d->frame(1.0 / 60);
  for (auto _ : state) d->frame(1.0 / 60);
  state.counters["draw_calls"] = double(backend.lastFrame().batches);
  state.counters["quads"] = double(backend.lastFrame().quads);
  d->setRenderBackend(nullptr);
  d->reset();
  engine::SpriteFrameCache::instance().removeAll();
  engine::TextureCache::instance().removeAllTextures();
}
BENCHMARK(BM_BuildFrame)->Name("BM_BuildFrame/headless")->Unit(benchmark::kMicrosecond);

void drawFrame(benchmark::State& state, bool ttf, bool gl = false) {
  setup();
  // Software: the dummy driver's window surface. GL: the offscreen driver's
  // GL context (Mesa's software rasteriser here), skipped where it is absent.
  SDL_setenv("SDL_VIDEODRIVER", gl ? "offscreen" : "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* w = SDL_CreateWindow("bench", 0, 0, 600, 960, SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, gl ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE) : nullptr;
  if (!r) {
    state.SkipWithError(SDL_GetError());
    if (w) SDL_DestroyWindow(w);
    SDL_Quit();
    return;
  }
  {
    engine::SdlRenderBackend backend(r);
    auto& cache = engine::TextureCache::instance();
    cache.setUploader(&backend);
    engine::TextureCache::installResolvers();
    auto* d = engine::Director::getInstance();
    d->reset();
    d->setFrameSize(600, 960);
    d->setRenderBackend(&backend);
    d->runWithScene(buildBoard(ttf));
    d->frame(1.0 / 60);
    for (auto _ : state) {
      d->frame(1.0 / 60);
      SDL_RenderPresent(r);
    }
    state.counters["draw_calls"] = double(backend.lastFrame().drawCalls);
    state.counters["quads"] = double(backend.lastFrame().quads);
    d->setRenderBackend(nullptr);
    d->reset();
    engine::drainPool();
    engine::SpriteFrameCache::instance().removeAll();
    cache.removeAllTextures();
    engine::Label::clearFontCaches();
    cache.setUploader(nullptr);
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
}

void BM_DrawBMFont(benchmark::State& state) { drawFrame(state, false); }
void BM_DrawTTF(benchmark::State& state) { drawFrame(state, true); }
BENCHMARK(BM_DrawBMFont)->Name("BM_DrawFrame/bmfont")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTTF)->Name("BM_DrawFrame/ttf")->Unit(benchmark::kMicrosecond);
void BM_DrawGL(benchmark::State& state) { drawFrame(state, false, true); }
BENCHMARK(BM_DrawGL)->Name("BM_DrawFrame/bmfont_gl")->Unit(benchmark::kMicrosecond);

}  // namespace
