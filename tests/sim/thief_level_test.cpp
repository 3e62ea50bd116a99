// A thief level played through the driver to its end (fixtures/thief: a fully
// written 6 x 5 board and two moves): she robs the bottom row after the first
// move, takes no turn at the settle step that runs out of moves, and no
// settled board keeps an empty cell.
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kSim = ALLOTMENT_BINARY_DIR "/apps/allotment-sim";
const std::string kFixtures = ALLOTMENT_TEST_DIR "/fixtures/thief";

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ThiefLevelScript, SheRobsAfterEachMoveUntilTheMovesRunOut) {
  const std::string in = simtest::tempPath("thief_in"), out = simtest::tempPath("thief_out");
  std::ofstream(in) << "wait 3\nswap 5 2 d\nsettle\nswap 0 2 d\nsettle\nwait 1\n";
  const std::string cmd = "'" + kSim + "' --content '" + kFixtures + "' --level 1 --seed 3 --script '" + in + "' > '" +
                          out + "' 2>/dev/null";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
  std::stringstream text;
  text << std::ifstream(out).rdbuf();
  const std::string trace = text.str();

  EXPECT_NE(trace.find("\"event\":\"thief\",\"row\":0,\"stolen\":1,\"next\":1"), std::string::npos) << trace;
  EXPECT_NE(trace.find("\"event\":\"steal\",\"row\":0,\"col\":4,\"type\":12"), std::string::npos);
  EXPECT_EQ(count(trace, "\"event\":\"thief\""), 1) << "no turn once the moves have run out";
  EXPECT_EQ(count(trace, "\"sound\",\"file\":\"StealPepper.mp3\""), 1);
  EXPECT_NE(trace.find("\"event\":\"level_end\",\"won\":0,\"moves\":0"), std::string::npos);
  EXPECT_EQ(count(trace, "\"event\":\"board\""), 2);
  EXPECT_EQ(trace.find("[null,null,null]"), std::string::npos) << "a settled board keeps no empty cell";
}

}  // namespace
