/*
 * Turns the local clock into one integer per day that can be stored and compared. today() packs
 * the date, recordCurrentDate() writes it under a key, and the two date tests read it back with
 * kNoDate as the fallback.
 */
#include "game/progress/time_recorder.h"

#include "engine/core/wall_clock.h"
#include "game/progress/settings.h"

int TimeRecorder::getCurrentTime(int type) {
  const engine::LocalDateTime now = engine::localNow();
  switch (type) {
    case 1: return now.year;
    case 2: return now.month;
    case 3: return now.yearDay;
    case 4: return now.day;
    case 5: return now.weekDay;
    case 6: return now.hour;
    case 7: return now.minute;
    case 8: return now.second;
    default: return 0;
  }
}

bool TimeRecorder::isLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int TimeRecorder::daysInMonth(int month, int year) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return isLeapYear(year) ? 29 : 28;
    default: return 0;
  }
}

int TimeRecorder::today() {
  const engine::LocalDateTime now = engine::localNow();
  // Three digits are enough for the day of the year: 25 December 2026 is day 359 and gives
  // 2026359.
  return now.year * 1000 + now.yearDay;
}

void TimeRecorder::recordCurrentDate(const SettingKey<int>& key) { writeSetting(key, today()); }

bool TimeRecorder::isSameDate(const SettingKey<int>& key) { return readSetting(key.withFallback(kNoDate)) == today(); }

bool TimeRecorder::isContinuousRecord(const SettingKey<int>& key) {
  // kNoDate splits into year 1000 and day 0, which matches neither branch below.
  const int stored = readSetting(key.withFallback(kNoDate));
  const int year = stored / 1000;
  const int day = stored % 1000;
  const engine::LocalDateTime now = engine::localNow();
  if (year == now.year) return now.yearDay == day + 1;
  // 2024366 is continued by 1 January 2025, but 2024365 is not, because 2024 has 366 days.
  if (year == now.year - 1) return day == daysInYear(year) && now.yearDay == 1;
  return false;
}
