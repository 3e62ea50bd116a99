#include "engine/core/clock.h"

#include <algorithm>

#include "engine/core/ref.h"

namespace engine {

Micros secondsToMicros(double seconds) {
  if (!(seconds > 0.0)) return 0;
  if (seconds >= 9.0e12) return kNever / 2;  // far future, still safe to add to
  // Nearest microsecond, halves away from zero (as llround), without the
  // library call: every action's duration comes through here. The whole
  // part is exact in a double below 2^63, and so is what is left of it.
  const double us = seconds * 1e6;
  auto whole = static_cast<Micros>(us);
  if (us - static_cast<double>(whole) >= 0.5) ++whole;
  return whole;
}

void Clock::queueAt(Micros due, const Entry& e) {
  // Entries come in runs for one time (everything that started together),
  // so the last time used is tried before the search.
  if (due == lastDue_) {
    addToGroup(groups_[lastGroup_], e);
    return;
  }
  const auto first = times_.begin() + static_cast<std::ptrdiff_t>(timesHead_);
  const auto at =
      std::lower_bound(first, times_.end(), due, [](const DueTime& t, Micros d) { return t.due < d; });
  if (at != times_.end() && at->due == due) {
    lastDue_ = due;
    lastGroup_ = at->group;
    addToGroup(groups_[at->group], e);
    return;
  }
  const std::uint32_t index = takeGroup();
  groups_[index].entries.push_back(e);
  lastDue_ = due;
  lastGroup_ = index;
  const DueTime t{due, index};
  if (timesHead_ > 0 && at - first < times_.end() - at) {
    // Room before the front, and fewer times before the place than after
    // it: those move one place towards the front.
    std::move(first, at, first - 1);
    --timesHead_;
    *(at - 1) = t;
  } else {
    times_.insert(at, t);
  }
}

void Clock::insertInGroup(Group& g, const Entry& e) {
  const auto from = g.entries.begin() + static_cast<std::ptrdiff_t>(g.head);
  g.entries.insert(std::upper_bound(from, g.entries.end(), e, before), e);
}

std::uint32_t Clock::takeGroup() {
  if (!freeGroups_.empty()) {
    std::uint32_t index = freeGroups_.back();
    freeGroups_.pop_back();
    return index;
  }
  groups_.emplace_back();
  return static_cast<std::uint32_t>(groups_.size() - 1);
}

bool Clock::advanceTo(Micros target) {
  if (advancing_) return false;
  if (target < now_) return true;
  advancing_ = true;
  while (timesHead_ < times_.size() && times_[timesHead_].due <= target) {
    const DueTime t = times_[timesHead_];
    Group& g = groups_[t.group];
    const Entry e = g.entries[g.head++];
    --queued_;
    if (g.head == g.entries.size()) {
      // The group is done; anything queued for this time from the
      // call-back starts a new one at the front.
      g.entries.clear();
      g.head = 0;
      freeGroups_.push_back(t.group);
      if (lastGroup_ == t.group) lastDue_ = kNoTime;
      if (++timesHead_ == times_.size()) {
        times_.clear();
        timesHead_ = 0;
      }
    }
    now_ = t.due;
    firingOrder_ = e.order;
    releaseHandedOver();  // removals made outside call-backs, before time moves on
    {
      CallBackScope scope;
      e.sink->onDue(e.slot, e.generation, t.due);
    }
    releaseHandedOver();  // what the call-back removed dies when it returns
  }
  // Keep the room before the front from outgrowing the queue.
  if (timesHead_ > 32 && timesHead_ > times_.size() / 2) {
    times_.erase(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(timesHead_));
    timesHead_ = 0;
  }
  now_ = target;
  advancing_ = false;
  return true;
}

Micros Clock::nextDue() const { return timesHead_ < times_.size() ? times_[timesHead_].due : kNever; }

void Clock::reset() {
  times_.clear();
  timesHead_ = 0;
  groups_.clear();
  freeGroups_.clear();
  queued_ = 0;
  lastDue_ = kNoTime;
  now_ = 0;
  nextSeq_ = 0;
  nextOrder_ = 0;
  firingOrder_ = 0;
  advancing_ = false;
}

}  // namespace engine
