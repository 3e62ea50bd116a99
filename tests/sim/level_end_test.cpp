// Playing a level to its end through the driver and pressing through every
// dialog path, with the saved keys in the trace (fixtures/level_end: a fully
// written 5 x 4 board; "swap 1 2 s" reaches the target, "swap 2 2 w" only
// spends the move). And the life clock's catch-up on the driver's clock.
#include "tests/sim/driver_run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include "engine/store/settings_store.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kSim = ALLOTMENT_BINARY_DIR "/apps/allotment-sim";
const std::string kFixtures = ALLOTMENT_TEST_DIR "/fixtures/level_end";

// A status of -1 means that the driver did not exit by itself, for example because a signal ended
// it.
struct Result {
  int status = -1;
  std::string out, err;
};

using simtest::slurp;

// Runs one level on the fixtures with the script on standard input and collects the trace and the
// error stream apart, so a failed status can be reported with the driver's own message. extra goes
// into the shell command as it is, so the caller must quote any path in it.
Result play(int level, const std::string& script, const std::string& extra = "") {
  const std::string in = simtest::tempPath("le_in"), out = simtest::tempPath("le_out"),
                    err = simtest::tempPath("le_err");
  std::ofstream(in, std::ios::binary) << script;
  const std::string cmd = "'" + kSim + "' --content '" + kFixtures + "' --level " + std::to_string(level) +
                          " --seed 3 --clock '2026-12-23 12:00:00' --trace-saves " + extra + " --script - < '" + in +
                          "' > '" + out + "' 2> '" + err + "'";
  const int raw = std::system(cmd.c_str());
  Result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

// Looks for key and value side by side in one save event, with the value as quoted text even for
// numbers. It finds a match anywhere in the trace, so it tells that the value was saved at some
// time, not that it was the last one.
bool saved(const Result& r, const std::string& key, const std::string& value) {
  return r.out.find("\"event\":\"save\",\"key\":\"" + key + "\",\"value\":\"" + value + "\"") != std::string::npos;
}
bool has(const Result& r, const std::string& text) { return r.out.find(text) != std::string::npos; }

// A save of a player past level 4 (who sees the close buttons and videos).
std::string savePastLevelFour(int lives = 5) {
  const std::string path = simtest::tempPath("le_past4.db");
  // Removes what an earlier run may have left, so the store holds only the settings written below.
  std::remove(path.c_str());
  auto& store = engine::SettingsStore::instance();
  store.open(path);
  store.setInt("maxlevel", 5);
  store.setInt("life", lives);
  store.setInt("maxlife", 8);
  store.setBool("isFirstPlayGame", false);
  // The driver is another process and reads the file, so the values must be written out and the
  // store closed before play starts it.
  store.flush();
  store.close();
  return "--save '" + path + "'";
}

// The target banner is up for the first 2.3 s.
const std::string kAfterBanner = "wait 3\n";

// The winning swap spends the only move, so the level ends with 0 moves and goes to the win dialog
// without a bonus round.
TEST(LevelEndScripts, WinThenNextOpensTheMapOnTheNextLevel) {
  const Result r = play(1, kAfterBanner + "swap 1 2 s\nsettle\nwait 8\npress btn\nwait 1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r, "\"event\":\"level_end\",\"won\":1,\"moves\":0"));
  EXPECT_FALSE(has(r, "\"bonus_time\"")) << "won on the last move: no bonus";
  EXPECT_TRUE(saved(r, "level1star", "3"));
  EXPECT_TRUE(saved(r, "star", "3"));
  EXPECT_TRUE(saved(r, "level1score", "600"));
  EXPECT_TRUE(saved(r, "userConjianLife", "1"));
  EXPECT_TRUE(has(r, "\"event\":\"dialog\",\"name\":\"GameEndLayer\",\"open\":true"));
  EXPECT_TRUE(has(r, "\"event\":\"scene\",\"name\":\"InterFaceScene\""));
}

// Here 3 moves are left after the winning swap, so the bonus round runs first; the longer wait
// lets it finish before the close button is pressed.
TEST(LevelEndScripts, WinWithMovesLeftThenCloseOpensTheMap) {
  const Result r = play(2, kAfterBanner + "swap 1 2 s\nsettle\nwait 15\npress Button_3\nwait 1\n", savePastLevelFour());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r, "\"event\":\"dialog\",\"name\":\"LevelComplete\",\"open\":true"));
  EXPECT_TRUE(has(r, "\"event\":\"bonus_time\",\"moves\":3"));
  EXPECT_TRUE(has(r, "\"event\":\"grand_clearance\""));
  EXPECT_TRUE(saved(r, "level2star", "3"));
  EXPECT_TRUE(has(r, "\"event\":\"scene\",\"name\":\"InterFaceScene\""));
}

// The first swap spends the move without reaching the target, the purchase adds 5 moves to the 0
// left, and the second swap then wins.
TEST(LevelEndScripts, OutOfMovesBuyFiveMovesThenWin) {
  const Result r = play(3, kAfterBanner +
                               "swap 2 2 w\nsettle\npress btn_outMove1\nwait 0.5\nswap 1 2 s\nsettle\n"
                               "wait 15\npress btn\nwait 1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r, "\"event\":\"out_of_moves\",\"level\":3"));
  EXPECT_TRUE(saved(r, "User_goldNumber", "60"));
  const size_t gold = r.out.find("\"key\":\"User_goldNumber\",\"value\":\"60\"");
  // Searching from the position of the gold save makes the order count: a flush before the
  // purchase does not pass. If the save is missing, gold is npos and this search fails too.
  EXPECT_NE(r.out.find("\"event\":\"flush\"", gold), std::string::npos) << "the purchase is flushed";
  EXPECT_TRUE(has(r, "\"event\":\"moves_added\",\"moves\":5,\"total\":5"));
  EXPECT_TRUE(saved(r, "level3star", "3"));
  EXPECT_TRUE(has(r, "\"event\":\"scene\",\"name\":\"InterFaceScene\""));
}

// Declining the offer closes OutOfMove and brings up GameFailLayer, whose button leads to the map.
TEST(LevelEndScripts, OutOfMovesCloseThenFailThenRetry) {
  const Result r = play(4, kAfterBanner + "swap 2 2 w\nsettle\npress btnCom_close\nwait 1\nui\npress btn\nwait 1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r, "\"event\":\"dialog\",\"name\":\"OutOfMove\",\"open\":false"));
  EXPECT_TRUE(has(r, "\"event\":\"dialog\",\"name\":\"GameFailLayer\",\"open\":true"));
  EXPECT_TRUE(has(r, "\"event\":\"level_failed\""));
  // Only the key is searched for, so a save of any value would fail this.
  EXPECT_FALSE(has(r, "\"key\":\"level4star\"")) << "nothing is saved on a loss";
  EXPECT_FALSE(has(r, "\"key\":\"User_goldNumber\""));
  EXPECT_TRUE(has(r, "\"event\":\"scene\",\"name\":\"InterFaceScene\""));
}

// Same win as in the first test, with the back key in place of the dialog's button.
TEST(LevelEndScripts, TheBackKeyClosesTheWinDialogToTheMap) {
  const Result r = play(1, kAfterBanner + "swap 1 2 s\nsettle\nwait 8\nkey back\nwait 1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r, "\"event\":\"scene\",\"name\":\"InterFaceScene\""));
}

// A purchase survives a kill right after the dialog closes.
TEST(LevelEndScripts, BoughtMovesAreStillPaidForAfterARestart) {
  const std::string save = simtest::tempPath("le_save.db");
  std::remove(save.c_str());
  const Result r =
      play(3, kAfterBanner + "swap 2 2 w\nsettle\npress btn_outMove1\nwait 0.5\nrestart\nwait 0.1\nbackground\n",
           "--save '" + save + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  // The 60 must be found after this point, because the purchase itself saved the same value
  // earlier in the trace. The background event at the end of the script lists what the restarted
  // game holds.
  const size_t restart = r.out.find("\"event\":\"restart\"");
  ASSERT_NE(restart, std::string::npos);
  EXPECT_NE(r.out.find("[\"User_goldNumber\",\"60\"]", restart), std::string::npos)
      << "the 60 gold left after the purchase are what the new start loaded";
}

// The save starts with 3 lives, and the life given back for the win makes 4. That value is looked
// for after the restart only, so it has to come through the store.
TEST(LevelEndScripts, TheReturnedLifeSurvivesARestartRightAfterTheWin) {
  const Result r = play(1, kAfterBanner + "swap 1 2 s\nsettle\nwait 8\nrestart\nwait 0.1\n", savePastLevelFour(3));
  ASSERT_EQ(r.status, 0) << r.err;
  const size_t restart = r.out.find("\"event\":\"restart\"");
  ASSERT_NE(restart, std::string::npos);
  EXPECT_NE(r.out.find("\"key\":\"life\",\"value\":\"4\"", restart), std::string::npos) << r.out.substr(restart, 2000);
  EXPECT_NE(r.out.find("\"key\":\"level1star\""), std::string::npos);
}

// The life clock on the driver's clock: 100 s of play, ten minutes away.
TEST(LivesScripts, TheTimeAwayIsCreditedAtTheForeground) {
  // The clock stands at 100 s when the game goes to the background, which is the timenow saved,
  // and at 600 s when it returns. Two lives on top of the first 5 make the 7 expected below.
  const Result r = play(1, "wait 100\nbackground\nwait 500\nforeground\nwait 0.5\nbackground\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // A first run: 5 lives, regenerating towards 8; 600 s give two.
  EXPECT_TRUE(has(r, "[\"timenow\",\"100\"]"));
  EXPECT_TRUE(saved(r, "life", "7"));
  // Either of the two keys is accepted here.
  EXPECT_TRUE(has(r, "[\"minute\",") || has(r, "[\"min\",\"10\"]"));
}

}  // namespace
