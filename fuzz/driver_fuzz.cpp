// The whole headless driver on a fuzzed script: level 1 of the shipped
// content, a fixed seed and clock, the trace thrown away. Whatever the script
// says, the driver ends with a status, never a crash or a hang (waits are
// bounded, so a few lines cannot hold it for long).
#include <sstream>

#include "fuzz/fuzz_main.h"
#include "game/sim/sim_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(fuzz::text(data, size));
  std::ostringstream out, err;
  (void)sim::runSim({"--level", "1", "--seed", "3", "--clock", "2026-12-23 12:00:00", "--script", "-"}, in, out, err);
  return 0;
}
