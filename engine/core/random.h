// The one process-wide random source: a 48-bit linear congruential
// generator with the classic constants (a = 0x5DEECE66D, c = 0xB,
// modulus 2^48), output the top 31 bits of the state (non-negative).
// Seeding sets state = (seed << 16) | 0x330E, using the low 32 bits of
// the seed. The same seed always gives the same sequence, on every platform.
//
// The headless driver and the tests always seed it; the play screen seeds it
// with the current time. Main thread only.
//
//   engine::randomSeed(42);
//   long r = engine::random31();          // 0 .. 2^31 - 1
//   int kind = engine::randomInt(0, 5);   // 0..5 inclusive
#pragma once

#include <cstdint>

namespace engine {

void randomSeed(long seed);
// Next value in [0, 2^31 - 1].
long random31();
// Uniform-ish in [lo, hi] (inclusive) as lo + random31() % (hi - lo + 1);
// returns lo when hi <= lo. Consumes exactly one draw.
int randomInt(int lo, int hi);
// [0, 1): random31() / 2^31. Consumes exactly one draw.
double random01();

// Seeds for the looks of effects (particles), from a second sequence that
// randomSeed() restarts along with the game's: an effect added to or taken
// out of the content never changes the game's own draws, so a level plays the
// same whatever effects it shows.
long effectsSeed();

// The raw 48-bit state, for saving and restoring a sequence exactly.
std::uint64_t randomState();
void setRandomState(std::uint64_t state48);

// A private sequence of the same generator, for things that draw on the
// frame clock (particles): they must not take numbers from the game's one
// source, or the game's draws would depend on how time is cut into frames.
// Seed it from effectsSeed() when it is created, so a seeded run stays exact.
class RandomStream {
 public:
  explicit RandomStream(long seed = 0) { this->seed(seed); }
  void seed(long seed);
  // Inline: particles draw some twenty numbers for each birth.
  long next31() {  // [0, 2^31 - 1]
    state_ = (0x5DEECE66DULL * state_ + 0xBULL) & ((std::uint64_t{1} << 48) - 1);
    return static_cast<long>(state_ >> 17);
  }
  double next01() { return static_cast<double>(next31()) / 2147483648.0; }  // [0, 1)
  // Moves on as `count` draws would, in a handful of steps whatever the count
  // (particles that nobody sees skip the draws of their looks).
  void discard(std::uint64_t count) { leap(leapOf(count)); }
  // The same as one step, worked out once for a count used again and again.
  struct Leap {
    std::uint64_t multiplier = 1, increment = 0;
  };
  static Leap leapOf(std::uint64_t count);
  void leap(const Leap& l) { state_ = (l.multiplier * state_ + l.increment) & ((std::uint64_t{1} << 48) - 1); }
  // The position in the sequence, to come back to it and draw the same numbers again.
  std::uint64_t state() const { return state_; }
  void setState(std::uint64_t state48) { state_ = state48 & ((std::uint64_t{1} << 48) - 1); }

 private:
  std::uint64_t state_ = 0;
};

}  // namespace engine
