/*
 * Counts, filters and writes log messages. Every logging function passes its arguments to
 * vwrite(), which reads the level and the silence flag as atomics and takes the mutex just for the
 * write to stderr.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine::log {

namespace {
std::atomic<int> g_level{static_cast<int>(Level::Info)};
std::atomic<bool> g_silenced{false};
// Indexed by Level, 0 to 3: a new level needs a larger array and a case in label().
std::atomic<int> g_counts[4];
std::mutex g_write;

const char* label(Level l) {
  switch (l) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warn: return "warn";
    case Level::Error: return "error";
  }
  return "?";
}

void vwrite(Level level, const char* fmt, va_list ap) {
  // Must come before the return below, or messageCount() would miss dropped messages.
  g_counts[static_cast<int>(level)]++;
  if (g_silenced.load() || static_cast<int>(level) < g_level.load()) return;
  char buf[2048];
  // Longer text is cut to 2047 characters plus the terminator. The buffer is local, so formatting
  // needs no lock.
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  std::lock_guard<std::mutex> lock(g_write);
  std::fprintf(stderr, "[%s] %s\n", label(level), buf);
}
}  // namespace

void setLevel(Level level) { g_level = static_cast<int>(level); }
Level getLevel() { return static_cast<Level>(g_level.load()); }
void setSilenced(bool silenced) { g_silenced = silenced; }
bool isSilenced() { return g_silenced.load(); }
int messageCount(Level level) { return g_counts[static_cast<int>(level)].load(); }

// Each function needs its own body, because va_start works only inside the variadic function
// itself.
#define ENGINE_LOG_FN(name, lvl)    \
  void name(const char* fmt, ...) { \
    va_list ap;                     \
    va_start(ap, fmt);              \
    vwrite(lvl, fmt, ap);           \
    va_end(ap);                     \
  }
ENGINE_LOG_FN(debug, Level::Debug)
ENGINE_LOG_FN(info, Level::Info)
ENGINE_LOG_FN(warn, Level::Warn)
ENGINE_LOG_FN(error, Level::Error)
#undef ENGINE_LOG_FN

void write(Level level, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vwrite(level, fmt, ap);
  va_end(ap);
}

}  // namespace engine::log
