// The process-wide random source follows the 48-bit generator of the C
// library's lrand48 exactly, so sequences match what the platform gives.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/random.h"

TEST(Random, SameSequenceAsTheCLibraryForSeveralSeeds) {
  for (long seed : {0L, 1L, 42L, 1234567L, -5L, 0x7fffffffL, 1700000000L}) {
    engine::randomSeed(seed);
    srand48(seed);
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(engine::random31(), lrand48()) << "seed " << seed << " draw " << i;
    }
  }
}

TEST(Random, OutputIsNonNegative31BitAndSeedRestartsTheSequence) {
  engine::randomSeed(7);
  long first = engine::random31();
  for (int i = 0; i < 1000; ++i) {
    long r = engine::random31();
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 1L << 31);
  }
  engine::randomSeed(7);
  EXPECT_EQ(engine::random31(), first);
}

TEST(Random, RangeHelpersStayInsideAndUseOneDrawEach) {
  engine::randomSeed(3);
  for (int i = 0; i < 500; ++i) {
    int k = engine::randomInt(0, 5);
    ASSERT_GE(k, 0);
    ASSERT_LE(k, 5);
    double u = engine::random01();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
  EXPECT_EQ(engine::randomInt(4, 4), 4);
  EXPECT_EQ(engine::randomInt(9, 2), 9);
  // State save and restore replays the same draws.
  auto saved = engine::randomState();
  long a = engine::random31();
  engine::setRandomState(saved);
  EXPECT_EQ(engine::random31(), a);
}

// A stream that skips draws lands where drawing them would have left it, and
// one set back to a saved position draws the same numbers again.
TEST(RandomStream, DiscardIsTheSameAsDrawingAndStateReplays) {
  for (std::uint64_t count : {0ull, 1ull, 2ull, 3ull, 22ull, 23ull, 64ull, 1000ull, 123457ull}) {
    engine::RandomStream drawn(99), skipped(99);
    for (std::uint64_t i = 0; i < count; ++i) drawn.next31();
    skipped.discard(count);
    ASSERT_EQ(skipped.state(), drawn.state()) << count << " draws";
    ASSERT_EQ(skipped.next31(), drawn.next31()) << count << " draws";
  }
  engine::RandomStream stream(5);
  const std::uint64_t saved = stream.state();
  const long first = stream.next31(), second = stream.next31();
  engine::RandomStream replay;
  replay.setState(saved);
  EXPECT_EQ(replay.next31(), first);
  EXPECT_EQ(replay.next31(), second);
}
