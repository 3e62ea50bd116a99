// One frame of a busy scene: N sprites, each running one action of a mixed
// kind (moves, jumps, beziers, scales, rotations, fades, tints, eases,
// frame animations, sequences with call-backs, speed), all looping so every
// frame has N running actions. Reports the time per running action per frame.
//
//   cmake --preset release && cmake --build build/release -j4 --target bench_engine_actions
//   ./build/release/bench/bench_engine_actions
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"

using namespace engine;

namespace {

// Picks one of twelve action kinds by i and returns a single pass of it; the caller wraps it in
// RepeatForever. Paired moves, fades, scales and tints undo themselves, so looping doesn't carry
// those sprites away. `calls` is captured as a raw pointer, so the counter must outlive the
// running actions.
ActionInterval* mixed(int i, const std::shared_ptr<Texture>& atlas, int* calls) {
  // Runs from 0.3 s to 1.4 s. 23 and 12 share no factor, so a kind meets the same duration again
  // only after 276 sprites.
  float d = 0.3f + 0.05f * static_cast<float>(i % 23);  // spread the boundaries
  switch (i % 12) {
    case 0: return Sequence::create(MoveBy::create(d, Vec2(78, 0)), MoveBy::create(d, Vec2(-78, 0)));
    case 1: return RotateBy::create(d, 90.f);
    case 2: return Sequence::create(FadeOut::create(d), FadeIn::create(d));
    case 3: return Sequence::create(ScaleTo::create(d, 1.2f), ScaleTo::create(d, 1.f));
    case 4:
      return EaseSineInOut::create(Sequence::create(MoveBy::create(d, Vec2(0, 78)), MoveBy::create(d, Vec2(0, -78))));
    case 5: return JumpBy::create(d, Vec2(0, 0), 20.f, 2);
    case 6:
      return Sequence::create(BezierBy::create(d, BezierConfig{{0, 40}, {40, 40}, {40, 0}}),
                              MoveBy::create(d, Vec2(-40, 0)));
    case 7: return Sequence::create(TintTo::create(d, 255, 0, 0), TintTo::create(d, 255, 255, 255));
    case 8: return EaseBackOut::create(Sequence::create(ScaleTo::create(d, 0.8f), ScaleTo::create(d, 1.f)));
    // Six 32 x 32 cells side by side, x from 0 to 160, each shown for d / 6, so one pass lasts d
    // like the other simple kinds.
    case 9: {
      std::vector<SpriteFrame> frames;
      for (int k = 0; k < 6; ++k) {
        SpriteFrame f = SpriteFrame::whole(atlas);
        f.rect = Rect(32.f * k, 0, 32, 32);
        f.originalSize = Size(32, 32);
        frames.push_back(f);
      }
      return Animate::create(Animation::createWithSpriteFrames(frames, d / 6.f));
    }
    case 10: return Sequence::create(DelayTime::create(d), CallFunc::create([calls] { ++*calls; }));
    default:
      // The call-back fires halfway, while the move and the fade are still running. The move has
      // no way back, so these sprites drift by (5, 5) on each pass.
      return Spawn::create(MoveBy::create(d, Vec2(5, 5)),
                           Sequence::create(DelayTime::create(d / 2), CallFunc::create([calls] { ++*calls; })),
                           FadeTo::create(d, 200));
  }
}

void BM_BusySceneFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool render = state.range(1) != 0;
  log::setSilenced(true);
  Director* d = Director::getInstance();
  d->reset();
  HeadlessBackend backend;
  if (render) d->setRenderBackend(&backend);
  // Only a size is set: no picture is loaded, and the texture rectangles need nothing more.
  auto atlas = std::make_shared<Texture>();
  atlas->width = 512;
  atlas->height = 512;
  Scene* scene = Scene::create();
  d->runWithScene(scene);
  int calls = 0;
  for (int i = 0; i < n; ++i) {
    Sprite* s = Sprite::createWithTexture(atlas);
    s->setTextureRect(Rect(0, 0, 32, 32));
    // A grid of 20 columns and 30 rows; from i = 600 on it starts over, so sprite 600 lies on
    // sprite 0.
    s->setPosition(static_cast<float>(40 + (i % 20) * 36), static_cast<float>(40 + (i / 20) % 30 * 40));
    scene->addChild(s, i % 3);
    ActionInterval* a = mixed(i, atlas, &calls);
    // Speed goes outside the loop so that every pass is faster: sprite 0's 0.6 s pair of moves
    // takes 0.4 s.
    if (i % 17 == 0) {
      s->runAction(Speed::create(RepeatForever::create(a), 1.5f));
    } else {
      s->runAction(RepeatForever::create(a));
    }
  }
  d->frame(1.0 / 60);  // warm up: everything started
  for (auto _ : state) d->frame(1.0 / 60);
  const auto running = static_cast<double>(d->getActionManager()->getNumberOfRunningActions());
  // The actions repeat forever, so the count read after the loop stands for every timed frame.
  state.counters["actions"] = running;
  // The rate is actions times iterations per second, inverted into seconds per action per frame:
  // 400 actions in a 40 us frame give 100 ns.
  state.counters["per_action"] =
      benchmark::Counter(running, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["callbacks"] = calls;
  d->reset();
}

}  // namespace

BENCHMARK(BM_BusySceneFrame)
    ->ArgNames({"nodes", "render"})
    ->Args({400, 0})
    ->Args({400, 1})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMicrosecond);
