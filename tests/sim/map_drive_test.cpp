// The level map driven through the driver program from launch: the first
// level left through the settings menu, the map's buttons pressed by name,
// and the back key closing one dialog at a time before asking to leave.
#include "tests/sim/driver_run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kSim = ALLOTMENT_BINARY_DIR "/apps/allotment-sim";

using simtest::slurp;
using simtest::linesWith;

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

TEST(MapDrive, FromLaunchTheMapsButtonsOpenTheirDialogsAndBackClosesThemOneByOne) {
  const std::string in = simtest::tempPath("map-script"), out = simtest::tempPath("map-trace"),
                    err = simtest::tempPath("map-err");
  std::ofstream(in) << "wait 4\nsettle\n"                                    // level 1, the first run
                       "press settingsButton\nwait 0.3\npress exitButton\n"  // leave it for the map
                       "wait 1\nui\n"
                       "press level_1\nwait 0.5\nui\n"
                       "key back\nwait 0.5\nui\n"
                       "press map_shop\nwait 0.5\nkey back\nwait 0.5\n"
                       "key back\n";
  const std::string cmd = "'" + kSim + "' --start --seed 1 --clock '2026-12-23 12:00:00' --script '" + in +
                          "' --trace '" + out + "' 2> '" + err + "'";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << slurp(err);
  const std::string trace = slurp(out);

  const std::vector<std::string> ui = linesWith(trace, "\"event\":\"ui\"");
  ASSERT_EQ(ui.size(), 3u) << trace;
  EXPECT_TRUE(has(ui[0], "\"scene\":\"InterFaceScene\"")) << ui[0];
  // Level 1 open, level 2 locked; the head-up buttons all reachable.
  EXPECT_TRUE(has(ui[0], "[\"level_1\",")) << ui[0];
  EXPECT_TRUE(has(ui[0], ",true,false],[\"level_3\"")) << ui[0];
  for (const char* name : {"map_shop", "map_backpack", "map_daily", "map_stars", "map_settings", "map_lives"})
    EXPECT_TRUE(has(ui[0], std::string("[\"") + name + "\",")) << name;
  EXPECT_FALSE(has(ui[0], "GameStartLayer"));
  EXPECT_TRUE(has(ui[1], "[\"GameStartLayer\",100]")) << ui[1];
  EXPECT_FALSE(has(ui[2], "GameStartLayer")) << ui[2];

  EXPECT_EQ(linesWith(trace, "\"name\":\"ShopLayer\",\"open\":true").size(), 1u) << trace;
  EXPECT_EQ(linesWith(trace, "\"name\":\"ShopLayer\",\"open\":false").size(), 1u) << trace;
  // With nothing left to close the host hears that the player wants to leave.
  const std::vector<std::string> exit = linesWith(trace, "\\\"EXIT\\\"");
  ASSERT_EQ(exit.size(), 1u) << trace;
  EXPECT_GT(trace.find(exit[0]), trace.find("\"name\":\"ShopLayer\",\"open\":false"));
}

}  // namespace
