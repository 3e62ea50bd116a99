/*
 * Converts between calendar fields and a plain count of seconds, and answers what the local time
 * is, either from the system clock or from a virtual one. The virtual clock and the fixed random
 * seed each live in a function-local static that is read and written without a lock. localNow()
 * looks at the virtual clock first, and seedRandomWithTime() goes through localNow(), so a virtual
 * start time also decides the seed unless a fixed one is set.
 */
#include "engine/core/wall_clock.h"

#include <ctime>

#include "engine/core/random.h"

namespace engine {
namespace {

struct VirtualClock {
  bool set = false;
  std::int64_t start = 0;        // local seconds at the moment it was set
  std::int64_t startMicros = 0;  // virtual time at that moment
  std::function<std::int64_t()> now;
};

struct FixedSeed {
  bool set = false;
  long seed = 0;
};

FixedSeed& fixedSeed() {
  static FixedSeed seed;
  return seed;
}

VirtualClock& virtualClock() {
  static VirtualClock clock;
  return clock;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day within the March-based year: 1 March gives 0, 1 April gives (153 + 2) / 5 = 31.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Rounds down where `/` rounds towards zero: floorDiv(-1, 86400) is -1, which puts the second
// before 1970 in the previous day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::int64_t toLocalSeconds(const LocalDateTime& t) {
  return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalDateTime fromLocalSeconds(std::int64_t seconds) {
  const std::int64_t days = floorDiv(seconds, 86400);
  const std::int64_t rest = seconds - days * 86400;
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The corrections keep a leap day in its own year: day 1460 gives 1459 / 365 = 3, not 4.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  LocalDateTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.yearDay = static_cast<int>(days - daysFromCivil(t.year, 1, 1)) + 1;
  t.weekDay = static_cast<int>(floorDiv(days + 4, 7) * -7 + days + 4);  // 1970-01-01 was a Thursday
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

LocalDateTime localNow() {
  const VirtualClock& v = virtualClock();
  if (v.set) {
    // An empty function means no time passes: the clock stands at `start`.
    const std::int64_t elapsed = v.now ? v.now() - v.startMicros : 0;
    return fromLocalSeconds(v.start + floorDiv(elapsed, 1000000));
  }
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  LocalDateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.yearDay = tm.tm_yday + 1;
  t.weekDay = tm.tm_wday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
  return t;
}

void setVirtualLocalClock(std::int64_t startLocalSeconds, std::function<std::int64_t()> virtualMicros) {
  VirtualClock& v = virtualClock();
  v.set = true;
  v.start = startLocalSeconds;
  v.now = std::move(virtualMicros);
  // Read only after `now` is in place, so that elapsed time begins at 0 whatever the source
  // already shows.
  v.startMicros = v.now ? v.now() : 0;
}

void clearVirtualLocalClock() { virtualClock() = VirtualClock{}; }

bool hasVirtualLocalClock() { return virtualClock().set; }

void seedRandomWithTime() {
  if (fixedSeed().set) {
    randomSeed(fixedSeed().seed);
    return;
  }
  randomSeed(static_cast<long>(toLocalSeconds(localNow())));
}

void setFixedRandomSeed(long seed) {
  fixedSeed() = FixedSeed{true, seed};
  randomSeed(seed);
}

// Does not reseed: the random source runs on until the next seeding call.
void clearFixedRandomSeed() { fixedSeed() = FixedSeed{}; }

}  // namespace engine
