#pragma once
// The board fixture with what the rules tests look at besides the board: the
// rule events told since the last call.
#include <string>
#include <vector>

#include "game/rules/rule_events.h"
#include "tests/board/board_fixture.h"

class RulesTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    setRuleObserver([this](const RuleEvent& e) { events_.push_back(e); });
  }
  void TearDown() override {
    setRuleObserver(nullptr);
    BoardTest::TearDown();
  }
  std::vector<RuleEvent> takeEvents() {
    std::vector<RuleEvent> out;
    out.swap(events_);
    return out;
  }
  // The first event of that name since the last takeEvents, or an empty one.
  RuleEvent firstEvent(const std::string& name) const {
    for (const RuleEvent& e : events_)
      if (e.name == name) return e;
    return {};
  }
  static int field_(const RuleEvent& e, const std::string& name) {
    for (const auto& f : e.fields)
      if (f.first == name) return f.second;
    return -999;
  }
  int countSounds(const std::string& file) {
    int n = 0;
    for (const std::string& s : sounds_)
      if (s == file) ++n;
    return n;
  }
  std::vector<RuleEvent> events_;
};
