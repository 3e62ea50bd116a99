// Rule events as the headless driver writes them.
#include <gtest/gtest.h>

#include <sstream>

#include "game/sim/trace.h"

TEST(RuleTrace, FieldsComeInTheOrderTheRuleGaveThem) {
  std::ostringstream out;
  sim::TraceWriter trace(out);
  trace.rule(1490000, "effect", {{"code", 12}, {"row", 0}, {"col", 2}, {"left", 2}, {"right", -1}});
  trace.rule(2000000, "grand_clearance", {});
  EXPECT_EQ(out.str(),
            "{\"t\":1.490000,\"event\":\"effect\",\"code\":12,\"row\":0,\"col\":2,\"left\":2,\"right\":-1}\n"
            "{\"t\":2.000000,\"event\":\"grand_clearance\"}\n");
}
