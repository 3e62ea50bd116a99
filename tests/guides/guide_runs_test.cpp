// The guides of the first levels, played through the driver on the shipped
// levels: one table of scripted runs, each with the moments its trace must
// show in order and the ones it must not show. Then the help screen's pages.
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

std::string tempPath(const std::string& name) {
  return std::string(testing::TempDir()) + "/guide-" + std::to_string(getpid()) + "-" + name;
}

using simtest::slurp;

struct SimRun {
  int status = -1;
  std::string trace;
};

// Runs `script` on level `level` with the save file `save` (kept between runs).
SimRun drive(int level, const std::string& save, const std::string& script, const std::string& extra = "") {
  const std::string in = tempPath("script"), out = tempPath("trace");
  std::ofstream(in, std::ios::binary) << script;
  const std::string cmd = "'" + kSim + "' --level " + std::to_string(level) +
                          " --seed 1 --clock '2026-12-23 12:00:00' --save '" + save + "' --trace-saves " + extra +
                          " --script '" + in + "' > '" + out + "' 2>/dev/null";
  const int raw = std::system(cmd.c_str());
  SimRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.trace = slurp(out);
  std::remove(in.c_str());
  std::remove(out.c_str());
  return r;
}

// Writes settings into a fresh save before the first run.
void seed(const std::string& save, const std::vector<std::pair<std::string, int>>& ints,
          const std::vector<std::pair<std::string, bool>>& bools) {
  for (const char* s : {"", "-journal"}) std::remove((save + s).c_str());
  auto& store = engine::SettingsStore::instance();
  ASSERT_TRUE(store.open(save));
  for (const auto& [k, v] : ints) store.setInt(k, v);
  for (const auto& [k, v] : bools) store.setBool(k, v);
  ASSERT_TRUE(store.flush());
  store.close();
}

std::string tip(int tip) { return "\"tip\":" + std::to_string(tip) + ","; }
std::string saved(const std::string& key, const std::string& value) {
  return "\"event\":\"save\",\"key\":\"" + key + "\",\"value\":\"" + value + "\"";
}
const char* const kAnyGuide = "\"event\":\"guide\"";

struct GuideCase {
  const char* name;
  int level;
  std::vector<std::pair<std::string, int>> seedInts;
  std::vector<std::pair<std::string, bool>> seedBools;
  std::string extra;                 // more options for the driver
  std::vector<std::string> scripts;  // one run each, on the same save
  std::vector<std::string> inOrder;  // in the last run's trace, in this order
  std::vector<std::string> absent;   // never in the last run's trace
};

void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.name; }

const std::string kOpen = "settle\n";
const std::string kLevel1 = kOpen +
                            "press guide_go\nwait 0.3\npress guide_go\nwait 0.3\nswap 3 3 d\nswap 2 4 w\nsettle\npress "
                            "guide_go\nsettle\nbackground\n";

const std::vector<GuideCase> kCases = {
    {"Level1FirstPlay",
     1,
     {},
     {},
     "",
     {kLevel1},
     {tip(103), tip(102), "\"play\":[[3,4],[2,4]]", "\"event\":\"refused\",\"reason\":\"guide\",\"row\":3,\"col\":3",
      saved("showTip1", "true"), tip(0)},
     {"\"event\":\"error\""}},
    {"Level1SecondPlayShowsNothing",
     1,
     {},
     {},
     "",
     {kLevel1, kOpen + "swap 2 4 w\nsettle\n"},
     {"\"event\":\"score\""},
     {kAnyGuide, "\"reason\":\"guide\""}},
    {"Level4SixStepsAndTheHeldRefill",
     4,
     {},
     {},
     "--trace-detail",
     {kOpen + "press guide_go\nwait 0.3\npress guide_go\nwait 0.3\nswap 7 2 s\nsettle\nswap 0 4 d\nsettle\n"
              "swap 2 2 s\nsettle\ndump\npress guide_go\nsettle\npress guide_go\nsettle\n"},
     {tip(106), tip(105), tip(104), tip(103), tip(102), "\"event\":\"board\"", tip(101), "\"event\":\"refill\"",
      saved("showTip4", "true"), tip(0)},
     {"\"event\":\"error\""}},
    {"Level6HasNoGuide", 6, {}, {}, "", {kOpen + "dump\n"}, {"\"event\":\"board\""}, {kAnyGuide}},
    {"Level7ThreeTaps",
     7,
     {},
     {},
     "",
     {kOpen + "press guide_go\nwait 0.2\npress guide_go\nwait 0.2\npress guide_go\nsettle\n"},
     {tip(101), tip(101), tip(101), saved("showTip7", "true"), tip(0)},
     {"\"event\":\"error\""}},
    {"Level9PineCone",
     9,
     {},
     {},
     "",
     {kOpen + "press guide_go\nwait 0.3\nswap 3 5 s\nsettle\n"},
     {tip(102), "\"play\":[[3,5],[2,5]]", saved("showTip9", "true"), tip(0)},
     {"\"event\":\"error\""}},
    {"Level13TwoBoardExchanges",
     13,
     {},
     {},
     "",
     {kOpen + "press guide_go\nwait 0.3\npress guide_go\nwait 0.3\nswap 0 1 w\nsettle\npress guide_go\nsettle\n"
              "swap 4 3 s\nsettle\nswap 3 3 s\nsettle\n"},
     {tip(103), "\"play\":[[1,1],[0,1]]", tip(102), "\"play\":[[4,3],[3,3]]", tip(101), "\"play\":[[3,3],[2,3]]",
      saved("showTip13", "true"), tip(0)},
     {"\"event\":\"error\""}},
    {"Level11HammerOnlyOnTheLiftedCell",
     11,
     {{"maxlevel", 11}},
     {},
     "",
     // a tap off the lifted cell uses nothing; the lifted one takes the hammer
     {kOpen + "press guide_go\nwait 0.3\npress tool_hammer\nwait 0.3\ntap 88 208\nwait 0.3\ntap 400 364\nsettle\n"},
     {tip(101), "\"tool\":0", saved("showTip11", "true"), "\"lifted\":[[2,4]]", tip(0)},
     {"\"event\":\"error\""}},
    {"Level21BoosterExplainedOnce",
     21,
     {},
     {},
     "--boosters potions",
     {kOpen + "swap 5 2 d\nsettle\npress guide_go\nsettle\nbackground\n", kOpen + "dump\n"},
     {"\"event\":\"board\""},
     {saved("tip212223_21", "false"), kAnyGuide}},
    {"Level18ThiefBubbleAndBoardOnce",
     18,
     {{"maxlevel", 18}},
     {},
     "",
     {kOpen + "tap 400 300\nwait 0.5\nui\npress tip_play\nsettle\nbackground\n", kOpen + "dump\n"},
     {"\"event\":\"board\""},
     {kAnyGuide, "ShowTipMapLayer"}},
    {"Level19ThiefIntroductionDrivesHerAway",
     19,
     {{"maxlevel", 19}},
     {},
     "",
     {kOpen + "wait 3\npress thief_intro_lockpaw\nsettle\n"},
     {"\"event\":\"dialog\",\"name\":\"ThiefIntroLayer\",\"open\":true",
      "\"event\":\"dialog\",\"name\":\"ThiefIntroLayer\",\"open\":false", "\"event\":\"thief_away\",\"away\":1",
      saved("isonequxiao", "false")},
     {"\"event\":\"error\""}},
    {"Level19IntroductionOnlyUntilUsed",
     19,
     {{"maxlevel", 19}},
     {},
     "",
     {kOpen + "wait 3\npress thief_intro_lockpaw\nsettle\nbackground\n", kOpen + "wait 3\ndump\n"},
     {"\"event\":\"board\""},
     {"ThiefIntroLayer"}},
    {"Level19IntroductionWaitsForItsButton",
     19,
     {{"maxlevel", 19}},
     {},
     "",
     // a swap under the introduction does nothing; the thief stays until the button
     {kOpen + "wait 3\nswap 3 3 d\nwait 1\ndump\n"},
     {"\"event\":\"dialog\",\"name\":\"ThiefIntroLayer\",\"open\":true", "\"event\":\"board\""},
     {"\"moves\":39", "\"thief_away\"", "\"name\":\"ThiefIntroLayer\",\"open\":false"}},
    {"LevelWithoutTipPositions", 2, {}, {}, "", {kOpen + "dump\n"}, {"\"event\":\"board\""}, {kAnyGuide}},
};

class GuideRuns : public ::testing::TestWithParam<GuideCase> {};

TEST_P(GuideRuns, FollowTheirSteps) {
  const GuideCase& c = GetParam();
  const std::string save = tempPath(std::string(c.name) + ".db");
  seed(save, c.seedInts, c.seedBools);
  SimRun r;
  for (const std::string& script : c.scripts) {
    r = drive(c.level, save, script, c.extra);
    ASSERT_EQ(r.status, 0) << r.trace;
  }
  size_t at = 0;
  for (const std::string& part : c.inOrder) {
    const size_t found = r.trace.find(part, at);
    ASSERT_NE(found, std::string::npos) << "missing (in order): " << part << "\n" << r.trace;
    at = found + 1;
  }
  for (const std::string& part : c.absent) EXPECT_EQ(r.trace.find(part), std::string::npos) << part << "\n" << r.trace;
  for (const char* s : {"", "-journal"}) std::remove((save + s).c_str());
}

INSTANTIATE_TEST_SUITE_P(Table, GuideRuns, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GuideCase>& i) { return std::string(i.param.name); });

// The first run of level 18 shows the thief's bubble, then her board; its
// play button ends the guide.
TEST(GuideRuns, Level18FirstRunShowsTheThiefAndHerBoard) {
  const std::string save = tempPath("level18.db");
  seed(save, {{"maxlevel", 18}}, {});
  SimRun r = drive(18, save, kOpen + "tap 400 300\nwait 0.5\npress tip_play\nsettle\n");
  ASSERT_EQ(r.status, 0) << r.trace;
  const size_t bubble = r.trace.find(saved("showTip18", "true"));
  const size_t board = r.trace.find("\"event\":\"dialog\",\"name\":\"ShowTipMapLayer\",\"open\":true");
  const size_t gone = r.trace.find("\"event\":\"dialog\",\"name\":\"ShowTipMapLayer\",\"open\":false");
  ASSERT_NE(bubble, std::string::npos) << r.trace;
  ASSERT_NE(board, std::string::npos) << r.trace;
  ASSERT_NE(gone, std::string::npos) << r.trace;
  EXPECT_LT(bubble, board);
  EXPECT_LT(board, gone);
  for (const char* s : {"", "-journal"}) std::remove((save + s).c_str());
}

// The help screen from the play screen's menu: back is disabled on page 1,
// five nexts reach page 6 and disable next, the close button removes it and
// its background from any page. (A page's own close lies exactly under the
// screen's one, so the screen's is the one a finger meets.)
TEST(HelpScreen, PagesTurnAndCloseFromAnyPage) {
  const std::string save = tempPath("help.db");
  seed(save, {}, {{"showTip6", true}});
  const std::string menu = kOpen + "press settingsButton\nwait 0.4\npress helpButton\nwait 0.2\n";
  SimRun back = drive(6, save, menu + "press help_back\n");
  EXPECT_EQ(back.status, 2);
  EXPECT_NE(back.trace.find("help_back\\\" is disabled"), std::string::npos) << back.trace;

  std::string turns = menu;
  for (int i = 0; i < 5; ++i) turns += "press help_next\n";
  SimRun last = drive(6, save, turns + "press help_next\n");
  EXPECT_EQ(last.status, 2);
  EXPECT_NE(last.trace.find("help_next\\\" is disabled"), std::string::npos) << last.trace;

  SimRun closed = drive(6, save, menu + "press help_next\npress help_next\npress help_close\nwait 0.2\nui\n");
  ASSERT_EQ(closed.status, 0) << closed.trace;
  EXPECT_NE(closed.trace.find("\"event\":\"dialog\",\"name\":\"Help\",\"open\":false"), std::string::npos)
      << closed.trace;
  const size_t ui = closed.trace.rfind("\"event\":\"ui\"");
  ASSERT_NE(ui, std::string::npos);
  EXPECT_EQ(closed.trace.find("SwallowLayer", ui), std::string::npos) << closed.trace.substr(ui);
  for (const char* s : {"", "-journal"}) std::remove((save + s).c_str());
}

// The part of a `ui` event's widget entry after its name: its box and state.
std::string widgetBox(const std::string& trace, const std::string& name) {
  const std::string key = "[\"" + name + "\",";
  const size_t at = trace.rfind(key);
  if (at == std::string::npos) return "";
  return trace.substr(at + key.size(), trace.find(']', at) - at - key.size());
}

// Each page's own close button, on the page shown, stands exactly where the
// screen's close button does: one button to see, not two overlapping.
TEST(HelpScreen, EachPageCloseFallsOnTheScreenClose) {
  const std::string save = tempPath("help-close.db");
  seed(save, {}, {{"showTip6", true}});
  std::string script = kOpen + "press settingsButton\nwait 0.4\npress helpButton\nwait 0.2\nui\n";
  for (int i = 0; i < 5; ++i) script += "press help_next\nui\n";
  const std::string trace = drive(6, save, script).trace;
  size_t from = 0;
  for (int page = 1; page <= 6; ++page) {
    const size_t ui = trace.find("\"event\":\"ui\"", from);
    ASSERT_NE(ui, std::string::npos) << trace;
    const std::string frame = trace.substr(ui, trace.find('\n', ui) - ui);
    const std::string screen = widgetBox(frame, "help_close");
    EXPECT_FALSE(screen.empty()) << frame;
    EXPECT_EQ(widgetBox(frame, "help_close" + std::to_string(page)), screen) << "page " << page;
    from = ui + 1;
  }
  for (const char* s : {"", "-journal"}) std::remove((save + s).c_str());
}

}  // namespace
