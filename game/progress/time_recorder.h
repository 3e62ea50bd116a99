#pragma once
// Date helpers on the local clock, shared by the life clock, the daily
// check-in and the level map. A date is kept in the settings store as one
// integer, year * 1000 + day of the year (1 January = 1), and 1000000 means
// "no date recorded" (the default of every read).
//
//   TimeRecorder::recordCurrentDate(SaveKey::RewardLastDate);   // e.g. 2026359
//   if (TimeRecorder::isContinuousRecord(SaveKey::RewardLastDate)) ...   // yesterday
//
// No state; main thread only (the local clock may be the driver's virtual one).
#include "game/progress/save_keys.h"

class TimeRecorder {
 public:
  static constexpr int kNoDate = 1000000;

  // type 1 year (four digits), 2 month 1-12, 3 day of the year 1-366,
  // 4 day of the month, 5 day of the week (0 = Sunday), 6 hour, 7 minute,
  // 8 second; any other type gives 0.
  static int getCurrentTime(int type);
  static int getCurrentYear() { return getCurrentTime(1); }
  static int getCurrentMonth() { return getCurrentTime(2); }
  static int getCurrentDayOfYear() { return getCurrentTime(3); }
  static int getCurrentDayOfMonth() { return getCurrentTime(4); }
  static int getCurrentDayOfWeek() { return getCurrentTime(5); }
  static int getCurrentHour() { return getCurrentTime(6); }
  static int getCurrentMinute() { return getCurrentTime(7); }
  static int getCurrentSecond() { return getCurrentTime(8); }

  // Gregorian: divisible by 400, or by 4 and not by 100.
  static bool isLeapYear(int year);
  // Days in a year: 366 in a leap year, else 365.
  static int daysInYear(int year) { return isLeapYear(year) ? 366 : 365; }
  // Days in month 1-12 of the year (February by the leap rule); 0 outside 1-12.
  static int daysInMonth(int month, int year);

  // Today, encoded.
  static int today();
  // Writes today's encoded date under the key.
  static void recordCurrentDate(const SettingKey<int>& key);
  // The stored date is today.
  static bool isSameDate(const SettingKey<int>& key);
  // The stored date is exactly the day before today, also across a new year
  // (31 December, 365 or 366, to 1 January). "No date" is never continuous.
  static bool isContinuousRecord(const SettingKey<int>& key);
};
