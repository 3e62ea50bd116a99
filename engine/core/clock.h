// The exact virtual clock: time in integer microseconds, and the one queue
// of due times that timers and actions share.
//
// Everything that happens at a time (a timer firing, an action reaching the
// end of a step of a sequence, an action ending) is a due entry with a
// time and a sequence number taken when it was queued. Advancing the clock
// pops entries in (time, sequence) order, sets now() to each entry's time
// and hands it back to whoever queued it. So:
//   * a long advance never jumps past a due time;
//   * entries due at the same time fire in the order they were queued;
//   * advancing 10 s at once or in 600 steps fires the same entries in the
//     same order at the same times.
// An entry queued while advancing, for a time not later than the target,
// fires in the same advance.
//
// The Director owns the clock; game code reads the time through
// Director::nowMicros() / nowSeconds(). Scheduler and ActionManager queue.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

using Micros = std::int64_t;
constexpr Micros kNever = std::numeric_limits<Micros>::max();

// Seconds (as game code writes them) to microseconds, rounded to nearest.
// Negative durations become 0.
Micros secondsToMicros(double seconds);
double microsToSeconds(Micros us);

// Something that queues due entries and is told when one is due.
class DueSink {
 public:
  virtual ~DueSink() = default;
  // `slot` and `generation` are what the sink passed to schedule(); a sink
  // recognises a stale entry (cancelled, rescheduled) by them and ignores it.
  virtual void onDue(std::uint32_t slot, std::uint32_t generation, Micros due) = 0;
};

class Clock {
 public:
  Micros now() const { return now_; }

  // Queues an entry. `due` earlier than now() is treated as now().
  void schedule(Micros due, DueSink* sink, std::uint32_t slot, std::uint32_t generation);

  // Fires every entry with due <= target in (time, sequence) order, then
  // sets now() to target. A target before now() does nothing. Re-entrant
  // calls (advancing from inside a call-back) are refused and return false.
  bool advanceTo(Micros target);

  // Earliest queued time (stale entries included), kNever when empty.
  Micros nextDue() const;
  std::size_t queuedCount() const { return heap_.size(); }
  bool isAdvancing() const { return advancing_; }

  // Back to time 0 with nothing queued (tests, the headless driver).
  void reset();

 private:
  struct Entry {
    Micros due;
    std::uint64_t seq;
    DueSink* sink;
    std::uint32_t slot;
    std::uint32_t generation;
  };
  static bool later(const Entry& x, const Entry& y) {
    return x.due != y.due ? x.due > y.due : x.seq > y.seq;
  }
  std::vector<Entry> heap_;
  Micros now_ = 0;
  std::uint64_t nextSeq_ = 0;
  bool advancing_ = false;
};

}  // namespace engine
