// Driving the screens by name through the driver program: `press` on the
// play screen's settings menu and the five-more-moves offer, what `ui`
// shows, and the `dialog` events of the shop the offer opens.
#include "tests/sim/driver_run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/store/settings_store.h"

namespace {

const std::string kSim = ALLOTMENT_BINARY_DIR "/apps/allotment-sim";
const std::string kFixtures = ALLOTMENT_TEST_DIR "/fixtures/content";

struct SimRun {
  int status = -1;
  std::string trace, err;
};

using simtest::slurp;

// Runs `script` on fixture level `level` once the level's target banner,
// which takes every touch, has gone; `extra` adds options.
SimRun drive(int level, const std::string& script, const std::string& extra = "") {
  const std::string in = simtest::tempPath("press-script"), out = simtest::tempPath("press-trace"),
                    err = simtest::tempPath("press-err");
  std::ofstream(in, std::ios::binary) << "settle\n" << script;
  const std::string cmd = "'" + kSim + "' --content '" + kFixtures + "' --level " + std::to_string(level) +
                          " --seed 1 --clock '2026-12-23 12:00:00' " + extra + " --script '" + in + "' > '" + out +
                          "' 2> '" + err + "'";
  const int raw = std::system(cmd.c_str());
  SimRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.trace = slurp(out);
  r.err = slurp(err);
  return r;
}

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The first line of the trace holding `what`, or "".
std::string lineWith(const std::string& trace, const std::string& what) {
  const size_t at = trace.find(what);
  if (at == std::string::npos) return "";
  const size_t start = trace.rfind('\n', at) == std::string::npos ? 0 : trace.rfind('\n', at) + 1;
  return trace.substr(start, trace.find('\n', at) - start);
}

TEST(Press, OpensTheSettingsMenuAndSwitchesTheMusicOff) {
  SimRun r =
      drive(3, "press settingsButton\nwait 0.3\npress musicButton\nwait 0.1\npress musicButton\n", "--trace-saves");
  ASSERT_EQ(r.status, 0) << r.err;
  // The switch writes "music" at once, off and then on again.
  const size_t saved = r.trace.find("\"event\":\"save\",\"key\":\"music\",\"value\":\"false\"");
  ASSERT_NE(saved, std::string::npos) << r.trace;
  EXPECT_NE(r.trace.find("\"event\":\"save\",\"key\":\"music\",\"value\":\"true\"", saved), std::string::npos);
  // Off stops the game music; on again starts it.
  const size_t off = r.trace.find("\"event\":\"music\",\"file\":null", r.trace.find("\"t\":2.6"));
  ASSERT_NE(off, std::string::npos) << r.trace;
  EXPECT_NE(r.trace.find("\"file\":\"Game_bg.mp3\"", off), std::string::npos) << r.trace;
}

TEST(Press, IsRecordedAsTheTouchesItMadeAndReplaysToTheSameTrace) {
  const std::string record = simtest::tempPath("press-record");
  SimRun first = drive(3, "press settingsButton\nwait 0.3\npress soundButton\nui\n", "--record '" + record + "'");
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string replay = slurp(record);
  EXPECT_TRUE(has(replay, "touch began 700 75\n")) << replay;
  EXPECT_TRUE(has(replay, " ui\n")) << replay;
  const std::string out = simtest::tempPath("press-replayed");
  const std::string cmd = "'" + kSim + "' --content '" + kFixtures + "' --replay '" + record + "' > '" + out + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(slurp(out), first.trace);
}

struct Refusal {
  const char* script;
  const char* message;  // the error must hold this
};

class PressRefused : public testing::TestWithParam<Refusal> {};

// Each refusal is an error event naming the line, and exit status 2.
TEST_P(PressRefused, IsAnErrorNamingWhatCanBePressed) {
  SimRun r = drive(3, GetParam().script);
  EXPECT_EQ(r.status, 2) << r.trace;
  const std::string error = lineWith(r.trace, "\"event\":\"error\"");
  EXPECT_TRUE(has(error, "\"line\":")) << r.trace;
  EXPECT_TRUE(has(error, GetParam().message)) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PressRefused,
    testing::Values(
        // The menu's dim takes every touch under it, so the shop button of the top panel cannot be reached.
        Refusal{"press settingsButton\nwait 0.3\npress gold_addBtn\n", "\\\"gold_addBtn\\\" is covered by dimLayer"},
        Refusal{"press nothingLikeThis\n",
                "nothing called \\\"nothingLikeThis\\\" is on screen; pressable now: "
                "gold_addBtn, musicButton"},
        Refusal{"press score_bg\n", "\\\"score_bg\\\" is not touchable"},
        Refusal{"press settingsButton 1\n", "only one \\\"settingsButton\\\""},
        // Folded, the music button lies under the settings button, which takes the touch.
        Refusal{"press musicButton\n", "\\\"musicButton\\\" is covered by Menu"},
        Refusal{"press settingsButton\nwait 0.3\npress exitButton\npress settingsButton\n", "being replaced"}));

TEST(Ui, ListsThePlayScreensHeadsUpWidgetsAndTexts) {
  SimRun r = drive(3, "ui\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string ui = lineWith(r.trace, "\"event\":\"ui\"");
  EXPECT_TRUE(has(ui, "\"scene\":\"GameScene\",\"layers\":[[\"GameScene\",0]]")) << ui;
  EXPECT_TRUE(has(ui, "[\"gold_addBtn\",181,897,44,44,true,true]")) << ui;
  EXPECT_TRUE(has(ui, "[\"settingsButton\",655,30,90,90,true,true]")) << ui;
  // The level, the gold, the score and the moves.
  EXPECT_TRUE(has(ui, "[\"levelLabel\",\"3\",124,1155]")) << ui;
  EXPECT_TRUE(has(ui, "[\"goldLabel\",\"100\",115,919]")) << ui;
  EXPECT_TRUE(has(ui, "[\"scoreLabel\",\"0\",635,1113]")) << ui;
  EXPECT_TRUE(has(ui, "[\"movesLabel\",\"12\",70,1215]")) << ui;
}

TEST(Dialog, OpensAndClosesAroundTheShopOfTheFiveMoreMovesOffer) {
  // Too little gold for five more moves: the offer opens the shop.
  const std::string save = simtest::tempPath("press-save.db");
  auto& store = engine::SettingsStore::instance();
  ASSERT_TRUE(store.open(save));
  store.setInt("User_goldNumber", 10);
  ASSERT_TRUE(store.flush());
  store.close();

  SimRun r = drive(5, "swap 1 2 s\nsettle\nwait 1\npress left5Button\nwait 0.5\npress Button_3\nwait 0.5\nui\n",
                   "--save '" + save + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const size_t open = r.trace.find("{\"t\":4.216667,\"event\":\"dialog\",\"name\":\"ShopLayer\",\"open\":true}\n");
  ASSERT_NE(open, std::string::npos) << r.trace;
  EXPECT_NE(r.trace.find("\"event\":\"five_moves\",\"bought\":0,\"gold\":10", open), std::string::npos) << r.trace;
  // The shop's close button, then its closing animation (16 frames).
  EXPECT_NE(r.trace.find("{\"t\":4.983334,\"event\":\"dialog\",\"name\":\"ShopLayer\",\"open\":false}\n", open),
            std::string::npos)
      << r.trace;
  EXPECT_TRUE(has(lineWith(r.trace, "\"event\":\"ui\""), "\"layers\":[[\"GameScene\",0]]")) << r.trace;
}

TEST(Dialog, IsInTheUiStackWhileOpen) {
  SimRun r = drive(3, "press gold_addBtn\nui\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(lineWith(r.trace, "\"event\":\"ui\""), "\"layers\":[[\"GameScene\",0],[\"ShopLayer\",10000]]"))
      << r.trace;
  // The shop takes every touch: the settings button under it cannot be pressed.
  SimRun covered = drive(3, "press gold_addBtn\npress settingsButton\n");
  EXPECT_EQ(covered.status, 2);
  EXPECT_TRUE(has(covered.trace, "covered by ShopLayer")) << covered.trace;
}

}  // namespace
