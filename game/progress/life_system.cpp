/*
 * Keeps the player's lives and a one-second clock that either earns them back or runs down an
 * unlimited phase. The flag regenerating picks the phase and secondsCounted counts up within it;
 * the number of lives is kept in the settings store, not in the object. loadClock must run before
 * initTime, which settles the time spent away, starts the tick and stores the lives. From then on
 * updata does step by step what timeAndTime does in one sum.
 */
#include "game/progress/life_system.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/core/director.h"
#include "engine/core/scheduler.h"
#include "engine/core/wall_clock.h"
#include "game/progress/settings.h"
#include "game/progress/time_recorder.h"

namespace {

constexpr const char* kTickKey = "LifeSystem.updata";
constexpr int kSecondsPerDay = 86400;

// The whole days between the clock's last save and now, or -1 when the
// absence cannot be counted and gives full lives instead. A run across one
// midnight (also at a month's or a year's end) counts; two days or more, a
// day back, or any other jump refills.
int daysAway(const engine::LocalDateTime& now, int sY, int sM, int sD) {
  if (now.year == sY && now.month == sM) {
    const int d = now.day - sD;
    return (d == 2 || d < 0) ? -1 : d;
  }
  // Saved on 31 January and opened on 1 February gives 1; saved on 30 January gives -1.
  if (now.year == sY && sM >= 1 && sM <= 11)
    return (now.day == 1 && sD == TimeRecorder::daysInMonth(sM, now.year)) ? 1 : -1;
  if (now.year == sY && sM == 12) return 0;  // only with a clock set back
  if (now.year == sY + 1 && now.month == 1 && sM == 12 && now.day == 1 && sD == 31) return 1;
  return -1;
}

// Minutes are not split into hours: 125 seconds give "02:05" and 7200 give "120:00".
std::string minutesAndSeconds(int seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

LifeSystem* LifeSystem::getInstance() {
  // Never released: the clock lives for the whole run.
  static LifeSystem* instance = [] {
    auto* lives = new LifeSystem();
    lives->loadClock();
    lives->init();
    return lives;
  }();
  return instance;
}

void LifeSystem::loadClock() {
  secondsCounted = readSetting(SaveKey::TimeNow);
  lifePeriod = kLifePeriod;
  unlimitedPeriod = kUnlimitedPeriod;
  regenerating = readSetting(SaveKey::IsTimeOne);
  // A stored 5 is the old maximum: regeneration goes to 8 from now on.
  const int stored = readSetting(SaveKey::MaxLifeForLifeSystem);
  if (stored == 5) {
    maxLife = 8;
    writeSetting(SaveKey::MaxLife, 8);
  } else {
    maxLife = stored;
  }
  // The very first run refills to 5, while regeneration may reach maxLife.
  if (readSetting(SaveKey::IsFirstPlayGame)) {
    // Must follow the step above, which may just have stored 8; the other way round a first run
    // would start with 8.
    writeSetting(SaveKey::MaxLife, 5);
    writeSetting(SaveKey::IsFirstPlayGame, false);
  }
}

bool LifeSystem::init() {
  if (!Node::init()) return false;
  initTime();
  return true;
}

void LifeSystem::initTime() {
  timeAndTime();
  ensureTicking();
  // MaxLife stands in for a missing life count, so loadClock has to have set it by now.
  writeSetting(SaveKey::Life, readSetting(SaveKey::Life.withFallback(readSetting(SaveKey::MaxLife))));
}

void LifeSystem::ensureTicking() {
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  // reloadForNewRun comes through here again, and a second timer would count every second twice.
  if (scheduler->isScheduled(kTickKey, this)) return;
  scheduler->schedule([this](float dt) { updata(dt); }, this, 1.0f, engine::Scheduler::kRepeatForever, 0.f, false,
                      kTickKey);
}

void LifeSystem::reloadForNewRun() {
  loadClock();
  initTime();
}

int LifeSystem::getLife() const { return readSetting(SaveKey::Life); }

void LifeSystem::addLife(int n) {
  // A negative n takes lives away. The sum is made in 64 bits and limited before it is narrowed:
  // with maxLife 8, 7 + 3 stores 8 and 1 - 2 stores 0.
  const std::int64_t life = static_cast<std::int64_t>(getLife()) + n;
  writeSetting(SaveKey::Life, static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(life, 0), maxLife)));
}

void LifeSystem::setMaxLife(int n) {
  maxLife = n;
  writeSetting(SaveKey::MaxLife, n);
}

// Starts the unlimited phase from its beginning, also when one is already running. The change is
// in memory until saveClock writes it.
void LifeSystem::setTwoHour() {
  regenerating = false;
  secondsCounted = 0;
}

void LifeSystem::setTimeNow() { secondsCounted = 0; }

void LifeSystem::updata(float) {
  if (regenerating) {
    // At (or above) the cap nothing counts: a life more would be clipped.
    if (getLife() >= maxLife) {
      secondsCounted = 0;
      return;
    }
    if (++secondsCounted >= lifePeriod) {
      secondsCounted = 0;
      addLife(1);
    }
    return;
  }
  // The unlimited phase earns no lives; at its end regeneration starts from 0 on the next tick.
  if (++secondsCounted >= unlimitedPeriod) {
    regenerating = true;
    secondsCounted = 0;
  }
}

// Fills to the stored MaxLife, which can be lower than the member maxLife (5 against 8 after a
// first run), and ends an unlimited phase.
void LifeSystem::refill() {
  secondsCounted = 0;
  regenerating = true;
  writeSetting(SaveKey::Life, readSetting(SaveKey::MaxLife));
}

void LifeSystem::timeAndTime() {
  const engine::LocalDateTime now = engine::localNow();
  const int sY = readSetting(SaveKey::ClockYear.withCurrent(now.year));
  const int sM = readSetting(SaveKey::ClockMonth.withCurrent(now.month));
  const int sD = readSetting(SaveKey::ClockDay.withCurrent(now.day));
  const int sh = readSetting(SaveKey::ClockHour.withCurrent(now.hour));
  const int smin = readSetting(SaveKey::ClockMinute.withCurrent(now.minute));
  const int ss = readSetting(SaveKey::ClockSecond.withCurrent(now.second));

  // Saved at 23:50:00 and opened at 00:10:00 the next day: 86400 - 23 * 3600 - 40 * 60 = 1200
  // seconds. The whole day makes up for the negative hour and minute terms.
  const int days = daysAway(now, sY, sM, sD);
  // 64-bit: stored fields are used as read, and absurd ones must not overflow.
  const std::int64_t away = days < 0 ? -1
                                     : std::int64_t{days} * kSecondsPerDay + (std::int64_t{now.hour} - sh) * 3600 +
                                           (std::int64_t{now.minute} - smin) * 60 + (std::int64_t{now.second} - ss);
  // Negative either because daysAway gave -1 or because the clock now shows an earlier time on the
  // saved day.
  if (away < 0) {
    refill();
  } else if (regenerating) {
    // Seconds counted before leaving still matter: a total of 2 * lifePeriod + 30 gives 2 lives
    // and leaves 30. The quotient is cut to maxLife before the cast, so a huge absence cannot
    // overflow an int.
    const std::int64_t counted = away + secondsCounted;
    if (counted >= lifePeriod) addLife(static_cast<int>(std::min<std::int64_t>(counted / lifePeriod, maxLife)));
    secondsCounted = static_cast<int>(counted % lifePeriod);
  } else {
    // The absence first uses up the unlimited phase and only the rest earns lives. With 100
    // seconds of it left, being away for lifePeriod + 130 gives one life and leaves 30 counted.
    const std::int64_t used = away + secondsCounted;
    if (used < unlimitedPeriod) {
      secondsCounted = static_cast<int>(used);
    } else {
      regenerating = true;
      if (used - unlimitedPeriod >= lifePeriod)
        addLife(static_cast<int>(std::min<std::int64_t>((used - unlimitedPeriod) / lifePeriod, maxLife)));
      secondsCounted = static_cast<int>((used - unlimitedPeriod) % lifePeriod);
    }
  }
  // Moves the saved time up to now; without it the next call would credit the same absence again.
  saveClock();
}

void LifeSystem::setEndTime() { saveClock(); }

// The date and secondsCounted must be saved together, because timeAndTime adds the time since that
// date to that count.
void LifeSystem::saveClock() {
  const engine::LocalDateTime now = engine::localNow();
  writeSetting(SaveKey::ClockYear.withCurrent(now.year), now.year);
  writeSetting(SaveKey::ClockMonth.withCurrent(now.month), now.month);
  writeSetting(SaveKey::ClockDay.withCurrent(now.day), now.day);
  writeSetting(SaveKey::ClockHour.withCurrent(now.hour), now.hour);
  writeSetting(SaveKey::ClockMinute.withCurrent(now.minute), now.minute);
  writeSetting(SaveKey::ClockSecond.withCurrent(now.second), now.second);
  writeSetting(SaveKey::TimeNow, secondsCounted);
  writeSetting(SaveKey::IsTimeOne, regenerating);
}

std::string LifeSystem::countText() const {
  return regenerating ? std::to_string(readSetting(SaveKey::LifeBare)) : "&";
}

std::string LifeSystem::timerText() const {
  // The clock counts up but the time left is shown. A count of 0 gives "F", and updata holds it at
  // 0 while lives are full.
  if (regenerating) return secondsCounted > 0 ? minutesAndSeconds(lifePeriod - secondsCounted) : "F";
  return minutesAndSeconds(secondsCounted > 0 ? unlimitedPeriod - secondsCounted : 0);
}
