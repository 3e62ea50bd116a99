// The observer of the level rules' events.
#include "game/rules/rule_events.h"

namespace {
RuleObserver& observer() {
  static RuleObserver o;
  return o;
}
}  // namespace

void setRuleObserver(RuleObserver o) { observer() = std::move(o); }

namespace {
// A cascade tells thousands of events: each is written into one kept event,
// whose strings and list keep their room from one event to the next. An
// event told while the observer still looks at another gets its own.
void fillEvent(RuleEvent& e, const char* name, std::initializer_list<std::pair<const char*, int>> fields) {
  e.name = name;
  e.fields.resize(fields.size());
  auto to = e.fields.begin();
  for (const auto& f : fields) {
    to->first = f.first;
    to->second = f.second;
    ++to;
  }
}
}  // namespace

void ruleEvent(const char* name, std::initializer_list<std::pair<const char*, int>> fields) {
  RuleObserver& o = observer();
  if (!o) return;
  static RuleEvent* kept = new RuleEvent();  // never destroyed: events may come while the program ends
  static bool telling = false;
  if (telling) {
    RuleEvent e;
    fillEvent(e, name, fields);
    o(e);
    return;
  }
  fillEvent(*kept, name, fields);
  telling = true;
  o(*kept);
  telling = false;
}
