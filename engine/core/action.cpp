/*
 * Common stepping for timed and one-shot actions: an interval turns elapsed time into progress,
 * passes it to update() and is done once its duration is reached.
 */
#include "engine/core/action.h"

#include <algorithm>
#include <cmath>

namespace engine {

FiniteTimeAction* FiniteTimeAction::reverse() const { return clone(); }

Micros ActionInterval::elapsedAtProgress(float progress) const {
  double e = std::llround(static_cast<double>(progress) * static_cast<double>(duration_));
  return static_cast<Micros>(std::clamp(e, 0.0, static_cast<double>(duration_)));
}

void ActionInterval::step(Micros elapsed) {
  elapsed_ = elapsed;
  update(progressAt(elapsed));
  // The update just made was update(1), since progressAt gives exactly 1 from the duration on.
  if (elapsed >= duration_) done_ = true;
}

ActionInterval* ActionInterval::reverse() const { return clone(); }

void ActionInstant::step(Micros) {
  if (done_) return;
  done_ = true;  // before execute: a call-back that re-enters sees it done
  execute();
}

}  // namespace engine
