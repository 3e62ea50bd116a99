// Opening a level from any map: the text is level 1's map beside the shipped
// level table; the level is refused with a reason, or it opens, takes a swap
// and plays three seconds.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_main.h"
#include "game/sim/live_game.h"
#include "game/sim/trace.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("allotment-fuzz-level-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  std::ofstream(dir / "level1.tmx", std::ios::binary | std::ios::trunc) << fuzz::text(data, size);

  std::ostringstream traceText;
  sim::TraceWriter trace(traceText);
  sim::LiveGame game(trace);
  sim::LiveSetup setup;
  setup.content = {dir.string()};
  setup.level = 1;
  setup.seed = 5;
  std::string why;
  int status = 0;
  if (!game.open(setup, &why, &status)) return 0;
  double x = 0, y = 0;
  if (game.cellCentre(0, 0, &x, &y, &why)) {
    game.touch(sim::TouchPhase::Began, x, y);
    game.touch(sim::TouchPhase::Moved, x + 20, y);
    game.touch(sim::TouchPhase::Ended, x + 20, y);
  }
  for (int frame = 0; frame < 180; ++frame) game.advanceUs(16667);
  return 0;
}
