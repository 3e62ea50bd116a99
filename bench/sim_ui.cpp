// How long the driver's `ui` and `press` take to look at a busy screen: a
// map-like scene with N level buttons (each with its number as a label) in a
// scroll view, a side menu of ten items and an open dialog on top.
//   cmake --preset release && cmake --build build/release -j4 --target bench_sim_ui
//   build/release/bench/bench_sim_ui
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/res/label.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "game/sim/trace.h"
#include "game/sim/ui_view.h"

namespace {

using namespace engine;

// Builds and runs the scene; the Director keeps it.
Scene* mapLikeScene(int buttons) {
  log::setSilenced(true);  // the pictures are placeholders here
  Director* director = Director::getInstance();
  director->reset();
  Scene* scene = Scene::create();
  auto* screen = Layer::create();
  scene->addChild(screen);

  auto* map = ui::ScrollView::create();
  map->setContentSize(Size(800, 1280));
  map->setInnerContainerSize(Size(800, 100.f * buttons));
  for (int i = 0; i < buttons; ++i) {
    auto* level = ui::Button::create();
    level->setContentSize(Size(90, 90));
    level->setTouchEnabled(true);
    level->setName("level_" + std::to_string(i + 1));
    level->setPosition(Vec2(150.f + (i % 5) * 120, 60.f + i * 100));
    Label* number = Label::createWithTTF(std::to_string(i + 1), "fonts/arial.ttf", 30);
    number->setPosition(Vec2(45, 45));
    level->addChild(number);
    map->addChild(level);
  }
  screen->addChild(map);

  auto* side = ui::Menu::create();
  for (int i = 0; i < 10; ++i) {
    auto* item = ui::MenuItemImage::create("btn_up.png", "btn_down.png");
    item->setName("side_" + std::to_string(i));
    item->setPosition(Vec2(740, 200.f + i * 100));
    side->addChild(item);
  }
  screen->addChild(side, 10);

  auto* dialog = Layer::create();
  dialog->setDialog(true);
  dialog->setName("ShopLayer");
  auto* buy = ui::Button::create();
  buy->setContentSize(Size(200, 80));
  buy->setName("buyBtn1");
  buy->setPosition(Vec2(400, 640));
  dialog->addChild(buy);
  scene->addChild(dialog, 100);

  director->runWithScene(scene);
  return scene;
}

// The `ui` event: reading the screen and writing the trace line.
void BM_UiEvent(benchmark::State& state) {
  const Scene* scene = mapLikeScene(int(state.range(0)));
  std::ostringstream out;
  sim::TraceWriter trace(out);
  for (auto _ : state) {
    out.str("");
    trace.ui(0, sim::readUi(scene));
    benchmark::DoNotOptimize(out.str().size());
  }
  state.counters["widgets"] = double(sim::readUi(scene).widgets.size());
}
BENCHMARK(BM_UiEvent)->Arg(120)->Arg(500)->Unit(benchmark::kMicrosecond);

// Reading the screen alone, without writing the line.
void BM_ReadUi(benchmark::State& state) {
  const Scene* scene = mapLikeScene(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(sim::readUi(scene).widgets.size());
}
BENCHMARK(BM_ReadUi)->Arg(120)->Arg(500)->Unit(benchmark::kMicrosecond);

// `press` aiming at the last level button: one walk of the whole scene.
void BM_AimPress(benchmark::State& state) {
  const int buttons = int(state.range(0));
  const Scene* scene = mapLikeScene(buttons);
  const std::string name = "level_" + std::to_string(buttons);
  for (auto _ : state) {
    sim::PressAim aim;
    std::string why;
    benchmark::DoNotOptimize(sim::aimPress(scene, name, 0, &aim, &why));
  }
}
BENCHMARK(BM_AimPress)->Arg(120)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
