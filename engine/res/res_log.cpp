/*
 * Sends resource messages to the warning log, and can hold back repeats by remembering each key
 * until the set is cleared.
 */
#include "engine/res/res_log.h"

#include <mutex>
#include <set>

#include "engine/core/log.h"

namespace engine {

namespace {
std::mutex& onceMutex() {
  static std::mutex m;
  return m;
}
std::set<std::string>& onceKeys() {
  static std::set<std::string> keys;
  return keys;
}
}  // namespace

void resLog(const std::string& message) { log::warn("%s", message.c_str()); }

bool resLogOnce(const std::string& key, const std::string& message) {
  {
    std::lock_guard<std::mutex> lock(onceMutex());
    if (!onceKeys().insert(key).second) return false;
  }
  // Logged after the lock is released, so the mutex guards only the keys.
  resLog(message);
  return true;
}

void resLogResetOnce() {
  std::lock_guard<std::mutex> lock(onceMutex());
  onceKeys().clear();
}

}  // namespace engine
