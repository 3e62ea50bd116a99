// The observer of the level rules' events.
#include "game/rules/rule_events.h"

namespace {
RuleObserver& observer() {
  static RuleObserver o;
  return o;
}
}  // namespace

void setRuleObserver(RuleObserver o) { observer() = std::move(o); }

void ruleEvent(const char* name, std::initializer_list<std::pair<const char*, int>> fields) {
  RuleObserver& o = observer();
  if (!o) return;
  RuleEvent e;
  e.name = name;
  e.fields.reserve(fields.size());
  for (const auto& f : fields) e.fields.emplace_back(f.first, f.second);
  o(e);
}
