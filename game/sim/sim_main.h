// The whole headless driver behind apps/allotment-sim/main.cpp: reads the
// command line, opens the trace, the script or replay and the record, starts
// the game and runs. Returns the exit status (see runner.h).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace sim {

int runSim(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace sim
