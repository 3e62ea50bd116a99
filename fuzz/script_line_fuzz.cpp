// One line of a driver script: parsed into a command or refused with a reason.
#include "fuzz/fuzz_main.h"
#include "game/sim/runner.h"
#include "game/sim/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line = fuzz::text(data, size);
  (void)sim::parseScriptLine(line, 1, sim::Runner::commands());
  return 0;
}
