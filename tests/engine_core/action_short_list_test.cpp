// The short list behind sequence parts and a node's running actions: the
// same list whether its items fit inside it or it has moved to the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/action_short_list.h"
#include "engine/core/ref.h"

using namespace engine;

namespace {

std::vector<int> items(const ShortList<int, 3>& list) { return std::vector<int>(list.begin(), list.end()); }

class ShortListSizes : public ::testing::TestWithParam<int> {};

// Filled to n, then each place erased in turn: what is left keeps its order,
// inside the list's own room (n <= 3) or after it moved out.
TEST_P(ShortListSizes, ErasingAnyItemKeepsTheOthersInOrder) {
  const int n = GetParam();
  for (int gone = 0; gone < n; ++gone) {
    ShortList<int, 3> list;
    std::vector<int> expected;
    for (int i = 0; i < n; ++i) {
      list.push_back(i * 10);
      expected.push_back(i * 10);
    }
    ASSERT_EQ(items(list), expected);
    list.erase(std::find(list.begin(), list.end(), gone * 10));
    expected.erase(expected.begin() + gone);
    EXPECT_EQ(items(list), expected) << n << " items, erased " << gone;
    EXPECT_EQ(list.size(), expected.size());
  }
}

INSTANTIATE_TEST_SUITE_P(InsideAndOutside, ShortListSizes, ::testing::Values(1, 2, 3, 4, 7));

TEST(ShortList, LetsGoOfWhatAnErasedItemHeld) {
  struct Held : RefCounted {};
  Held* a = new Held();
  Held* b = new Held();
  {
    ShortList<Ref<Held>, 2> list;
    list.push_back(Ref<Held>(a));
    list.push_back(Ref<Held>(b));
    EXPECT_EQ(a->getReferenceCount(), 2);
    list.erase(list.begin());
    EXPECT_EQ(a->getReferenceCount(), 1);
    EXPECT_EQ(b->getReferenceCount(), 2);
    list.push_back(Ref<Held>(a));
    list.push_back(Ref<Held>(a));  // past its room: both moved out, counts unchanged
    EXPECT_EQ(a->getReferenceCount(), 3);
    EXPECT_EQ(b->getReferenceCount(), 2);
  }
  EXPECT_EQ(a->getReferenceCount(), 1);
  EXPECT_EQ(b->getReferenceCount(), 1);
  a->release();
  b->release();
}

}  // namespace
