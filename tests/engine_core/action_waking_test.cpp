// The list of quiet actions waiting to come back on the frame end's list:
// each frame end takes exactly the entries whose moment has come, whether
// they wait a fraction of a frame, many seconds, or were already due.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/action_waking.h"

using namespace engine;

namespace {

struct Spread {
  const char* name;
  Micros longestWait;  // entries wait 0 .. longestWait after the frame end they are added at
  Micros longestFrame;
};

class WakingSpreads : public ::testing::TestWithParam<Spread> {};

// Against a plain list: entries added between frame ends (some already
// due), frames of random length (some skipping many buckets at once).
TEST_P(WakingSpreads, EachFrameEndTakesExactlyTheEntriesDueByThen) {
  const Spread spread = GetParam();
  std::mt19937_64 random(7);
  WakingList list;
  std::vector<WakingList::Entry> plain;
  Micros now = 0;
  std::uint32_t next = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    int adds = static_cast<int>(random() % 4);
    for (int i = 0; i < adds; ++i) {
      Micros wait = static_cast<Micros>(random() % static_cast<std::uint64_t>(spread.longestWait + 1));
      if (random() % 10 == 0) wait = -wait;  // its moment passed already
      WakingList::Entry e{now + wait, next, next * 3u};
      ++next;
      list.add(e);
      plain.push_back(e);
    }
    now += 1 + static_cast<Micros>(random() % static_cast<std::uint64_t>(spread.longestFrame));
    std::vector<std::uint32_t> taken;
    list.takeDue(now, [&](const WakingList::Entry& e) {
      EXPECT_EQ(e.order, e.slot * 3u);
      taken.push_back(e.slot);
    });
    std::vector<std::uint32_t> due;
    auto kept = std::partition(plain.begin(), plain.end(), [&](const WakingList::Entry& e) { return e.at > now; });
    for (auto it = kept; it != plain.end(); ++it) due.push_back(it->slot);
    plain.erase(kept, plain.end());
    std::sort(taken.begin(), taken.end());
    std::sort(due.begin(), due.end());
    ASSERT_EQ(taken, due) << "frame " << frame << " at " << now;
    ASSERT_EQ(list.size(), plain.size());
  }
}

INSTANTIATE_TEST_SUITE_P(, WakingSpreads,
                         ::testing::Values(Spread{"WithinAFrame", 16'000, 17'000},
                                           Spread{"AFewFrames", 200'000, 17'000},
                                           Spread{"BeyondTheRing", 20'000'000, 17'000},
                                           Spread{"LongFrames", 2'000'000, 6'000'000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WakingList, ClearedListTakesNothingAndKeepsWorking) {
  WakingList list;
  list.add({1'000, 1, 1});
  list.add({50'000'000, 2, 2});
  list.clear();
  EXPECT_EQ(list.size(), 0u);
  int taken = 0;
  list.takeDue(100'000'000, [&](const WakingList::Entry&) { ++taken; });
  EXPECT_EQ(taken, 0);
  list.add({100'000'001, 3, 3});
  list.takeDue(100'000'001, [&](const WakingList::Entry& e) { taken += static_cast<int>(e.slot); });
  EXPECT_EQ(taken, 3);
}

}  // namespace
