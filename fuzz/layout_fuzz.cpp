// Layout files ("csb/..."): any text is read into a layout or refused.
#include "engine/ui/layout_file.h"
#include "fuzz/fuzz_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::ui::LayoutFile layout;
  std::string error;
  (void)engine::ui::parseLayout(fuzz::text(data, size), layout, error);
  return 0;
}
