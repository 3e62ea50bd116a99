// The daily counters' day test through the headless driver: its --clock is
// the local clock the counters read, and --save keeps the store between runs.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kSim = ALLOTMENT_BINARY_DIR "/apps/allotment-sim";
const std::string kContent = ALLOTMENT_SOURCE_DIR "/tests/sim/fixtures/content";

std::string tempPath(const std::string& name) {
  return std::string(testing::TempDir()) + "progress-day-" + std::to_string(::getpid()) + "-" + name;
}

// Runs the driver on the fixture level with `script`; returns the trace.
std::string runSim(const std::string& save, const std::string& clock, const std::string& script) {
  const std::string in = tempPath("script"), out = tempPath("trace");
  std::ofstream(in) << script;
  const std::string cmd = "'" + kSim + "' --content '" + kContent + "' --level 3 --seed 1 --save '" + save +
                          "' --clock '" + clock + "' --script '" + in + "' > '" + out + "' 2>/dev/null";
  const int raw = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
  std::ifstream trace(out);
  std::stringstream text;
  text << trace.rdbuf();
  std::remove(in.c_str());
  std::remove(out.c_str());
  return text.str();
}

// The value the last background event saved under `key`.
std::string savedValue(const std::string& trace, const std::string& key) {
  const std::string needle = "[\"" + key + "\",\"";
  const std::size_t at = trace.rfind(needle);
  if (at == std::string::npos) return "(not saved)";
  const std::size_t from = at + needle.size();
  return trace.substr(from, trace.find('"', from) - from);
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
