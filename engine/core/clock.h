// The exact virtual clock: time in integer microseconds, and the one queue
// of due times that timers and actions share.
//
// Everything that happens at a time (a timer firing, an action reaching the
// end of a step of a sequence, an action ending) is a due entry with a
// time and an order key. A timer takes its key when it is scheduled and an
// action when it is run, and keeps it for life, so "scheduling order" means
// the order of the schedule / runAction calls: a call-back at the end of a
// 1 s sequence started at 0 fires before a timer for 1 s scheduled at 0.5.
// Advancing the clock pops entries in (time, order key, queue order), sets
// now() to each entry's time and hands it back to whoever queued it. So:
//   * a long advance never jumps past a due time;
//   * entries due at the same time fire in scheduling order;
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
inline double microsToSeconds(Micros us) { return static_cast<double>(us) / 1e6; }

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

  // A new order key, later than every key handed out before.
  std::uint64_t takeOrder() { return nextOrder_++; }
  // Queues an entry. `due` earlier than now() is treated as now(). Without
  // an order key the entry gets a fresh one (it orders after everything
  // scheduled before).
  void schedule(Micros due, std::uint64_t order, DueSink* sink, std::uint32_t slot, std::uint32_t generation) {
    if (due < now_) due = now_;
    queueAt(due, Entry{order, nextSeq_++, sink, slot, generation});
    ++queued_;
  }
  void schedule(Micros due, DueSink* sink, std::uint32_t slot, std::uint32_t generation) {
    schedule(due, takeOrder(), sink, slot, generation);
  }

  // Fires every entry with due <= target in (time, sequence) order, then
  // sets now() to target. A target before now() does nothing. Re-entrant
  // calls (advancing from inside a call-back) are refused and return false.
  bool advanceTo(Micros target);

  // Where the clock stands among its entries: now(), and while advancing
  // the key of the entry being handed over. Kept, it still tells which
  // entries had fired at that point.
  struct Point {
    Micros now = 0;
    bool advancing = false;
    std::uint64_t firingOrder = 0;
    // Whether an entry for (`at`, `order`) queued before the clock reached
    // `at` had fired by this point: earlier times had, and at `now` those
    // with a key below the entry being handed over (all of them between
    // advances).
    bool hasPassed(Micros at, std::uint64_t order) const {
      return at < now || (at == now && (!advancing || order < firingOrder));
    }
  };
  Point point() const { return Point{now_, advancing_, firingOrder_}; }
  // Whether such an entry has fired by now (Point::hasPassed).
  bool hasPassed(Micros at, std::uint64_t order) const { return point().hasPassed(at, order); }
  // The key of the entry being handed over (while advancing).
  std::uint64_t firingOrder() const { return firingOrder_; }

  // Earliest queued time (stale entries included), kNever when empty.
  Micros nextDue() const;
  std::size_t queuedCount() const { return queued_; }
  bool isAdvancing() const { return advancing_; }

  // Back to time 0 with nothing queued (tests, the headless driver).
  void reset();

 private:
  // The queue, grouped by due time: many entries share one (pieces that
  // started moving together, call-backs at the end of equal steps), so
  // each pop reads the front group and only a new due time is placed
  // among the others. Within a group, entries are kept in (order key,
  // queue sequence) order; a new entry almost always has the latest key
  // of its group and is appended.
  struct Entry {
    std::uint64_t order;
    std::uint64_t seq;
    DueSink* sink;
    std::uint32_t slot;
    std::uint32_t generation;
  };
  static bool before(const Entry& x, const Entry& y) {
    return x.order != y.order ? x.order < y.order : x.seq < y.seq;
  }
  struct Group {
    std::vector<Entry> entries;  // queued ones from `head`
    std::size_t head = 0;
  };
  struct DueTime {
    Micros due;
    std::uint32_t group;
  };
  void queueAt(Micros due, const Entry& e);
  // The sequence only grows, so `e` goes after every entry with its key:
  // almost always at the end.
  static void addToGroup(Group& g, const Entry& e) {
    if (g.head == g.entries.size() || !before(e, g.entries.back())) {
      g.entries.push_back(e);
    } else {
      insertInGroup(g, e);
    }
  }
  static void insertInGroup(Group& g, const Entry& e);
  std::uint32_t takeGroup();
  // The queued due times, earliest first, from timesHead_ on; each names
  // its group. Groups are kept for reuse (their room too) in freeGroups_.
  std::vector<DueTime> times_;
  std::size_t timesHead_ = 0;
  std::vector<Group> groups_;
  std::vector<std::uint32_t> freeGroups_;
  std::size_t queued_ = 0;
  // The time last queued at and its group (no time: queued times are
  // never negative).
  static constexpr Micros kNoTime = -1;
  Micros lastDue_ = kNoTime;
  std::uint32_t lastGroup_ = 0;
  Micros now_ = 0;
  std::uint64_t nextSeq_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t firingOrder_ = 0;
  bool advancing_ = false;
};

}  // namespace engine
