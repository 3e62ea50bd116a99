// Board engine benchmarks: the whole-board line scan and move search on full
// 9 x 9 and 20 x 20 boards, the refill over a pocket nothing can reach, and whole
// turns from swap to rest in the headless backend, every animation running on the
// virtual clock.
//
//   cmake --preset release && cmake --build build/release -j4 --target bench_board
//   build/release/bench/bench_board
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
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

namespace {

// A content folder with level 1: an n x n map filled at random, a target that is never met;
// with stoneRow >= 0 a full row of stones (code 68) at that row, counted from the bottom.
std::string writeLevel(int n, int stoneRow = -1) {
  char tmpl[] = "/tmp/bench_board_XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::ostringstream objects;
  for (int c = 0; stoneRow >= 0 && c < n; ++c)
    objects << "<object id=\"" << c + 1 << "\" name=\"68\" x=\"" << c * 78 << "\" y=\"" << (n - stoneRow) * 78
            << "\" width=\"78\" height=\"78\"/>";
  std::ofstream(dir + "/level1.tmx") << "<map width=\"" << n << "\" height=\"" << n
                                     << "\" tilewidth=\"78\" tileheight=\"78\"><objectgroup name=\"obj\">"
                                     << objects.str() << "</objectgroup></map>";
  std::ostringstream plist;
  plist << "<plist><dict>";
  for (int i = 1; i <= 120; ++i)
    plist << "<key>" << i << "</key><dict><key>type</key><integer>1</integer>"
          << "<key>conditionnumber</key><integer>1</integer><key>condition</key><string>68:1</string>"
          << "<key>move</key><integer>1000000000</integer><key>show</key><string>10:10:10:10:10:10</string>"
          << "<key>star</key><string>1000:2000:3000</string><key>witch</key><false/></dict>";
  plist << "</dict></plist>";
  std::ofstream(dir + "/target.plist") << plist.str();
  return dir;
}

struct Level : BenchLevel {
  explicit Level(int n, int stoneRow = -1) : BenchLevel(writeLevel(n, stoneRow)) {}
};

void BM_ValidationAll(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  KernelGame* field = level.opened.field;
  for (auto _ : state) benchmark::DoNotOptimize(field->ValidationAll(false));
}
BENCHMARK(BM_ValidationAll)->Arg(9)->Arg(20);

// The move search stops at the first move; on a dead board it scans every cell.
void BM_ValidationBoxs(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  KernelGame* field = level.opened.field;
  if (state.range(1)) {
    for (int r = 0; r < KernelGame::Row_InMap; ++r)
      for (int c = 0; c < KernelGame::Col_InMap; ++c) KernelGame::getPepperItem(r, c)->changeKind((2 * r + c) % 6);
    if (field->validationBoxs() != 1) state.SkipWithError("the pattern is not dead");
  }
  for (auto _ : state) benchmark::DoNotOptimize(field->validationBoxs());
}
BENCHMARK(BM_ValidationBoxs)->ArgNames({"n", "dead"})->Args({9, 0})->Args({9, 1})->Args({20, 0})->Args({20, 1});

// One turn: an accepted swap, the matches, refills and cascades until the board
// is handed back. Frames of `frame` seconds (1/60 as on the device, or coarse).
void BM_Turn(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  const double frame = state.range(1) ? 1.0 / 60 : 0.5;
  KernelGame* field = level.opened.field;
  auto* director = engine::Director::getInstance();
  int64_t turns = 0;
  double virtualSeconds = 0;
  for (auto _ : state) {
    PepperBox *a = nullptr, *b = nullptr;
    while (!field->acceptsInput() || !findLineSwap(field, a, b)) director->frame(frame);  // a reshuffle blocks input
    double start = director->nowSeconds();
    field->SwapCenter(a, b);
    int frames = 0;
    do {
      director->frame(frame);
      if (++frames == 100000) {  // a board that never comes to rest is a fault, not a slow turn
        state.SkipWithError("the board did not come to rest");
        return;
      }
    } while (!field->acceptsInput());
    virtualSeconds += director->nowSeconds() - start;
    ++turns;
  }
  state.counters["turns/s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
  state.counters["virtual s/turn"] = virtualSeconds / static_cast<double>(turns);
}
// A refill over a free pocket that nothing can reach: the rows under a full row of
// stones on a 20 x 20 board, emptied once. Every refill searches the whole pocket.
void BM_RefillOverAnUnreachablePocket(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  Level level(20, depth);
  KernelGame* field = level.opened.field;
  for (int r = 0; r < depth; ++r)
    for (int c = 0; c < 20; ++c) field->removePepper(KernelGame::getPepperItem(r, c));
  auto* director = engine::Director::getInstance();
  for (auto _ : state) {
    field->FillPepper();
    state.PauseTiming();
    director->advance(0.1);  // the settle step it scheduled
    state.ResumeTiming();
  }
  if (KernelGame::getPepperItem(0, 0)) state.SkipWithError("the pocket was filled");
}
BENCHMARK(BM_RefillOverAnUnreachablePocket)->ArgName("depth")->Arg(8)->Arg(12)->Arg(19)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_Turn)
    ->ArgNames({"n", "frames60"})
    ->Args({9, 0})
    ->Args({9, 1})
    ->Args({20, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
