/*
 * Puts typed reads and writes in front of the engine's settings store. A read hands the store the
 * key's fallback; a write changes the store first and then reports the value as text to one
 * optional watcher, so the watcher runs after the change. Numbered keys are turned into a name and
 * then take the same path as plain ones.
 */
#include "game/progress/settings.h"

#include <cstdio>

#include "engine/store/settings_store.h"

namespace {

// Built on first use and empty until watchSettings fills it, so callers test it before the call.
SettingsWatcher& watcher() {
  static SettingsWatcher current;
  return current;
}

void tell(bool flush, const std::string& key, std::string value) {
  if (watcher()) watcher()(SettingsEvent{flush, key, std::move(value)});
}

// "%g" keeps six significant digits: 0.1f gives "0.1", 1234567 gives "1.23457e+06".
std::string floatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

void writeInt(const std::string& key, int value) {
  store().setInt(key, value);
  tell(false, key, std::to_string(value));
}

void writeBool(const std::string& key, bool value) {
  store().setBool(key, value);
  tell(false, key, value ? "true" : "false");
}

}  // namespace

int readSetting(const SettingKey<int>& key) { return store().getInt(key.name, key.fallback); }
bool readSetting(const SettingKey<bool>& key) { return store().getBool(key.name, key.fallback); }
float readSetting(const SettingKey<float>& key) { return store().getFloat(key.name, key.fallback); }

int readSetting(const NumberedSettingKey<int>& key, int number) {
  return store().getInt(key.nameFor(number), key.fallback);
}
bool readSetting(const NumberedSettingKey<bool>& key, int number) {
  return store().getBool(key.nameFor(number), key.fallback);
}

void writeSetting(const SettingKey<int>& key, int value) { writeInt(key.name, value); }
void writeSetting(const SettingKey<bool>& key, bool value) { writeBool(key.name, value); }
void writeSetting(const SettingKey<float>& key, float value) {
  store().setFloat(key.name, value);
  tell(false, key.name, floatText(value));
}
void writeSetting(const NumberedSettingKey<int>& key, int number, int value) { writeInt(key.nameFor(number), value); }
void writeSetting(const NumberedSettingKey<bool>& key, int number, bool value) {
  writeBool(key.nameFor(number), value);
}

bool flushSettings() {
  const bool written = store().flush();
  // Not sent through tell(), which would leave `written` at its default of true even after a
  // failed flush.
  if (watcher()) watcher()(SettingsEvent{true, std::string(), std::string(), written});
  return written;
}

SettingsWatcher watchSettings(SettingsWatcher next) {
  SettingsWatcher previous = std::move(watcher());
  watcher() = std::move(next);
  return previous;
}
