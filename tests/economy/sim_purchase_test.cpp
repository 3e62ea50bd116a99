// A gold pack bought in the shop through the headless driver, with the
// process killed right after the host's answer (`restart`): the credit was
// flushed, and a purchase the host refused credits nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kSim = ALLOTMENT_BINARY_DIR "/apps/allotment-sim";

std::string tempPath(const std::string& name) {
  return std::string(testing::TempDir()) + "economy-sim-" + std::to_string(::getpid()) + "-" + name;
}

std::string runSim(const std::string& save, const std::string& purchase, const std::string& script) {
  const std::string in = tempPath("script"), out = tempPath("trace");
  std::ofstream(in) << script;
  const std::string cmd = "'" + kSim + "' --start --seed 1 --clock '2026-06-10 12:00:00' --save '" + save +
                          "' --host-purchase " + purchase + " --script '" + in + "' > '" + out + "' 2>/dev/null";
  const int raw = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
  std::ifstream trace(out);
  std::stringstream text;
  text << trace.rdbuf();
  std::remove(in.c_str());
  std::remove(out.c_str());
  return text.str();
}

std::string savedValue(const std::string& trace, const std::string& key) {
  const std::string needle = "[\"" + key + "\",\"";
  const std::size_t at = trace.rfind(needle);
  if (at == std::string::npos) return "(not saved)";
  const std::size_t from = at + needle.size();
  return trace.substr(from, trace.find('"', from) - from);
}

struct Answer {
  const char* purchase;
  const char* gold;
};

class ShopInTheDriver : public ::testing::TestWithParam<Answer> {};

TEST_P(ShopInTheDriver, AGoldPackSurvivesAKillRightAfterTheAnswer) {
  const std::string save = tempPath(std::string(GetParam().purchase) + ".db");
  const std::string trace = runSim(save, GetParam().purchase,
                                   "wait 3\npress gold_addBtn\nwait 1\npress goldBtn\nwait 0.5\n"
                                   "press buyBtn2\nwait 0.5\nrestart\nwait 1\nbackground\n");
  EXPECT_NE(trace.find("\\\"eventcode\\\":\\\"4\\\""), std::string::npos) << "the purchase was asked for";
  EXPECT_EQ(savedValue(trace, "User_goldNumber"), GetParam().gold);
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((save + suffix).c_str());
}

INSTANTIATE_TEST_SUITE_P(Host, ShopInTheDriver,
                         ::testing::Values(Answer{"yes", "600"}, Answer{"no", "100"}, Answer{"never", "100"}));

}  // namespace
