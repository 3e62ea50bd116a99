#pragma once
// A settings store in a fresh temporary file per test, and the wall clock
// fixed at a given local time, so the saved state starts empty and the day
// test is reproducible.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/director.h"
#include "engine/core/wall_clock.h"
#include "engine/store/settings_store.h"

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = engine::SettingsStore::instance().openTemporary();
    setClock(2026, 3, 1, 9, 30);
  }
  void TearDown() override {
    engine::SettingsStore::instance().close();
    engine::clearVirtualLocalClock();
    engine::Director::getInstance()->startAnimation();
    std::remove(path_.c_str());
  }

  // The local clock standing at the given time (or moving with `micros`).
  static void setClock(
      int year, int month, int day, int hour, int minute,
      std::function<std::int64_t()> micros = [] { return std::int64_t{0}; }) {
    engine::LocalDateTime start;
    start.year = year;
    start.month = month;
    start.day = day;
    start.hour = hour;
    start.minute = minute;
    engine::setVirtualLocalClock(engine::toLocalSeconds(start), std::move(micros));
  }

  // A new start of the application: what was not flushed is gone.
  void killAndRestart() {
    engine::SettingsStore::instance().close();
    ASSERT_TRUE(engine::SettingsStore::instance().open(path_));
  }

  std::string path_;
};
