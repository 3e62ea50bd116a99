// The runner against the fake board: how script time reaches the game, what
// settle waits for, errors, and replays.
#include "game/sim/runner.h"
#include "fake_game.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The writer keeps a reference to traceText and the game one to trace, so the declaration order
// matters: members are built top to bottom and destroyed in reverse, which leaves the stream alive
// as long as anything can write to it.
struct SimRun {
  std::ostringstream traceText, err;
  sim::TraceWriter trace{traceText};
  simtest::FakeGame game{trace};
  std::vector<int64_t> steps;
  int status = 0;
};

// Runs a script (lines separated by '\n') on a fresh fake.
void runScript(SimRun& r, const std::string& script, sim::ReplayWriter* record = nullptr) {
  // A null record means nothing is recorded; otherwise the runner notes in it the inputs it hands
  // to the game.
  sim::Runner runner(r.game, r.trace, r.err, record);
  std::istringstream in(script);
  std::string line;
  int n = 0;
  // Reading stops at the first line runLine turns down. The counter starts at 1 and also counts
  // blank and comment lines, so the numbers in error messages match the script text.
  while (std::getline(in, line) && runner.runLine(line, ++n)) {}
  // A wait is held back until something needs the time to pass, so a script that ends in one still
  // owes it to the game here. The status is read afterwards because this last stretch can fail
  // too.
  runner.finish();
  r.status = runner.exitStatus();
}

// Frame k ends at k/60 s rounded up to the microsecond: 16666.67 gives 16667, 33333.33 gives
// 33334, and frame 60 lands exactly on 1000000, so rounding does not pile up. The answer lies
// strictly after the argument, which is why 16667 itself gives 33334.
TEST(RunnerTime, FramesEndOnTheSixtiethGrid) {
  EXPECT_EQ(sim::nextFrameEnd(0), 16667);
  EXPECT_EQ(sim::nextFrameEnd(16666), 16667);
  EXPECT_EQ(sim::nextFrameEnd(16667), 33334);
  EXPECT_EQ(sim::nextFrameEnd(999999), 1000000);
  EXPECT_EQ(sim::nextFrameEnd(1000000), 1016667);
}

// Cutting the waits into other pieces gives the game the very same clock
// steps, and so the same trace.
TEST(RunnerTime, RechunkedWaitsGiveTheSameStepsAndTrace) {
  const std::string whole = "wait 1\nswap 0 0 d\nwait 2.5\ndump\nwait 0.3\n";
  // The pieces before the swap add up to 1 s, those between swap and dump to 2.5 s and the rest to
  // 0.3 s. In the last variant 0.0166667 and 2.4833333 round to 16667 and 2483333 us, which still
  // make 2500000 exactly; its zero wait must leave no step behind.
  const std::string pieces[] = {
      "wait 0.25\nwait 0.25\nwait 0.5\nswap 0 0 d\nwait 1\nwait 1.5\ndump\nwait 0.1\nwait 0.2\n",
      "wait 0.333333\nwait 0.666667\nswap 0 0 d\n# a comment\n\nwait 2.499999\nwait 0.000001\ndump\nwait 0.3\n",
      "wait 1\nwait 0\nswap 0 0 d\nwait 0.0166667\nwait 2.4833333\ndump\nwait 0.15\nwait 0.15\n",
  };
  SimRun a;
  runScript(a, whole);
  ASSERT_EQ(a.status, 0) << a.err.str();
  for (const std::string& p : pieces) {
    SimRun b;
    runScript(b, p);
    EXPECT_EQ(b.status, 0) << b.err.str();
    // The steps are compared as well as the trace, since a differently cut clock could happen to
    // produce the same events.
    EXPECT_EQ(b.game.steps, a.game.steps) << p;
    EXPECT_EQ(b.traceText.str(), a.traceText.str()) << p;
  }
  // The game went through every frame of the 3.8 s, none longer than 1/60 s.
  int64_t total = 0;
  for (int64_t s : a.game.steps) {
    EXPECT_GT(s, 0);
    // 16667 is 1/60 s rounded up, the longest gap between two neighbouring frame ends.
    EXPECT_LE(s, 16667);
    total += s;
  }
  EXPECT_EQ(total, 3800000);
}

// A wait at the end of a script is played out like any other.
TEST(RunnerTime, AFinalWaitIsPlayedOut) {
  SimRun r;
  runScript(r, "swap 0 0 d\nwait 2.5\n");
  EXPECT_EQ(r.game.nowUs(), 2500000);
}

TEST(RunnerTime, EventsCarryTheirOwnVirtualTime) {
  SimRun r;
  runScript(r, "wait 0.5\nswap 1 1 w\nsettle\n");
  // The sound at 1.21 falls inside a frame and keeps its own time, while settle looks at the board
  // on frame ends only: the next one is frame 73, 73/60 s, hence 1.216667 on the board line.
  EXPECT_EQ(r.traceText.str(),
            "{\"t\":0.500000,\"event\":\"sound\",\"file\":\"Btn_click.mp3\"}\n"
            "{\"t\":0.500000,\"event\":\"sound\",\"file\":\"Swap.mp3\"}\n"
            "{\"t\":1.210000,\"event\":\"sound\",\"file\":\"toubaoshi.mp3\"}\n"
            "{\"t\":1.216667,\"event\":\"board\",\"level\":1,\"rows\":3,\"cols\":3,\"cells\":"
            "[[[11,1,null],[21,1,null],[31,1,null]],[[11,1,null],[21,1,77],[31,1,null]],"
            "[[11,1,null],[21,1,null],[31,1,null]]],\"moves\":19,\"score\":0,\"stars\":0,"
            "\"collect\":[[1,5]],\"locked\":false,\"running\":true}\n");
}

TEST(RunnerInput, SwapDragsTwentyPointsFromTheCellCentre) {
  SimRun r;
  runScript(r, "swap 1 2 a\nswap 0 0 s\n");
  // A swap becomes three touches, so the second one starts at index 3. An input reads as phase, x,
  // y, with 0 for began, 1 for moved and 2 for ended.
  ASSERT_EQ(r.game.inputs.size(), 6u);
  EXPECT_EQ(r.game.inputs[0], "0 295.000000 317.000000");  // began at the centre of (1, 2)
  // Direction a lowers x by 20, from 295 to 275, and the touch ends where it moved to.
  EXPECT_EQ(r.game.inputs[1], "1 275.000000 317.000000");
  EXPECT_EQ(r.game.inputs[2], "2 275.000000 317.000000");
  // The second swap's move: s lowers y, taking the centre of (0, 0) from 239 to 219.
  EXPECT_EQ(r.game.inputs[4], "1 139.000000 219.000000");
}

TEST(RunnerSettle, ReturnsAtOnceWhenTheBoardIsIdle) {
  SimRun r;
  runScript(r, "settle\n");
  // No step at all was asked of the game, yet settle still writes its board line, stamped with
  // time 0.
  EXPECT_TRUE(r.game.steps.empty());
  EXPECT_NE(r.traceText.str().find("{\"t\":0.000000,\"event\":\"board\""), std::string::npos);
}

TEST(RunnerSettle, GivesUpAfterItsBound) {
  SimRun r;
  r.game.neverSettles = true;
  runScript(r, "swap 0 0 d\nsettle 2\ndump\n");
  EXPECT_EQ(r.status, sim::kExitNotSettled);
  const std::string t = r.traceText.str();
  // Giving up writes the error first and then the board as it stands, both at the bound of 2 s.
  // The script line number goes to the error stream, checked below.
  EXPECT_NE(t.find("{\"t\":2.000000,\"event\":\"error\",\"message\":\"settle: the board did not come to rest within "
                   "2.000000 s\"}\n{\"t\":2.000000,\"event\":\"board\""),
            std::string::npos)
      << t;
  EXPECT_NE(r.err.str().find("line 2: settle"), std::string::npos);
  // First and last occurrence being the same means there is exactly one board line; the check
  // above has already ruled out none.
  EXPECT_EQ(t.rfind("\"board\""), t.find("\"board\""));  // the dump after it never ran
}

TEST(RunnerTime, AClockThatStandsStillStopsTheRunInsteadOfHanging) {
  SimRun r;
  r.game.frozen = true;
  runScript(r, "wait 1\ndump\n");
  EXPECT_EQ(r.status, sim::kExitFailure);
  // One step was tried, and the run ended when the clock had not moved after it.
  EXPECT_EQ(r.game.steps.size(), 1u);
  EXPECT_NE(r.traceText.str().find("\"message\":\"the game's clock stands still at 0.000000 s\""), std::string::npos)
      << r.traceText.str();
  EXPECT_EQ(r.traceText.str().find("\"board\""), std::string::npos);
}

struct ErrorCase {
  const char* script;
  int line;
  const char* message;
};

class RunnerErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(RunnerErrors, StopTheRunWithStatusTwo) {
  const ErrorCase& e = GetParam();
  SimRun r;
  runScript(r, e.script);
  EXPECT_EQ(r.status, sim::kExitBadInput);
  const std::string t = r.traceText.str();
  std::string expected = "\"event\":\"error\",\"line\":" + std::to_string(e.line);
  EXPECT_NE(t.find(expected), std::string::npos) << t;
  EXPECT_NE(t.find(e.message), std::string::npos) << t;
  EXPECT_NE(r.err.str().find("line " + std::to_string(e.line) + ": "), std::string::npos) << r.err.str();
  EXPECT_EQ(t.find("\"board\""), std::string::npos);  // nothing after the error ran
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerErrors,
                         testing::Values(ErrorCase{"wait 1\nfly 2\ndump\n", 2, "unknown command \\\"fly\\\""},
                                         ErrorCase{"# one\n\nswap 3 0 d\ndump\n", 3, "outside the 3 x 3 board"},
                                         ErrorCase{"tap 1 2\nhost {\ndump\n", 2, "bad JSON"},
                                         ErrorCase{"wait 1000000000\ndump\n", 1, "add up to more than 3600"},
                                         ErrorCase{"wait 3000\nwait 601\ndump\n", 2, "add up to more than 3600"},
                                         ErrorCase{"settle 3600.5\n", 1, "at most 3600"}));

// A hundred thousand '[' would overflow a recursive reader's stack; the
// depth-capped check refuses the line (and a replay's host entry) instead.
TEST(RunnerErrors, DeeplyNestedHostJsonIsRefused) {
  const std::string deep(100000, '[');
  SimRun r;
  runScript(r, "host " + deep + "\n");
  EXPECT_EQ(r.status, sim::kExitBadInput);
  // Only the first 300 characters are printed on failure, as the trace may quote the huge line.
  EXPECT_NE(r.traceText.str().find("nested deeper than 64"), std::string::npos) << r.traceText.str().substr(0, 300);

  sim::Replay replay;
  std::string why;
  EXPECT_FALSE(sim::parseReplay(
      "allotment-sim replay 1\nseed 1\nclock 2026-01-01 00:00:00\nlevel 1\nat 0 host " + deep + "\n", &replay, &why));
  EXPECT_NE(why.find("nested deeper than 64"), std::string::npos) << why;
}

TEST(RunnerErrors, AreStampedWithTheTimeReached) {
  SimRun r;
  // The swap forces the first wait to be played, so the clock stands at 1.5 s. The second wait is
  // still pending when the bad line is met, and the error is stamped 1.5 rather than 3.5.
  runScript(r, "wait 1.5\nswap 1 1 d\nwait 2\nbogus\n");
  // The wait before the bad line has not reached the game yet.
  EXPECT_NE(r.traceText.str().find("{\"t\":1.500000,\"event\":\"error\",\"line\":4"), std::string::npos)
      << r.traceText.str();
}

// Call this only while a test is running: the path is built from the current test's name, and
// GoogleTest has no current test outside one.
std::string tempPath(const char* name) { return simtest::tempPath(name); }

// What a run consumed, played back on a fresh game, gives the same trace.
TEST(RunnerReplay, RoundTripGivesTheSameTrace) {
  const std::string path = tempPath("round-trip.replay");
  SimRun original;
  {
    // The inner scope ends the writer's life before the file is read back, so the reading below
    // does not depend on what the writer still buffers.
    sim::ReplayWriter writer;
    std::string why;
    ASSERT_TRUE(writer.open(path, &why)) << why;
    // The header has to be in place before the first input, because the parser refuses seed, clock
    // or level lines after one.
    writer.start({7, sim::LocalTime::fromSeconds(1800000000), false, 4, {}});
    runScript(original,
              "wait 0.3\nswap 1 1 d\nwait 0.1\nhost {\"answer\":1}\nsettle\nkey back\ntap 10.125 20.5\n"
              "drag 1 2 3 4\nwait 0.2\ndump\nwait 1.7\n",
              &writer);
  }
  ASSERT_EQ(original.status, 0);

  sim::Replay replay;
  std::string why;
  ASSERT_TRUE(sim::readReplay(path, &replay, &why)) << why;
  EXPECT_EQ(replay.start.seed, 7u);
  EXPECT_EQ(replay.start.level, 4);
  EXPECT_EQ(replay.start.clock.toSeconds(), 1800000000);
  EXPECT_EQ(replay.entries.back().kind, sim::ReplayEntry::End);
  // The script ends in a wait with no input after it, so the end entry is the only one that can
  // carry the final 1.7 s into the playback.
  EXPECT_EQ(replay.entries.back().t, original.game.nowUs());

  SimRun again;
  // Built without a recorder: this run only consumes the replay.
  sim::Runner runner(again.game, again.trace, again.err);
  EXPECT_TRUE(runner.play(replay));
  runner.finish();
  EXPECT_EQ(again.traceText.str(), original.traceText.str());
  EXPECT_EQ(again.game.steps, original.game.steps);
  EXPECT_EQ(again.game.inputs, original.game.inputs);
  std::remove(path.c_str());
}

TEST(RunnerReplay, ARunCutShortIsRecordedUpToItsError) {
  const std::string path = tempPath("cut-short.replay");
  SimRun r;
  {
    sim::ReplayWriter writer;
    std::string why;
    ASSERT_TRUE(writer.open(path, &why));
    writer.start({1, sim::LocalTime{}, false, 2, {}});
    runScript(r, "swap 0 0 d\nwait 1\nnonsense\n", &writer);
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The swap reached the game at time 0 as a drag from (139, 239) to (159, 239). The wait was
  // still pending when the bad line stopped the run, so the end is stamped 0 and not 1. A default
  // LocalTime prints as the 1970 epoch.
  EXPECT_EQ(text.str(),
            "allotment-sim replay 1\nseed 1\nclock 1970-01-01 00:00:00\nlevel 2\n"
            "at 0.000000 touch began 139 239\nat 0.000000 touch moved 159 239\nat 0.000000 touch ended 159 239\n"
            "at 0.000000 end\n");
  std::remove(path.c_str());
}

struct BadReplay {
  const char* text;
  const char* message;
};

class BadReplays : public testing::TestWithParam<BadReplay> {};

TEST_P(BadReplays, AreRefusedWithTheLine) {
  sim::Replay r;
  std::string why;
  EXPECT_FALSE(sim::parseReplay(GetParam().text, &r, &why));
  EXPECT_NE(why.find(GetParam().message), std::string::npos) << why;
}

#define HEAD "allotment-sim replay 1\nseed 1\nclock 2026-01-01 00:00:00\nlevel 1\n"
INSTANTIATE_TEST_SUITE_P(
    Replay, BadReplays,
    testing::Values(BadReplay{"", "line 0: the file is empty"}, BadReplay{"hello\n", "line 1: not a replay file"},
                    BadReplay{"allotment-sim replay 1\nat 0 dump\n", "line 2: seed, clock and level"},
                    BadReplay{HEAD "at 1 dump\nat 0.5 dump\n", "line 6: time goes backwards"},
                    BadReplay{HEAD "at 0 touch pressed 1 2\n", "line 5: bad touch phase"},
                    BadReplay{HEAD "at 0 touch began 1 nan\n", "bad touch point"},
                    BadReplay{HEAD "at 0 host {x\n", "not one JSON value"},
                    BadReplay{HEAD "at 0 key menu\n", "unknown key"},
                    BadReplay{HEAD "at 0 end\nat 1 dump\n", "nothing may follow"},
                    BadReplay{HEAD "at 0 dump\nseed 4\n", "must come before the first input"},
                    BadReplay{HEAD "at -1 dump\n", "cannot be negative"},
                    BadReplay{"allotment-sim replay 1\nseed 1\nseed 2\n", "seed given twice"},
                    BadReplay{"allotment-sim replay 1\nseed 1\nclock 2026-02-30 00:00:00\n", "no such date"},
                    BadReplay{HEAD "at 0 jump\n", "unknown input"}));
#undef HEAD

TEST(ReplayCoords, ReadBackExactly) {
  // The comparison is exact on purpose. 400.00000000000006 is the double right after 400 and needs
  // 17 significant digits, so a fixed six decimals would fail on it and on 1/3.
  for (double v : {0.1, 139.0, -2.5, 1.0 / 3.0, 400.00000000000006}) {
    std::string s = sim::formatCoord(v);
    EXPECT_EQ(std::stod(s), v) << s;
  }
}

}  // namespace
