#pragma once
// Reading and writing the game's saved keys (game/progress/save_keys.h)
// through the engine's settings store, with the default of the key table.
//
//   bool musicOn = readSetting(SaveKey::Music);              // true when never written
//   writeSetting(SaveKey::Music, false);                      // in memory at once
//   int best = readSetting(SaveKey::LevelScore, 12);          // "level12score"
//   writeSetting(SaveKey::LevelScore, 12, 4300);
//   flushSettings();                                          // durable from here on
//
// A watcher sees every write and flush in the order they happen; the headless
// driver traces them and the tests check the order of the saves with it.

#include <functional>
#include <string>

#include "game/progress/save_keys.h"

int readSetting(const SettingKey<int>& key);
bool readSetting(const SettingKey<bool>& key);
float readSetting(const SettingKey<float>& key);
int readSetting(const NumberedSettingKey<int>& key, int number);
bool readSetting(const NumberedSettingKey<bool>& key, int number);

void writeSetting(const SettingKey<int>& key, int value);
void writeSetting(const SettingKey<bool>& key, bool value);
void writeSetting(const SettingKey<float>& key, float value);
void writeSetting(const NumberedSettingKey<int>& key, int number, int value);
void writeSetting(const NumberedSettingKey<bool>& key, int number, bool value);

// Makes every write so far durable. False when the store could not write
// (it keeps the writes and tries again at the next flush).
bool flushSettings();

// What the watcher is told: a write of `key` (its value as text: "12",
// "true", "-1.5"), or a flush (empty key and value).
struct SettingsEvent {
  bool flush;
  std::string key;
  std::string value;
  bool written = true;  // a flush: whether the store wrote it (false: the writes wait for the next)
};
using SettingsWatcher = std::function<void(const SettingsEvent&)>;

// Sets the one watcher (null to remove it). Returns the one it replaces.
SettingsWatcher watchSettings(SettingsWatcher watcher);
