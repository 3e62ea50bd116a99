#include "engine/core/random.h"

namespace engine {

namespace {
constexpr std::uint64_t kMask = (std::uint64_t{1} << 48) - 1;
constexpr std::uint64_t kA = 0x5DEECE66DULL;
constexpr std::uint64_t kC = 0xBULL;
// Unseeded start is the same as seeding with 0 (defined, not time based).
std::uint64_t g_state = 0x330EULL;
RandomStream g_effects(0x5EED);
}  // namespace

void randomSeed(long seed) {
  std::uint64_t s = static_cast<std::uint32_t>(seed);
  g_state = ((s << 16) | 0x330EULL) & kMask;
  g_effects.seed(seed ^ 0x5EED);
}

long random31() {
  g_state = (kA * g_state + kC) & kMask;
  return static_cast<long>(g_state >> 17);
}

int randomInt(int lo, int hi) {
  long r = random31();
  if (hi <= lo) return lo;
  long span = static_cast<long>(hi) - lo + 1;
  return static_cast<int>(lo + r % span);
}

long effectsSeed() { return g_effects.next31(); }

double random01() { return static_cast<double>(random31()) / 2147483648.0; }

std::uint64_t randomState() { return g_state; }
void setRandomState(std::uint64_t state48) { g_state = state48 & kMask; }

void RandomStream::seed(long seed) {
  std::uint64_t s = static_cast<std::uint32_t>(seed);
  state_ = ((s << 16) | 0x330EULL) & kMask;
}

// count steps of x -> a x + c compose to x -> A x + C; built from the steps of
// 1, 2, 4, ... draws by squaring (all modulo 2^48, which the mask keeps).
RandomStream::Leap RandomStream::leapOf(std::uint64_t count) {
  std::uint64_t a = 1, c = 0, stepA = kA, stepC = kC;
  while (count) {
    if (count & 1) {
      a = (a * stepA) & kMask;
      c = (c * stepA + stepC) & kMask;
    }
    stepC = ((stepA + 1) * stepC) & kMask;
    stepA = (stepA * stepA) & kMask;
    count >>= 1;
  }
  return Leap{a, c};
}

}  // namespace engine
