// Bitmap fonts: any text read as a font description.
#include "engine/res/bmfont.h"
#include "fuzz/fuzz_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)engine::parseBMFont(fuzz::text(data, size), "fonts/fuzz.fnt");
  return 0;
}
