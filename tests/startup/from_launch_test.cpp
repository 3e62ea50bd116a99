// The driver program run from launch: a new player's first run straight into
// level 1 and through it, and a later start through the map and the level
// start dialog into a level.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/settings_store.h"
#include "tests/sim/driver_run.h"

namespace {

const std::string kSim = ALLOTMENT_BINARY_DIR "/apps/allotment-sim";
const std::string kFixtures = ALLOTMENT_TEST_DIR "/fixtures";

struct SimRun {
  int status = -1;
  std::string trace;
};

std::string temp(const std::string& name) { return "/tmp/startup-" + std::to_string(getpid()) + "-" + name; }

using simtest::slurp;

SimRun fromLaunch(const std::string& scriptFile, const std::string& save) {
  const std::string out = temp("trace");
  const std::string cmd = "'" + kSim + "' --start --seed 3 --clock '2026-12-23 12:00:00' --save '" + save +
                          "' --script '" + scriptFile + "' > '" + out + "' 2>/dev/null";
  const int raw = std::system(cmd.c_str());
  SimRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.trace = slurp(out);
  std::remove(out.c_str());
  return r;
}

// The positions of `parts` in the trace, each found after the one before;
// npos from the first one missing on.
std::vector<size_t> inOrder(const std::string& trace, const std::vector<std::string>& parts) {
  std::vector<size_t> at;
  size_t from = 0;
  for (const std::string& p : parts) {
    from = from == std::string::npos ? from : trace.find(p, from);
    at.push_back(from);
  }
  return at;
}

void expectInOrder(const std::string& trace, const std::vector<std::string>& parts) {
  const std::vector<size_t> at = inOrder(trace, parts);
  for (size_t i = 0; i < parts.size(); ++i) EXPECT_NE(at[i], std::string::npos) << "missing in order: " << parts[i];
}

std::string event(const char* code, const char* info) {
  return std::string("\\\"eventcode\\\":\\\"") + code + "\\\",\\\"info\\\":\\\"" + info + "\\\"";
}

TEST(FromLaunch, ANewPlayerGoesThroughLoadingStraightIntoLevelOneAndAfterItsWinToTheMap) {
  const std::string save = temp("first.db");
  SimRun r = fromLaunch(kFixtures + "/first_run.txt", save);
  ASSERT_EQ(r.status, 0) << r.trace;
  expectInOrder(r.trace, {"\"event\":\"scene\",\"name\":\"LoadingSceneTwo\"", event("start_level", "0"),
                          event("finish_level", "0"), event("start_level", "1"),
                          "\"event\":\"scene\",\"name\":\"GameScene\"", "\"level\":1,"});
  // No map before level 1; after its win the map, and level 2's start dialog by itself.
  const size_t won = r.trace.find("\"event\":\"level_end\",\"won\":1");
  ASSERT_NE(won, std::string::npos) << r.trace;
  EXPECT_GT(r.trace.find("InterFaceScene"), won);
  expectInOrder(r.trace.substr(won), {"\"name\":\"GameEndLayer\",\"open\":true", "\"name\":\"InterFaceScene\"",
                                      "\"name\":\"GameStartLayer\",\"open\":true"});
  for (const char* s : {"", "-journal"}) std::remove((save + s).c_str());
}

TEST(FromLaunch, ALaterStartGoesThroughTheMapAndTheStartDialogIntoALevel) {
  const std::string save = temp("later.db");
  auto& store = engine::SettingsStore::instance();
  ASSERT_TRUE(store.open(save));
  store.setBool("isOneComeOn1Level", false);
  store.setInt("maxlevel", 2);
  ASSERT_TRUE(store.flush());
  store.close();
  const std::string script = temp("later.txt");
  std::ofstream(script) << "wait 1\npress level_2\nwait 0.5\nui\npress btn\nwait 1.2\ndump\nbackground\n";
  SimRun r = fromLaunch(script, save);
  ASSERT_EQ(r.status, 0) << r.trace;
  expectInOrder(r.trace,
                {"\"event\":\"scene\",\"name\":\"LoadingSceneTwo\"", "\"event\":\"scene\",\"name\":\"InterFaceScene\"",
                 "[\"GameStartLayer\",100]", event("start_level", "2"), "\"event\":\"scene\",\"name\":\"GameScene\"",
                 "\"event\":\"board\",\"level\":2,"});
  EXPECT_EQ(r.trace.find(event("start_level", "0")), std::string::npos) << "not a new player";
  // Level 2 cost a life and is where the map returns to.
  ASSERT_TRUE(store.open(save));
  EXPECT_EQ(store.getInt("life", -1), 4);
  EXPECT_EQ(store.getInt("navigation", -1), 2);
  store.close();
  std::remove(script.c_str());
  for (const char* s : {"", "-journal"}) std::remove((save + s).c_str());
}

}  // namespace
