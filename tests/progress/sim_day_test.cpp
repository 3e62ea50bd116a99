// The daily counters' day test through the headless driver: its --clock is
// the local clock the counters read, and --save keeps the store between runs.
#include <gtest/gtest.h>

#include <string>

#include "tests/sim/driver_run.h"

namespace {

using simtest::savedValue;
using simtest::tempPath;

// Runs the driver on the fixture level with `script`; returns the trace.
std::string runSim(const std::string& save, const std::string& clock, const std::string& script) {
  return simtest::runDriver(
      "--content '" + simtest::kFixtureContent + "' --level 3 --seed 1 --save '" + save + "' --clock '" + clock + "'",
      script);
}

TEST(DailyCountersInTheDriver, TheDayComesFromTheDriversClock) {
  const std::string save = tempPath("save.db");
  // Started a minute before midnight: the run keeps its first day even
  // after the clock has passed midnight.
  std::string trace = runSim(save, "2026-03-01 23:59:00", "wait 120\nbackground\n");
  EXPECT_EQ(savedValue(trace, "Today"), "59");
  EXPECT_EQ(savedValue(trace, "User_goldNumber"), "100");

  // The next start on a new day belongs to the new day.
  trace = runSim(save, "2026-03-02 08:00:00", "background\n");
  EXPECT_EQ(savedValue(trace, "Today"), "60");
  EXPECT_EQ(savedValue(trace, "Today_GetStarNumber"), "0");
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((save + suffix).c_str());
}

}  // namespace
