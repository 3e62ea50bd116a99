// Tile maps: any text is read into a map or refused; every object of a map
// that is read goes through the board's own decoder of cells and codes.
#include "engine/res/tmx.h"
#include "fuzz/fuzz_main.h"
#include "game/board/map_object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto r = engine::parseTmx(fuzz::text(data, size), "fuzz.tmx");
  if (!r.ok()) return 0;
  for (const auto& group : r.value().objectGroups)
    for (const auto& obj : group.objects) (void)decodeMapObject(obj);
  for (const auto& layer : r.value().layers) (void)layer.tileAt(0, 0);
  return 0;
}
