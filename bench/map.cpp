// The level map while the player scrolls it at full speed: 120 level buttons
// with their numbers and stars, the marker, the journey's pictures and the
// head-up layer, one frame at a time on the headless backend (what the scene
// graph and the map's own per-frame work cost, and what the frame submits).
//
//   BM_MapScroll   every frame the map moves by 60 points (3600 points a
//                  second), top to bottom and back
//
// Counters per frame: draw_calls (batches submitted), quads, pieces (journey
// pictures held). Run: build/release/bench/bench_map (MAP_BATCHES=1 lists
// the last frame's batches by texture on stderr)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/director.h"
#include "engine/core/headless_backend.h"
#include "engine/core/log.h"
#include "engine/res/file_utils.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "engine/store/settings_store.h"
#include "engine/ui/scroll_view.h"
#include "game/app/audio_system.h"
#include "game/app/interface_scene.h"
#include "game/app/level_scene_two.h"
#include "game/app/loading_scene_two.h"
#include "game/app/map_backdrop.h"
#include "game/progress/settings.h"

namespace {

constexpr float kStep = 60.f;  // points the map moves in one frame

void BM_MapScroll(benchmark::State& state) {
  engine::log::setSilenced(true);
  AudioSystem::sound = false;
  AudioSystem::music = false;
  auto* d = engine::Director::getInstance();
  d->reset();
  engine::FileUtils::instance().setContentRoots({engine::FileUtils::defaultContentRoot()});
  engine::FileUtils::instance().setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
  engine::TextureCache::installResolvers();
  const std::string store = engine::SettingsStore::instance().openTemporary();
  for (const char* sheet : LoadingSceneTwo::plistChar)
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
  writeSetting(SaveKey::MaxLevel, 60);  // half the map open, with stars
  for (int level = 1; level < 60; ++level) writeSetting(SaveKey::LevelStars, level, 1 + level % 3);
  writeSetting(SaveKey::ShowDayLoad, false);

  engine::HeadlessBackend backend;
  d->setRenderBackend(&backend);
  d->runWithScene(InterFaceScene::createScene());
  d->frame(1.0 / 60);
  LevelSceneTwo* map = LevelSceneTwo::myInterFaceScene;
  engine::ui::ScrollView* scroll = map->scroll;
  engine::Node* inner = scroll->getInnerContainer();
  const float lowest = scroll->getContentSize().height - inner->getContentSize().height;
  float y = lowest, dir = 1.f;
  for (auto _ : state) {
    y += dir * kStep;
    if (y > 0 || y < lowest) {
      dir = -dir;
      y += 2 * dir * kStep;
    }
    inner->setPositionY(y);
    d->frame(1.0 / 60);
  }
  if (std::getenv("MAP_BATCHES")) {
    engine::RenderQueue q;
    d->getRunningScene()->visit(q, engine::AffineTransform::identity(), engine::DrawState());
    for (const auto& b : q.batches())
      std::fprintf(stderr, "%s %u\n", b.texture ? b.texture->name.c_str() : "(colour)", b.quadCount);
  }
  state.counters["draw_calls"] = double(backend.lastFrame().batches);
  state.counters["quads"] = double(backend.lastFrame().quads);
  state.counters["pieces"] = map->backdrop->piecesShown();
  d->setRenderBackend(nullptr);
  d->reset();
  engine::SpriteFrameCache::instance().removeAll();
  engine::TextureCache::instance().removeAllTextures();
  engine::SettingsStore::instance().close();
  std::remove(store.c_str());
}
BENCHMARK(BM_MapScroll)->Unit(benchmark::kMicrosecond);

}  // namespace
