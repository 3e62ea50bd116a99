#pragma once
// What the level rules do, told to whoever listens: the headless driver writes
// these as trace events; the game itself does not listen. Every field is an int.
//
//   setRuleObserver([](const RuleEvent& e) { std::printf("%s\n", e.name.c_str()); });
//   ruleEvent("score", {{"points", 200}, {"total", 1400}});
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct RuleEvent {
  std::string name;
  std::vector<std::pair<std::string, int>> fields;  // in the order given
};

using RuleObserver = std::function<void(const RuleEvent&)>;

// One observer at a time; null removes it.
void setRuleObserver(RuleObserver observer);
void ruleEvent(const char* name, std::initializer_list<std::pair<const char*, int>> fields);
