// The engine's log: one line per message on stderr, with a level. Debug
// lines carry no behaviour. Tests and the headless driver silence it (or
// raise the threshold) so stdout stays clean and stderr stays quiet.
//
//   engine::log::info("loaded %d levels", count);
//   engine::log::setLevel(engine::log::Level::Warn);   // only warn and error
//   engine::log::setSilenced(true);                    // nothing at all
#pragma once

namespace engine::log {

enum class Level { Debug = 0, Info = 1, Warn = 2, Error = 3 };

// Messages below this level are dropped. Default: Info.
void setLevel(Level level);
Level getLevel();
// Silenced: nothing is written at any level (counts still go up).
void setSilenced(bool silenced);
bool isSilenced();

// printf-style. A line break is added. Safe to call from any thread.
void debug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void write(Level level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// How many messages of a level were logged (written or not) since start;
// lets a test see that "one log line" was produced for missing content.
int messageCount(Level level);

}  // namespace engine::log
