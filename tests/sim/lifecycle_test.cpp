// The application's life cycle in scripts and replays: background,
// foreground and restart reach the game at the script's time, are traced,
// recorded, and played back the same.
#include "fake_game.h"
#include "game/sim/runner.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

// Members are built in the order they are declared, so the stream must come before the trace
// writer that uses it, and the writer before the game.
struct LifeRun {
  std::ostringstream traceText, err;
  sim::TraceWriter trace{traceText};
  simtest::FakeGame game{trace};
  int status = 0;
};

// Feeds the script to a Runner one line at a time, numbered from 1 as the error messages show
// them. The loop ends at the end of the script or at the first line for which runLine returns
// false. finish() is called in both cases, before the exit status is read.
void run(LifeRun& r, const std::string& script, sim::ReplayWriter* record = nullptr) {
  sim::Runner runner(r.game, r.trace, r.err, record);
  std::istringstream in(script);
  std::string line;
  int n = 0;
  while (std::getline(in, line) && runner.runLine(line, ++n)) {}
  runner.finish();
  r.status = runner.exitStatus();
}

TEST(SimLifecycle, EachMomentIsTracedAtTheScriptsTime) {
  LifeRun r;
  run(r, "wait 0.5\nbackground\nwait 1\nforeground\nrestart\n");
  EXPECT_EQ(r.status, 0) << r.err.str();
  // Times add up over the waits: 0.5, then 0.5 + 1 = 1.5. The restart has no wait before it, so it
  // shares the foreground's time.
  EXPECT_EQ(r.traceText.str(),
            "{\"t\":0.500000,\"event\":\"background\",\"saved\":[[\"User_goldNumber\",\"100\"],[\"Today\",\"59\"]],"
            "\"written\":true}\n"
            "{\"t\":1.500000,\"event\":\"foreground\"}\n"
            "{\"t\":1.500000,\"event\":\"restart\"}\n");
  EXPECT_EQ(r.game.inputs, (std::vector<std::string>{"background", "foreground", "restart"}));
}

// A background whose flush failed (a full disk) says so: the keys were not saved.
TEST(SimLifecycle, ABackgroundWhoseFlushFailedSaysSo) {
  LifeRun r;
  r.game.backgroundWritten = false;
  run(r, "background\n");
  EXPECT_NE(r.traceText.str().find("\"written\":false}"), std::string::npos) << r.traceText.str();
}

TEST(SimLifecycle, ARestartThatFailsStopsTheRun) {
  LifeRun r;
  r.game.canRestart = false;
  // The dump is there to be skipped: a board event in the trace would mean the run went on after
  // the failed restart.
  run(r, "restart\ndump\n");
  EXPECT_EQ(r.status, sim::kExitFailure);
  EXPECT_NE(r.err.str().find("line 1: restart: the level cannot be opened again"), std::string::npos) << r.err.str();
  EXPECT_EQ(r.traceText.str().find("\"board\""), std::string::npos);
}

TEST(SimLifecycle, ArgumentsAreRefused) {
  LifeRun r;
  run(r, "background now\n");
  EXPECT_EQ(r.status, sim::kExitBadInput);
}

TEST(SimLifecycle, ReplaysRecordAndPlayThemBack) {
  const std::string path = simtest::tempPath("lifecycle.replay");
  LifeRun original;
  {
    // The writer lives only in this block, so it is destroyed before readReplay opens the same
    // path.
    sim::ReplayWriter writer;
    std::string why;
    ASSERT_TRUE(writer.open(path, &why)) << why;
    writer.start({3, sim::LocalTime{}, false, 1, {}});
    run(original, "swap 0 0 d\nwait 0.2\nbackground\nwait 3\nforeground\nsettle\nrestart\nwait 1\n", &writer);
  }
  ASSERT_EQ(original.status, 0) << original.err.str();

  sim::Replay replay;
  std::string why;
  ASSERT_TRUE(sim::readReplay(path, &replay, &why)) << why;
  LifeRun again;
  // Plays into a fresh game and trace, with no writer, so whatever matches below came from the
  // replay file alone.
  sim::Runner runner(again.game, again.trace, again.err);
  EXPECT_TRUE(runner.play(replay));
  runner.finish();
  EXPECT_EQ(again.traceText.str(), original.traceText.str());
  EXPECT_EQ(again.game.inputs, original.game.inputs);
  std::remove(path.c_str());

  std::string bad;
  EXPECT_FALSE(
      sim::parseReplay("allotment-sim replay 1\nseed 1\nclock 2026-01-01 00:00:00\nlevel 1\n"
                       "at 0 background now\n",
                       &replay, &bad));
  EXPECT_NE(bad.find("line 5: unknown input"), std::string::npos) << bad;
}

}  // namespace
