// The back key through the driver program: the topmost open dialog or screen
// takes it and closes as its own close button would, on the play screen and
// on the level map, one thing per press.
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

// Level 3 once its target banner has gone; the map reached from launch by
// leaving the first level.
const char* const kOnLevel = "settle\n";
const char* const kOnMap = "wait 4\nsettle\npress settingsButton\nwait 0.3\npress exitButton\nwait 1\n";

// One run of the driver. The members with defaults stand last so that most cases can leave them
// out.
struct BackKeyCase {
  const char* what;
  bool onMap;
  const char* script;                // ends with `ui`
  std::vector<std::string> dialogs;  // the dialogs opened and closed, "Name+" / "Name-", banner left out
  const char* shownAtEnd;            // in the last `ui` event
  const char* before = nullptr;      // what comes before the script, when not the usual
  int level = 3;
};

using simtest::slurp;

// Returns the raw text after the key up to the next comma or closing brace, so a string keeps its
// quotes: from {"name":"Help","open":true} the name is "Help" with its quotes and open is true
// without any. It suits flat values only, as a comma inside a string would cut it short. A missing
// field gives an empty string.
std::string field(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const size_t at = line.find(key);
  if (at == std::string::npos) return "";
  const size_t from = at + key.size();
  return line.substr(from, line.find_first_of(",}", from) - from);
}

class BackKey : public testing::TestWithParam<BackKeyCase> {};

// Writes the script to a file, runs the driver on it as a separate process, then reduces the trace
// to two things: the ordered list of dialog openings and closings, and the last ui event, which
// shows the state the back key left behind.
TEST_P(BackKey, ClosesTheTopmostThingFirst) {
  const BackKeyCase& c = GetParam();
  const std::string in = simtest::tempPath("back-script"), out = simtest::tempPath("back-trace"),
                    err = simtest::tempPath("back-err");
  // Only a null before selects the usual lead-in. An empty string counts as given, so the banner
  // case starts its script at once, while the banner is still up.
  std::ofstream(in) << (c.before ? c.before : c.onMap ? kOnMap : kOnLevel) << c.script;
  // The fixed seed and clock keep each run repeatable. A map case starts with --start and ignores
  // the level.
  const std::string cmd = "'" + kSim + "' " + (c.onMap ? "--start" : "--level " + std::to_string(c.level)) +
                          " --seed 1 --clock '2026-12-23 12:00:00' --script '" + in + "' --trace '" + out + "' 2> '" +
                          err + "'";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << slurp(err);
  const std::string trace = slurp(out);

  std::vector<std::string> dialogs;
  std::string lastUi;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    // Each ui event replaces the one before, so the check at the end sees the state after the
    // final key press.
    if (line.find("\"event\":\"ui\"") != std::string::npos) lastUi = line;
    if (line.find("\"event\":\"dialog\"") == std::string::npos) continue;
    const std::string name = field(line, "name");
    // The name is compared with its quotes because field leaves them on.
    if (name == "\"InterFaceTarget\"") continue;
    // Strips the quotes and adds the direction: "Help" with quotes is 6 characters, substr(1, 4)
    // gives Help, and open true makes it Help+.
    dialogs.push_back(name.substr(1, name.size() - 2) + (field(line, "open") == "true" ? "+" : "-"));
  }
  // The whole list must match in order, so an extra dialog, or a second one closed by the same
  // press, fails the case.
  EXPECT_EQ(dialogs, c.dialogs) << c.what << "\n" << trace;
  EXPECT_NE(lastUi.find(c.shownAtEnd), std::string::npos) << c.what << "\n" << lastUi;
  // Something was still open, so the player was never asked to leave the game.
  EXPECT_EQ(trace.find("\\\"EXIT\\\""), std::string::npos) << c.what;
}

// The numbers after a button name in shownAtEnd tell the menu's state: on the play screen
// helpButton is at 655,345 while the menu is unfolded and at 695.5,70.5 once it is folded. The
// first two cases differ by one back press and so by that position.
const BackKeyCase kCases[] = {
    {"help over the settings menu: help closes, the menu stays unfolded", false,
     "press settingsButton\nwait 0.3\npress helpButton\nwait 0.3\nkey back\nwait 0.5\nui\n",
     {"Help+", "Help-"},
     "[\"helpButton\",655,345,"},
    {"then the next press folds the menu", false,
     "press settingsButton\nwait 0.3\npress helpButton\nwait 0.3\nkey back\nwait 0.5\nkey back\nwait 0.5\nui\n",
     {"Help+", "Help-"},
     "[\"helpButton\",695.5,70.5,"},
    {"buy-one dialog over the shop on the play screen: only the buy-one dialog closes", false,
     "press gold_addBtn\nwait 1\npress propBtn\nwait 1\npress buyBtn8\nwait 0.5\nkey back\nwait 1\nui\n",
     {"ShopLayer+", "ShopBuyGropLayer+", "ShopBuyGropLayer-"},
     "[\"ShopLayer\",10000]"},
    {"shop on the play screen: it closes and the menu stays folded", false,
     "press gold_addBtn\nwait 1\nkey back\nwait 1\nui\n",
     {"ShopLayer+", "ShopLayer-"},
     "[\"helpButton\",695.5,70.5,"},
    {"shop over the map: it closes, the map stays", true,
     "press map_shop\nwait 0.5\nkey back\nwait 1\nui\n",
     {"ShopLayer+", "ShopLayer-"},
     "[\"map_shop\","},
    {"help over the map's settings column: help closes, the column stays open", true,
     "press map_settings\nwait 0.5\npress map_help\nwait 0.5\nkey back\nwait 0.5\nui\n",
     {"Help+", "Help-"},
     "[\"map_help\",710,355,"},
    {"buy-one dialog over the map's shop: only the buy-one dialog closes", true,
     "press map_shop\nwait 1\npress propBtn\nwait 1\npress buyBtn8\nwait 0.5\nkey back\nwait 1\nui\n",
     {"ShopLayer+", "ShopBuyGropLayer+", "ShopBuyGropLayer-"},
     "\"ShopLayer\""},
    {"the target banner: the back key waits for it, the menu stays folded", false,
     "wait 0.5\nkey back\nwait 3\nui\n",
     {},
     "[\"helpButton\",695.5,70.5,",
     ""},
    {"level 18's thief board: it goes as its play button sends it", false,
     "tap 400 200\nwait 1\nkey back\nwait 1\nui\n",
     {"ShowTipMapLayer+", "ShowTipMapLayer-"},
     "[\"helpButton\",695.5,70.5,",
     "wait 4\n",
     18},
    {"level 19's thief introduction: it goes as its lock-paw button sends it", false,
     "key back\nwait 1\nui\n",
     {"ThiefIntroLayer+", "ThiefIntroLayer-"},
     "[\"helpButton\",695.5,70.5,",
     "wait 4\n",
     19},
};

// Makes a separate test of each entry in kCases, so one failing case does not stop the others.
INSTANTIATE_TEST_SUITE_P(Dialogs, BackKey, testing::ValuesIn(kCases));

}  // namespace
