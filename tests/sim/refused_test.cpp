// The always-on events of the board through the driver program: every touch
// or swap that did nothing says why (`refused`), and a decided level says
// how it ended (`level_end`), so a bot never loops on swaps that cannot work.
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kSim = ALLOTMENT_BINARY_DIR "/apps/allotment-sim";
const std::string kFixtures = ALLOTMENT_TEST_DIR "/fixtures/content";

std::string traceOf(int level, int seed, const std::string& script) {
  const std::string in = simtest::tempPath("refused-script"), out = simtest::tempPath("refused-trace");
  std::ofstream(in, std::ios::binary) << "wait 2.4\n" << script;  // the target banner takes every touch until 2.3 s
  const std::string cmd = "'" + kSim + "' --content '" + kFixtures + "' --level " + std::to_string(level) + " --seed " +
                          std::to_string(seed) + " --clock '2026-12-23 12:00:00' --script '" + in + "' > '" + out +
                          "' 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream trace(out, std::ios::binary);
  std::stringstream s;
  s << trace.rdbuf();
  return s.str();
}

struct Refused {
  const char* script;
  const char* event;  // the trace must hold this line
};

class RefusedSwaps : public testing::TestWithParam<Refused> {};

// Level 3 of the fixtures, seed 5: ice at (0, 1), a stone at (4, 4).
TEST_P(RefusedSwaps, SayWhy) {
  const std::string trace = traceOf(3, 5, GetParam().script);
  EXPECT_NE(trace.find(GetParam().event), std::string::npos) << trace;
}

INSTANTIATE_TEST_SUITE_P(
    Board, RefusedSwaps,
    testing::Values(
        Refused{"swap 2 2 d\nwait 1\n",
                "{\"t\":2.640000,\"event\":\"refused\",\"reason\":\"no_line\",\"row\":2,\"col\":2,"
                "\"to_row\":2,\"to_col\":3}\n"},
        Refused{"swap 0 0 d\n",
                "\"event\":\"refused\",\"reason\":\"ice\",\"row\":0,\"col\":0,\"to_row\":0,\"to_col\":1}"},
        Refused{"swap 0 1 w\n",
                "\"event\":\"refused\",\"reason\":\"ice\",\"row\":0,\"col\":1,\"to_row\":1,\"to_col\":1}"},
        Refused{"swap 3 4 w\n",
                "\"event\":\"refused\",\"reason\":\"stone\",\"row\":3,\"col\":4,\"to_row\":4,\"to_col\":4}"},
        Refused{"swap 0 0 a\n", "\"reason\":\"off_board\",\"row\":0,\"col\":0,\"to_row\":0,\"to_col\":-1}"},
        Refused{"tap 400 100\n", "\"event\":\"refused\",\"reason\":\"off_board\"}"},
        Refused{"swap 4 4 w\n", "\"event\":\"refused\",\"reason\":\"no_piece\",\"row\":4,\"col\":4}"},
        // Touches while the board is busy with the last swap.
        Refused{"swap 2 2 d\nswap 1 1 w\n", "\"event\":\"refused\",\"reason\":\"locked\",\"row\":1,\"col\":1}"}));

TEST(LevelEnd, ToldWhenTheLastMoveIsSpent) {
  // Level 6: one move, a line ready on the bottom row, thirty to collect.
  const std::string trace = traceOf(6, 1, "swap 1 2 s\nwait 2\n");
  EXPECT_NE(trace.find("{\"t\":3.307000,\"event\":\"level_end\",\"won\":0,\"moves\":0,\"score\":200,\"stars\":1}\n"),
            std::string::npos)
      << trace;
}

}  // namespace
