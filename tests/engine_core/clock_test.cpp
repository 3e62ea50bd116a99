// The clock's queue: entries fire in (time, order key, queue order), also
// when call-backs queue more at the moment being fired, reuse order keys
// or reach into groups of one time that are half fired.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "engine/core/clock.h"

using namespace engine;

namespace {

struct Fired {
  Micros at;
  std::uint32_t slot;
  bool operator==(const Fired& o) const { return at == o.at && slot == o.slot; }
};

// What a plain ordered set does with the same calls: the order the clock
// must keep.
class ReferenceQueue {
 public:
  void schedule(Micros now, Micros due, std::uint64_t order, std::uint32_t slot) {
    entries_.insert({due < now ? now : due, order, seq_++, slot});
  }
  bool popBy(Micros target, Micros* due, std::uint32_t* slot) {
    if (entries_.empty() || std::get<0>(*entries_.begin()) > target) return false;
    *due = std::get<0>(*entries_.begin());
    *slot = std::get<3>(*entries_.begin());
    entries_.erase(entries_.begin());
    return true;
  }

 private:
  std::set<std::tuple<Micros, std::uint64_t, std::uint64_t, std::uint32_t>> entries_;
  std::uint64_t seq_ = 0;
};

// A sink whose call-backs queue more entries, chosen by a seeded stream:
// at the same moment, a little later, at a time already queued, with a new
// order key or with an old one. Played once on the clock and once on the
// reference, with the same stream, it must fire the same list.
class Player {
 public:
  explicit Player(unsigned seed) : seed_(seed) {}

  std::vector<Fired> playOnClock() {
    Clock clock;
    ClockSink sink(*this, clock);
    rng_.seed(seed_);
    return play([&](Micros due, std::uint64_t order, std::uint32_t slot) { clock.schedule(due, order, &sink, slot, 0); },
                [&] { return clock.takeOrder(); }, [&](Micros target) { clock.advanceTo(target); }, sink.fired);
  }

  std::vector<Fired> playOnReference() {
    ReferenceQueue queue;
    std::vector<Fired> fired;
    Micros now = 0;
    std::uint64_t nextOrder = 0;
    rng_.seed(seed_);
    auto schedule = [&](Micros due, std::uint64_t order, std::uint32_t slot) { queue.schedule(now, due, order, slot); };
    auto takeOrder = [&] { return nextOrder++; };
    auto advance = [&](Micros target) {
      Micros due;
      std::uint32_t slot;
      while (queue.popBy(target, &due, &slot)) {
        now = due;
        fired.push_back({due, slot});
        react(due, slot, schedule, takeOrder);
      }
      now = target;
    };
    return play(schedule, takeOrder, advance, fired);
  }

 private:
  struct ClockSink : DueSink {
    ClockSink(Player& p, Clock& c) : player(p), clock(c) {}
    void onDue(std::uint32_t slot, std::uint32_t, Micros due) override {
      fired.push_back({due, slot});
      player.react(
          due, slot, [&](Micros d, std::uint64_t o, std::uint32_t s) { clock.schedule(d, o, this, s, 0); },
          [&] { return clock.takeOrder(); });
    }
    Player& player;
    Clock& clock;
    std::vector<Fired> fired;
  };

  template <class Schedule, class TakeOrder>
  void react(Micros now, std::uint32_t slot, Schedule schedule, TakeOrder takeOrder) {
    int kind = pick(6);
    if (kind == 5 || slot > 4000) return;  // nothing more
    std::uint64_t order = kind < 3 ? takeOrder() : orders_[pick(static_cast<int>(orders_.size()))];
    orders_.push_back(order);
    Micros later = kind % 3 == 0 ? 0 : kind % 3 == 1 ? pick(3) * 1000 : times_[pick(static_cast<int>(times_.size()))] - now;
    times_.push_back(now + later);
    schedule(now + later, order, nextSlot_++);
  }

  template <class Schedule, class TakeOrder, class Advance>
  std::vector<Fired> play(Schedule schedule, TakeOrder takeOrder, Advance advance, std::vector<Fired>& fired) {
    orders_.clear();
    times_.assign(1, 0);
    nextSlot_ = 0;
    for (int i = 0; i < 60; ++i) {
      std::uint64_t order = takeOrder();
      orders_.push_back(order);
      Micros due = pick(8) * 500;  // few times, so many entries share one
      times_.push_back(due);
      schedule(due, order, nextSlot_++);
    }
    for (Micros t = 0; t <= 40000; t += 1000 + pick(3) * 700) advance(t);
    advance(kNever / 2);
    return fired;
  }

  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  unsigned seed_;
  std::mt19937 rng_;
  std::vector<std::uint64_t> orders_;
  std::vector<Micros> times_;
  std::uint32_t nextSlot_ = 0;
};

TEST(ClockQueue, FiresInTimeOrderKeyAndQueueOrderWhateverTheCallBacksQueue) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    Player player(seed);
    std::vector<Fired> expected = player.playOnReference();
    std::vector<Fired> got = player.playOnClock();
    ASSERT_GT(expected.size(), 60u);
    ASSERT_EQ(got, expected) << "seed " << seed;
  }
}

TEST(ClockQueue, CountsWhatIsQueuedAndKnowsTheEarliestTime) {
  struct Quiet : DueSink {
    void onDue(std::uint32_t, std::uint32_t, Micros) override {}
  } sink;
  Clock clock;
  EXPECT_EQ(clock.nextDue(), kNever);
  clock.schedule(300, &sink, 0, 0);
  clock.schedule(100, &sink, 1, 0);
  clock.schedule(300, &sink, 2, 0);
  EXPECT_EQ(clock.queuedCount(), 3u);
  EXPECT_EQ(clock.nextDue(), 100);
  clock.advanceTo(200);
  EXPECT_EQ(clock.queuedCount(), 2u);
  EXPECT_EQ(clock.nextDue(), 300);
  clock.advanceTo(300);
  EXPECT_EQ(clock.queuedCount(), 0u);
  EXPECT_EQ(clock.nextDue(), kNever);
  EXPECT_EQ(clock.now(), 300);
}

}  // namespace

// Seconds to whole microseconds: the nearest one, halves away from zero,
// exactly as rounding the product would, also just beside a half and for
// times far ahead.
TEST(SecondsToMicros, RoundsToTheNearestMicrosecondAsRoundingTheProduct) {
  std::mt19937_64 random(11);
  std::vector<double> seconds = {0.0,    -1.0,    1e-7,    5e-7,        0.4999999e-6, 0.5e-6, 1.5e-6,
                                 0.24,   0.3,     1.0 / 3, 2.675e-3,    16.6666e-3,   1e6,    123456.7890125,
                                 4.5e12, 8.99e12, 9.0e12,  -0.0000005, 0.49999999999999994e-6};
  for (int i = 0; i < 2000; ++i) {
    // Products lying next to a half: n + 0.5 and its neighbours.
    double half = static_cast<double>(random() % 100000000) + 0.5;
    seconds.push_back(half / 1e6);
    seconds.push_back(std::nextafter(half, 0.0) / 1e6);
    seconds.push_back(std::nextafter(half, 1e30) / 1e6);
  }
  for (double s : seconds) {
    Micros expected = 0;
    if (s >= 9.0e12) {
      expected = kNever / 2;
    } else if (s > 0.0) {
      expected = static_cast<Micros>(std::llround(s * 1e6));
    }
    EXPECT_EQ(secondsToMicros(s), expected) << s;
  }
}
