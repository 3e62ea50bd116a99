// Draw calls of a play-screen frame: levels 1, 8 and 12 opened as the window
// opens a level directly (the loading screen's pictures and sheets loaded
// first), 3 s into the level (banner gone, level 1's guide up), one frame at a
// time on the headless backend. Pictures are decoded and TrueType labels
// rendered as in the window (a stand-in uploader takes the pixels), so every
// texture the window would draw is counted.
//
//   BM_PlayFrame/<level>   the cost of a frame (scene graph visit and render
//                          queue); counters: draw_calls (batches submitted)
//                          and quads of the frame at 3 s
//
// Run: build/release/bench/bench_play_frame (PLAY_BATCHES=1 lists that
// frame's batches by texture, quads and extent on stderr; PLAY_LEVELS=4,19
// adds levels; PLAY_AT=1 looks at the frame 1 s in instead)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "bench/counting_uploader.h"
#include "engine/core/director.h"
#include "engine/core/headless_backend.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/res/file_utils.h"
#include "engine/res/label.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "engine/store/settings_store.h"
#include "game/app/audio_system.h"
#include "game/app/loading_scene_two.h"
#include "game/board/game_scene.h"

namespace {

// Each batch: its texture, quads and the design rectangle its geometry covers.
void listBatches(int level, const engine::RenderQueue& queue) {
  const auto& vertices = queue.vertices();
  const auto& indices = queue.indices();
  for (const auto& b : queue.batches()) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
      const auto& v = vertices[static_cast<std::size_t>(indices[i])];
      x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    std::fprintf(stderr, "level %d: %s %u at %.0f,%.0f-%.0f,%.0f\n", level,
                 b.texture ? b.texture->name.c_str() : "(colour)", b.quadCount, x0, y0, x1, y1);
  }
}

void BM_PlayFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  engine::log::setSilenced(true);
  AudioSystem::sound = false;
  AudioSystem::music = false;
  auto* d = engine::Director::getInstance();
  d->reset();
  auto& files = engine::FileUtils::instance();
  files.setContentRoots({engine::FileUtils::defaultContentRoot()});
  files.setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
  const std::string store = engine::SettingsStore::instance().openTemporary();
  CountingUploader uploader;
  takePictures(uploader);
  engine::TextureCache::installResolvers();
  engine::randomSeed(7);
  LoadingSceneTwo::preloadNow();
  engine::HeadlessBackend backend;
  d->setRenderBackend(&backend);
  const std::string fault = GameScene::startLevel(level);
  if (!fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  const char* at = std::getenv("PLAY_AT");
  d->advance(at ? std::atof(at) : 3.0);
  const auto drawCalls = backend.lastFrame().batches;
  const auto quads = backend.lastFrame().quads;
  static std::set<int> listed;  // once a level, not once a repetition
  if (std::getenv("PLAY_BATCHES") && listed.insert(level).second) listBatches(level, d->getRenderQueue());
  for (auto _ : state) d->frame(1.0 / 60);
  state.counters["draw_calls"] = double(drawCalls);
  state.counters["quads"] = double(quads);
  d->setRenderBackend(nullptr);
  d->reset();
  dropPictures();
  engine::SettingsStore::instance().close();
  std::remove(store.c_str());
}
BENCHMARK(BM_PlayFrame)->Arg(1)->Arg(8)->Arg(12)->Unit(benchmark::kMicrosecond);

// PLAY_LEVELS=4,7,19 measures those levels too.
const bool kMoreLevels = [] {
  const char* more = std::getenv("PLAY_LEVELS");
  for (const char* at = more; at && *at;) {
    char* end = nullptr;
    const long level = std::strtol(at, &end, 10);
    if (end == at) break;
    if (level > 0)
      benchmark::RegisterBenchmark("BM_PlayFrame", BM_PlayFrame)->Arg(level)->Unit(benchmark::kMicrosecond);
    at = *end ? end + 1 : end;
  }
  return true;
}();

}  // namespace
