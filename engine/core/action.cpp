#include "engine/core/action.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Action::startWithTarget(Node* target) { target_ = target; }
void Action::stop() { target_ = nullptr; }

FiniteTimeAction* FiniteTimeAction::reverse() const { return clone(); }

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  done_ = false;
}

Micros ActionInterval::elapsedAtProgress(float progress) const {
  double e = std::llround(static_cast<double>(progress) * static_cast<double>(duration_));
  return static_cast<Micros>(std::clamp(e, 0.0, static_cast<double>(duration_)));
}

void ActionInterval::step(Micros elapsed) {
  elapsed_ = elapsed;
  update(progressAt(elapsed));
  if (elapsed >= duration_) done_ = true;
}

ActionInterval* ActionInterval::reverse() const { return clone(); }

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(Micros) {
  if (done_) return;
  done_ = true;  // before execute: a call-back that re-enters sees it done
  execute();
}

}  // namespace engine
