// Sprite sheets: a property list read as a frame list keeps the frames that
// lie in their atlas and names each one it refuses.
#include "engine/res/plist.h"
#include "engine/res/sprite_sheet.h"
#include "fuzz/fuzz_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto plist = engine::parsePlist(fuzz::text(data, size), "plist/fuzz.plist");
  if (plist.ok()) (void)engine::parseSpriteSheet(plist.value(), "plist/fuzz.plist");
  return 0;
}
