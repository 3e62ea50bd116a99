// Level-rules benchmarks in the headless backend, every animation on the
// virtual clock: whole turns on a 9 x 9 shape level with stones, ice and
// chains (beams, meteors, obstacle hits and shape recognition all in play),
// the same level with the thief taking her turn after every move, props from
// the tool bar used one after another, and a chain of ten bombs that ends in
// the grand clearance. With worst:1 each also reports the CPU time of the
// worst single frame; reading the thread clock twice a frame costs more than
// a frame at rest, so the rates are read from the worst:0 runs, which take
// no clock readings of their own.
//
//   cmake --preset release && cmake --build build/release -j4 --target bench_rules
//   build/release/bench/bench_rules
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/bench_level.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/res/file_utils.h"
#include "game/app/audio_system.h"
#include "game/board/check_point_scene.h"
#include "game/board/kernel_game.h"
#include "game/board/level_open.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"
#include "game/progress/gold_prop_system.h"
#include "game/rules/rule_events.h"

namespace {

constexpr int kSize = 9;

// Level 1: 9 x 9, a stone, ice or chain on every seventh cell, the rest filled
// at random; a long list of shapes so the level does not end; with or without the thief.
std::string writeLevel(bool thief) {
  char tmpl[] = "/tmp/bench_rules_XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::ostringstream map;
  map << "<map width=\"" << kSize << "\" height=\"" << kSize
      << "\" tilewidth=\"78\" tileheight=\"78\"><objectgroup name=\"obj\">";
  const int codes[] = {68, 77, 86};
  int id = 1;
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c)
      if ((r * kSize + c) % 7 == 3)
        map << "<object id=\"" << id++ << "\" name=\"" << codes[(r + c) % 3] << "\" x=\"" << c * 78 << "\" y=\""
            << (kSize - r) * 78 << "\" width=\"78\" height=\"78\"/>";
  map << "</objectgroup></map>";
  std::ofstream(dir + "/level1.tmx") << map.str();
  std::string shapes;
  const int cycle[] = {17, 27, 37, 57, 47, 12};
  for (int i = 0; i < 400; ++i) shapes += (i ? ":" : "") + std::to_string(cycle[i % 6]);
  std::ostringstream plist;
  plist << "<plist><dict>";
  for (int i = 1; i <= 120; ++i)
    plist << "<key>" << i << "</key><dict><key>type</key><integer>2</integer>"
          << "<key>conditionnumber</key><integer>400</integer><key>condition</key><string>" << shapes
          << "</string><key>move</key><integer>1000000000</integer><key>show</key><string>10:10:10:10:10:10</string>"
          << "<key>star</key><string>1000:2000:3000</string><key>witch</key>" << (thief ? "<true/>" : "<false/>")
          << "</dict>";
  plist << "</dict></plist>";
  std::ofstream(dir + "/target.plist") << plist.str();
  return dir;
}

struct Level : BenchLevel {
  explicit Level(bool thief = false) : BenchLevel(writeLevel(thief)) {}
};

double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// One frame of 1/60 s; with `worst` given, the worst frame's CPU time is kept.
void frame(double* worst) {
  if (!worst) {
    engine::Director::getInstance()->frame(1.0 / 60);
    return;
  }
  const double t0 = threadCpuSeconds();
  engine::Director::getInstance()->frame(1.0 / 60);
  *worst = std::max(*worst, threadCpuSeconds() - t0);
}

// Runs frames until the board is handed back; false if it never is.
bool toRest(KernelGame* field, double* worst) {
  for (int frames = 0; frames < 100000; ++frames) {
    frame(worst);
    if (field->acceptsInput()) return true;
  }
  return false;
}

// One turn with the rules: an accepted swap, its matches, effects, bombs,
// obstacle hits and cascades until the board is handed back; with argument 1
// the thief then takes her turn (steal, refill and its cascades) as well.
// The level is laid out afresh every 25 turns (outside the timing), so the
// obstacles stay on the board.
void BM_RulesTurn(benchmark::State& state) {
  const bool thief = state.range(0) != 0;
  auto level = std::make_unique<Level>(thief);
  KernelGame* field = level->opened.field;
  double worst = 0;
  double* timed = state.range(1) != 0 ? &worst : nullptr;
  int64_t turns = 0, obstacles = 0;
  for (auto _ : state) {
    if (turns % 25 == 24) {
      state.PauseTiming();
      level.reset();
      level = std::make_unique<Level>(thief);
      field = level->opened.field;
      state.ResumeTiming();
    }
    obstacles += KernelGame::Contingent_IceNumber + KernelGame::Contingent_IronNumber;
    PepperBox *a = nullptr, *b = nullptr;
    while (!field->acceptsInput() || !findLineSwap(field, a, b)) frame(timed);
    field->SwapCenter(a, b);
    if (!toRest(field, timed)) {
      state.SkipWithError("the board did not come to rest");
      return;
    }
    ++turns;
  }
  state.counters["turns/s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
  if (timed) state.counters["worst frame ms"] = worst * 1000;
  state.counters["ice and chains per turn"] = static_cast<double>(obstacles) / static_cast<double>(turns);
}
BENCHMARK(BM_RulesTurn)
    ->ArgNames({"thief", "worst"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// One prop from the tool bar, the four in turn (hammer, magic wand, glass jar,
// fire torch), aimed at a vegetable, until the board is handed back.
void BM_PropUse(benchmark::State& state) {
  auto level = std::make_unique<Level>();
  KernelGame* field = level->opened.field;
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  double worst = 0;
  double* timed = state.range(0) != 0 ? &worst : nullptr;
  int64_t uses = 0;
  for (auto _ : state) {
    if (uses % 25 == 24) {
      state.PauseTiming();
      level.reset();
      level = std::make_unique<Level>();
      field = level->opened.field;
      state.ResumeTiming();
    }
    inventory->hammerCount = inventory->wandCount = inventory->jarCount = inventory->torchCount = 9;
    while (!field->acceptsInput()) frame(timed);
    // The first vegetable free of obstacles, a little further on each time.
    int cell = static_cast<int>((uses * 13) % (kSize * kSize));
    while (!KernelGame::getPepperItem(cell / kSize, cell % kSize) ||
           KernelGame::getObstacleItem(cell / kSize, cell % kSize))
      cell = (cell + 1) % (kSize * kSize);
    field->doToolsCenterWithId(static_cast<int>(uses % 4), cell / kSize, cell % kSize);
    if (!toRest(field, timed)) {
      state.SkipWithError("the board did not come to rest");
      return;
    }
    ++uses;
  }
  state.counters["uses/s"] = benchmark::Counter(static_cast<double>(uses), benchmark::Counter::kIsRate);
  if (timed) state.counters["worst frame ms"] = worst * 1000;
}
BENCHMARK(BM_PropUse)->ArgName("worst")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Ten bombs queued at once: nine explode one by one at the settle steps, the
// tenth sets off the grand clearance; then the board refills and comes to rest.
void BM_TenBombChain(benchmark::State& state) {
  Level level;
  KernelGame* field = level.opened.field;
  double worst = 0;
  double* timed = state.range(0) != 0 ? &worst : nullptr;
  int clearances = 0;
  setRuleObserver([&clearances](const RuleEvent& e) { clearances += e.name == "grand_clearance"; });
  for (auto _ : state) {
    state.PauseTiming();
    if (!toRest(field, nullptr)) {
      state.SkipWithError("the board did not come to rest");
      return;
    }
    int queued = 0;
    for (int k = 0; k < kSize * kSize && queued < 10; k += 5) {
      PepperBox* p = KernelGame::getPepperItem(k / kSize, k % kSize);
      if (!p || p->isTools() || isTopGrade(p->grade)) continue;
      p->ResetPeppType_WithLevel(6);
      field->PushBackBomb(p, -1);
      ++queued;
    }
    KernelGame::ControlTouch = false;
    state.ResumeTiming();
    field->doDownActionKernel();
    if (!toRest(field, timed)) {
      state.SkipWithError("the chain did not come to rest");
      return;
    }
  }
  setRuleObserver(nullptr);
  state.counters["clearances per chain"] = static_cast<double>(clearances) / static_cast<double>(state.iterations());
  state.counters["chains/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (timed) state.counters["worst frame ms"] = worst * 1000;
}
BENCHMARK(BM_TenBombChain)->ArgName("worst")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
