// The local date and time as the game reads it (check-in days, the life
// clock), broken down into fields.
//
// A window program reads the real local clock. The headless driver sets a
// virtual local clock instead: a starting date and time that advances with
// the virtual clock, so the same run always sees the same dates.
//
//   engine::setVirtualLocalClock(engine::toLocalSeconds({2026, 12, 23, 0, 0, 12, 0, 0}),
//                                [] { return director->nowMicros(); });
//   engine::LocalDateTime now = engine::localNow();   // 2026-12-23 12:00:00 at time 0
//
// Local seconds count from 1970-01-01 00:00:00 in local time, without a
// time zone or summer time: the virtual clock never jumps. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

struct LocalDateTime {
  int year = 1970;
  int month = 1;    // 1-12
  int day = 1;      // day of the month, 1-31
  int yearDay = 1;  // day of the year, 1-366
  int weekDay = 4;  // 0 = Sunday
  int hour = 0, minute = 0, second = 0;
};

// Seconds since 1970-01-01 00:00:00 for the date and time fields (year,
// month, day, hour, minute, second; yearDay and weekDay are ignored), and back.
std::int64_t toLocalSeconds(const LocalDateTime& t);
LocalDateTime fromLocalSeconds(std::int64_t seconds);

// The current local date and time: virtual when set, else the real clock.
LocalDateTime localNow();

// From now on localNow() is `startLocalSeconds` plus the whole seconds that
// `virtualMicros` has advanced since this call.
void setVirtualLocalClock(std::int64_t startLocalSeconds, std::function<std::int64_t()> virtualMicros);
// Back to the real clock.
void clearVirtualLocalClock();
bool hasVirtualLocalClock();

// The play screen seeds the random source "with the current time": this
// does it with the local clock's seconds, unless a fixed seed was set (the
// headless driver's --seed), which is used instead so that runs repeat.
void seedRandomWithTime();
void setFixedRandomSeed(long seed);
void clearFixedRandomSeed();

}  // namespace engine
