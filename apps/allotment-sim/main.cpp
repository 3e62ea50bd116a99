// allotment-sim: the game run headless from a script; see docs/trace.md.
#include "game/sim/sim_main.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  return sim::runSim(args, std::cin, std::cout, std::cerr);
}
