// The scheduler's table of targets: every look-up agrees with a plain map
// through long runs of adds and erases, crowded keys and growth included.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

#include "engine/core/pointer_table.h"

using engine::PointerTable;

namespace {

struct Spread {
  const char* what;
  std::uintptr_t step;  // distance between keys
  // Must be above zero, because each round picks its key modulo this count.
  int keys;
};

class PointerTableRun : public ::testing::TestWithParam<Spread> {};

TEST_P(PointerTableRun, AgreesWithAMapThroughAddsAndErases) {
  const Spread& s = GetParam();
  PointerTable<int> table;
  std::map<const void*, int> expected;
  // The fixed seed gives the same run each time, so a failing round can be reproduced.
  std::mt19937 random(7);
  const std::uintptr_t base = s.step == 0 ? 0 : 0x1000;  // step 0: the one key is null
  // Made-up addresses that are never dereferenced here: with step 16, key 2 is 0x1020.
  auto key = [&](int i) { return reinterpret_cast<const void*>(base + s.step * i); };
  for (int round = 0; round < 20000; ++round) {
    const void* k = key(static_cast<int>(random() % s.keys));
    // About one round in three erases, often a key that is absent, so misses are checked too.
    if (random() % 3 == 0) {
      auto* e = table.find(k);
      ASSERT_EQ(e != nullptr, expected.count(k) == 1) << s.what << " round " << round;
      if (e) table.erase(e);
      expected.erase(k);
    } else {
      // Relies on a new entry starting at zero, also after an erase: adds in rounds 5 and 9 leave
      // 14, but 9 if the key was erased in between.
      table[k] += round;
      expected[k] += round;
    }
    ASSERT_EQ(table.size(), expected.size()) << s.what;
  }
  // The stored values are compared only here, over the whole key range.
  for (int i = 0; i < s.keys; ++i) {
    auto* e = table.find(key(i));
    auto it = expected.find(key(i));
    ASSERT_EQ(e != nullptr, it != expected.end()) << s.what << " key " << i;
    if (e) {
      EXPECT_EQ(e->second, it->second) << s.what << " key " << i;
    }
  }
  table.clear();
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(table.find(key(0)), nullptr);
}

const Spread kSpreads[] = {
    {"nodes 16 bytes apart", 16, 300},
    {"pages apart", 4096, 300},
    {"few keys, many erases", 8, 5},
    {"the null key", 0, 1},
};

// Cases are named by index because test names may not contain the spaces and commas of the
// descriptions.
INSTANTIATE_TEST_SUITE_P(Keys, PointerTableRun, ::testing::ValuesIn(kSpreads),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
