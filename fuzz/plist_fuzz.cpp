// Property lists: any text is read into a value or refused with a reason.
#include "engine/res/plist.h"
#include "fuzz/fuzz_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto r = engine::parsePlist(fuzz::text(data, size), "fuzz.plist");
  if (r.ok()) (void)r.value().asString();
  return 0;
}
