// A gold pack bought in the shop through the headless driver, with the
// process killed right after the host's answer (`restart`): the credit was
// flushed, and a purchase the host refused credits nothing.
#include <gtest/gtest.h>

#include <string>

#include "tests/sim/driver_run.h"

namespace {

using simtest::savedValue;
using simtest::tempPath;

std::string runSim(const std::string& save, const std::string& purchase, const std::string& script) {
  return simtest::runDriver("--start --seed 1 --clock '2026-06-10 12:00:00' --save '" + save + "' --host-purchase " +
                                purchase,
                            script);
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
