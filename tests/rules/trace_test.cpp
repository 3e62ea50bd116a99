// Rule events as the headless driver writes them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/rules/rule_events.h"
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

// Events are told one after another into the same kept event; one told while
// the observer still looks at another must leave that one as it was.
TEST(RuleEvents, AnEventToldDuringAnotherLeavesTheFirstWhole) {
  std::vector<std::string> seen;
  auto spell = [](const RuleEvent& e) {
    std::string s = e.name;
    for (const auto& [name, value] : e.fields) s += " " + name + "=" + std::to_string(value);
    return s;
  };
  setRuleObserver([&](const RuleEvent& e) {
    if (e.name == "bomb") ruleEvent("score", {{"points", 500}});
    seen.push_back(spell(e));
  });
  ruleEvent("effect", {{"code", 12}, {"row", 0}, {"col", 2}});
  ruleEvent("bomb", {{"row", 3}, {"chain", 2}});
  ruleEvent("grand_clearance", {});
  setRuleObserver(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"effect code=12 row=0 col=2", "score points=500", "bomb row=3 chain=2",
                                            "grand_clearance"}));
}
