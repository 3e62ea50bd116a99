// Three levels won in a row from launch through the driver program: each win
// sends the player back to the map, which moves the marker on, raises
// "maxlevel" and opens the next level's start dialog by itself.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/settings_store.h"
#include "game/progress/settings.h"
#include "tests/board/board_fixture.h"
#include "tests/sim/driver_run.h"

namespace {

const std::string kSim = ALLOTMENT_BINARY_DIR "/apps/allotment-sim";

// A swap of the bottom row's second vegetable upwards lines up three of kind
// 0, which is the level's whole target.
const std::vector<std::string> kOneSwapWins = {
    "1 11 21 31 1",   //
    "21 31 1 11 21",  //
    "1 11 21 31 1",   //
    "11 1 31 21 11",  //
    "31 21 1 1 41",
};

using simtest::slurp;
using simtest::linesWith;

class MapJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/map_journey_XXXXXX";
    dir_ = mkdtemp(tmpl);
    LevelEntry entry;
    entry.condition = "0:3";
    entry.moves = 3;
    std::ofstream(dir_ + "/target.plist") << plistFor(entry);
    for (int n = 1; n <= 3; ++n) std::ofstream(dir_ + "/level" + std::to_string(n) + ".tmx") << tmxFor(kOneSwapWins);
  }
  void TearDown() override { (void)std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string dir_;
};

TEST_F(MapJourney, WinningLevelsOneToThreeFromLaunchOpensEachNextLevelOnTheMap) {
  const std::string play = "settle\nswap 0 1 w\nsettle\nwait 8\n";  // win, then the win dialog's bonus
  std::string script = "wait 4\n" + play;                           // the first run opens level 1
  for (int won = 1; won <= 3; ++won) {
    script += "press btn\nwait 2\nui\n";                  // "next": the map, then the start dialog
    if (won < 3) script += "press btn\nwait 4\n" + play;  // play the next level
  }
  script += "background\n";  // the store is flushed as the application leaves
  const std::string in = dir_ + "/script", out = dir_ + "/trace", err = dir_ + "/err", store = dir_ + "/save.db";
  std::ofstream(in) << script;
  const std::string cmd = "'" + kSim + "' --content '" + dir_ + "' --save '" + store +
                          "' --start --seed 1 --clock '2026-12-23 12:00:00' --script '" + in + "' --trace '" + out +
                          "' 2> '" + err + "'";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << slurp(err);
  const std::string trace = slurp(out);

  const std::vector<std::string> ui = linesWith(trace, "\"event\":\"ui\"");
  ASSERT_EQ(ui.size(), 3u) << trace;
  for (int won = 1; won <= 3; ++won) {
    const std::string& view = ui[won - 1];
    EXPECT_NE(view.find("\"scene\":\"InterFaceScene\""), std::string::npos) << view;
    EXPECT_NE(view.find("[\"GameStartLayer\",100]"), std::string::npos) << "after level " << won << ": " << view;
    // The level just reached is open, the one after it still locked.
    const std::string next = "[\"level_" + std::to_string(won + 1) + "\",";
    const size_t at = view.find(next);
    ASSERT_NE(at, std::string::npos) << view;
    EXPECT_EQ(view.substr(view.find(']', at) - 9, 9), "true,true") << view.substr(at, 60);
    const size_t after = view.find("[\"level_" + std::to_string(won + 2) + "\",");
    EXPECT_EQ(view.substr(view.find(']', after) - 10, 10), "true,false") << view.substr(after, 60);
  }
  EXPECT_EQ(linesWith(trace, "\"name\":\"GameEndLayer\",\"open\":true").size(), 3u) << trace;
  ASSERT_TRUE(engine::SettingsStore::instance().open(store));
  EXPECT_EQ(readSetting(SaveKey::MaxLevel), 4);
  EXPECT_EQ(readSetting(SaveKey::LevelsUnlocked), 3);
  engine::SettingsStore::instance().close();
}

}  // namespace
