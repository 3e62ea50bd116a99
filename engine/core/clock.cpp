#include "engine/core/clock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ref.h"

namespace engine {

Micros secondsToMicros(double seconds) {
  if (!(seconds > 0.0)) return 0;
  if (seconds >= 9.0e12) return kNever / 2;  // far future, still safe to add to
  return static_cast<Micros>(std::llround(seconds * 1e6));
}

void Clock::schedule(Micros due, std::uint64_t order, DueSink* sink, std::uint32_t slot, std::uint32_t generation) {
  if (due < now_) due = now_;
  heap_.push_back(Entry{due, order, nextSeq_++, sink, slot, generation});
  std::push_heap(heap_.begin(), heap_.end(), Later());
}

bool Clock::advanceTo(Micros target) {
  if (advancing_) return false;
  if (target < now_) return true;
  advancing_ = true;
  while (!heap_.empty() && heap_.front().due <= target) {
    std::pop_heap(heap_.begin(), heap_.end(), Later());
    Entry e = heap_.back();
    heap_.pop_back();
    now_ = e.due;
    releaseHandedOver();  // removals made outside call-backs, before time moves on
    {
      CallBackScope scope;
      e.sink->onDue(e.slot, e.generation, e.due);
    }
    releaseHandedOver();  // what the call-back removed dies when it returns
  }
  now_ = target;
  advancing_ = false;
  return true;
}

Micros Clock::nextDue() const { return heap_.empty() ? kNever : heap_.front().due; }

void Clock::reset() {
  heap_.clear();
  now_ = 0;
  nextSeq_ = 0;
  nextOrder_ = 0;
  advancing_ = false;
}

}  // namespace engine
