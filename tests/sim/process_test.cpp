// The allotment-sim program as a whole, run as a separate process on the
// fixture levels in fixtures/content (a 5 x 5 level 3 and a refused level 4).
#include "tests/sim/driver_run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kSim = ALLOTMENT_BINARY_DIR "/apps/allotment-sim";
const std::string kFixtures = ALLOTMENT_TEST_DIR "/fixtures/content";
const std::string kClock = "--clock '2026-12-23 12:00:00'";

std::string temp(const std::string& name) { return simtest::tempPath(name); }

using simtest::slurp;

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct Result {
  int status = -1;
  std::string out, err;
};

// Runs the driver with `args` (shell words) and `script` on standard input.
Result run(const std::string& args, const std::string& script = "") {
  const std::string in = temp("stdin"), out = temp("stdout"), err = temp("stderr");
  write(in, script);
  std::string cmd = "'" + kSim + "' " + args + " < '" + in + "' > '" + out + "' 2> '" + err + "'";
  int raw = std::system(cmd.c_str());
  Result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

std::string level3(const std::string& extra = "") {
  return "--content '" + kFixtures + "' --level 3 --seed 5 " + kClock + " --script - " + extra;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

const char* const kPlay =
    "# try every cell to the right and upwards, letting the board settle in between\n"
    "settle\nswap 0 0 d\nsettle\nswap 1 1 w\nsettle\nwait 1.5\nswap 2 0 d\nsettle\nswap 3 2 w\nsettle\n"
    "swap 1 3 d\nsettle\nswap 3 0 d\nsettle\nswap 2 3 w\nwait 0.1\ntap 400 300\nkey back\n"
    "host {\"to_group\":\"Ads_Group\",\"calling_method_name\":\"VideoCallBack\",\"result\":\"1\"}\n"
    "drag 100 100 100 160\nwait 3\ndump\n";

TEST(SimProcess, FixtureLevelOverridesTheShippedOne) {
  Result r = run(level3(), "dump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"event\":\"board\",\"level\":3,\"rows\":5,\"cols\":5,"), std::string::npos) << r.out;
  // Row 0, column 1 holds ice over a vegetable; row 2, column 2 the grade-3 vegetable of kind 2;
  // row 4, column 4 a stone without a vegetable.
  EXPECT_NE(r.out.find(",77],"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(",[23,3,null],"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(",[null,null,60]]]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"moves\":12,\"score\":0,\"stars\":0,\"collect\":[[1,30]],\"locked\":false"), std::string::npos)
      << r.out;
}

TEST(SimProcess, SameInputsGiveTheSameTraceByteForByte) {
  Result a = run(level3(), kPlay);
  Result b = run(level3(), kPlay);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_GE(count(a.out, "\"event\":\"board\""), 7);
  EXPECT_GE(count(a.out, "\"file\":\"Swap.mp3\""), 7);
  // Another seed gives another board.
  Result c = run("--content '" + kFixtures + "' --level 3 --seed 6 " + kClock + " --script -", kPlay);
  EXPECT_NE(c.out, a.out);
}

TEST(SimProcess, WaitsCutIntoOtherPiecesGiveTheSameTrace) {
  const std::string whole = "settle\nswap 0 0 d\nwait 2\nswap 1 1 w\nwait 7.25\ndump\nwait 0.5\n";
  const std::string cut =
      "settle\nswap 0 0 d\nwait 0.24\nwait 0.01\nwait 1.75\nswap 1 1 w\nwait 0.1\nwait 0.0166667\nwait 7.1333333\n"
      "dump\nwait 0.25\nwait 0.25\n";
  Result a = run(level3(), whole);
  Result b = run(level3(), cut);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(a.out, b.out);
}

TEST(SimProcess, AReplayPlaysBackToTheSameTrace) {
  const std::string record = temp("run.replay");
  Result a = run(level3("--record '" + record + "'"), kPlay);
  ASSERT_EQ(a.status, 0) << a.err;
  const std::string text = slurp(record);
  EXPECT_EQ(text.rfind("allotment-sim replay 1\nseed 5\nclock 2026-12-23 12:00:00\nlevel 3\n", 0), 0u) << text;

  Result b = run("--content '" + kFixtures + "' --replay '" + record + "'");
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(b.out, a.out);
  std::remove(record.c_str());
}

TEST(SimProcess, SettleGivesUpAfterItsBound) {
  // A swap of two free vegetables takes 0.24 s before the board even looks
  // for lines: a bound of 0.1 s cannot be met.
  // The level's banner has gone by 2.5 s.
  Result r = run(level3(), "wait 2.5\nswap 3 3 w\nsettle 0.1\ndump\n");
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_NE(r.out.find("{\"t\":2.600000,\"event\":\"error\",\"message\":\"settle: the board did not come to rest "
                       "within 0.100000 s\"}\n{\"t\":2.600000,\"event\":\"board\""),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("line 3: settle"), std::string::npos) << r.err;
  EXPECT_EQ(count(r.out, "\"event\":\"board\""), 1);  // the dump after it never ran
}

struct Failure {
  const char* name;
  std::string args;
  const char* script;
  int status;
  const char* message;  // in the error event and on stderr
};

class SimFailures : public testing::TestWithParam<Failure> {};

TEST_P(SimFailures, ReportAndExit) {
  const Failure& f = GetParam();
  Result r = run(f.args, f.script);
  EXPECT_EQ(r.status, f.status) << r.err;
  EXPECT_NE(r.err.find(f.message), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("\"event\":\"error\""), std::string::npos) << r.out;
}

std::string nameOf(const testing::TestParamInfo<Failure>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Sim, SimFailures,
    testing::Values(
        Failure{"UnknownCommand", level3(), "dump\nhop 1 2\ndump\n", 2, "line 2: unknown command \"hop\""},
        Failure{"BadArgument", level3(), "\n\nswap 1 1 q\n", 2, "line 3: swap: expected a direction"},
        Failure{"SwapOffTheBoard", level3(), "swap 5 0 d\n", 2, "line 1: swap: cell (5, 0) is outside the 5 x 5"},
        Failure{"UnreadableScript", "--content '" + kFixtures + "' --level 3 --script /nonexistent/s.txt", "", 2,
                "cannot read the script \"/nonexistent/s.txt\""},
        Failure{"UnreadableReplay", "--replay /nonexistent/r.txt", "", 2, "cannot read the replay file"},
        Failure{"MissingContentFolder", "--content /nonexistent/dir --level 3", "", 2, "not a readable folder"},
        Failure{"RefusedLevel", "--content '" + kFixtures + "' --level 4", "", 3, "level4.tmx"},
        Failure{"NoSuchLevel", "--content '" + kFixtures + "' --level 121", "", 3, "level 121"}),
    nameOf);

TEST(SimProcess, BadCommandLineIsRefusedWithUsage) {
  Result r = run("--level 3 --seed banana");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--seed needs a whole number"), std::string::npos);
  EXPECT_NE(r.err.find("usage: allotment-sim"), std::string::npos);
  EXPECT_TRUE(r.out.empty());
}

TEST(SimProcess, TraceGoesToAFileWhenAsked) {
  const std::string trace = temp("trace.jsonl");
  Result r = run(level3("--trace '" + trace + "'"), "dump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_NE(slurp(trace).find("\"event\":\"board\""), std::string::npos);
  std::remove(trace.c_str());
}

}  // namespace

namespace {

// A full disk cuts the trace or the record short: the run fails with status 5.
TEST(SimProcess, AnUnwritableTraceOrRecordFailsTheRun) {
  const char* const outputs[] = {"--trace /dev/full", "--trace - --record /dev/full"};
  for (const char* output : outputs) {
    Result r = run(level3(output), "dump\nswap 0 0 d\nsettle\ndump\n");
    EXPECT_EQ(r.status, 5) << output << ": " << r.err;
    EXPECT_NE(r.err.find("could not be written in full"), std::string::npos) << r.err;
  }
}

}  // namespace

namespace {

// Bots start the driver thousands of times: it maps no window, sound or font
// library when it starts, and opens the font library only for TrueType text
// (the first guide's bubble on level 1 of the shipped content), where the
// text is measured as the window measures it, without a complaint.
TEST(SimProcess, LoadsTheMediaLibrariesOnlyWhenItNeedsThem) {
  const std::string libs = temp("libs");
  const std::string cmd = "LD_TRACE_LOADED_OBJECTS=1 '" + kSim + "' > '" + libs + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string loaded = slurp(libs);
  ASSERT_NE(loaded.find("libc.so"), std::string::npos) << loaded;
  for (const char* media : {"libSDL2", "libfreetype", "libasound", "libpulse", "libX11", "libwayland"})
    EXPECT_EQ(loaded.find(media), std::string::npos) << media << " in\n" << loaded;

  Result r = run("--level 1 --seed 3 " + kClock + " --script - --trace -", "settle\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"event\":\"guide\""), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("font"), std::string::npos) << r.err;
}

}  // namespace
