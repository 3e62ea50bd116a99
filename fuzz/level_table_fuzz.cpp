// The level table: any text read as "target.plist" gives each of the 120
// levels a record, or a fault naming the file, the level and why.
#include <memory>

#include "engine/res/plist.h"
#include "fuzz/fuzz_main.h"
#include "game/board/check_point_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto r = engine::parsePlist(fuzz::text(data, size), "target.plist");
  if (!r.ok()) return 0;
  for (int level = 1; level <= CheckPointScene::kLevelCount; ++level) {
    std::unique_ptr<CheckPointScene> rec(
        CheckPointScene::fromEntry(r.value()[std::to_string(level)], level, "target.plist"));
  }
  return 0;
}
