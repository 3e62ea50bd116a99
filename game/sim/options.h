// The command line of the headless driver:
//
//   allotment-sim [--content DIR]... [--save FILE] [--seed N]
//                 [--clock "YYYY-MM-DD HH:MM:SS"] [--level N [--boosters LIST] | --start]
//                 [--script FILE|-] [--trace FILE|-] [--record FILE] [--replay FILE]
//                 [--trace-saves] [--trace-detail]
//                 [--host-reward A] [--host-video A] [--host-purchase A]
//
// Without a --host-* option the script plays the host (its `host` lines are
// the only answers). With one, the desktop host stands in and answers by
// itself, each kind as told (A is yes, no or never; the others default to
// yes); its answers are recorded like any other message from the host, so
// a replay needs no host options and refuses them.
//
// Parsing only checks the form of each value; whether a file can be read or
// a level opened is found out when the run starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/bridge/desktop_host.h"

namespace sim {

// A local date and time without a time zone: the game only ever reads its
// broken-down fields, and the driver advances it by whole seconds of
// virtual time.
struct LocalTime {
  int year = 1970, month = 1, day = 1;  // month 1-12, day of the month 1-31
  int hour = 0, minute = 0, second = 0;

  // Days since 1970-01-01 (negative before) and back; no leap seconds.
  int64_t toSeconds() const;
  static LocalTime fromSeconds(int64_t seconds);
  int dayOfYear() const;         // 1-366
  int dayOfWeek() const;         // 0 = Sunday
  std::string toString() const;  // "YYYY-MM-DD HH:MM:SS"
};

// Reads "YYYY-MM-DD HH:MM:SS" exactly (years 1 to 9999, a real calendar date).
bool parseLocalTime(const std::string& text, LocalTime* out, std::string* why);

// The boosters the level start hands the play field: "--boosters bomb,potions,cross"
// (any of the three, each at most once, in any order).
struct Boosters {
  bool bomb = false, potions = false, cross = false;
  bool any() const { return bomb || potions || cross; }
  std::string toString() const;  // "bomb,potions,cross" order; empty when none
};

// Reads a comma-separated list of booster names.
bool parseBoosters(const std::string& text, Boosters* out, std::string* why);

struct Options {
  std::vector<std::string> content;  // in search order, before the shipped content
  std::string save;                  // empty: a fresh temporary store
  std::optional<uint64_t> seed;      // absent: the default seed 1
  std::optional<LocalTime> clock;    // absent: the real local time at start
  std::optional<int> level;
  Boosters boosters;  // put in play when the level opens
  bool start = false;
  std::string script;       // empty: no commands; "-": standard input
  std::string trace = "-";  // "-": standard output
  std::string record;
  std::string replay;
  std::optional<DesktopHostOptions> host;  // absent: the script plays the host
  bool traceSaves = false;                 // every settings write and flush in the trace
  bool traceDetail = false;                // the board's finer moments in the trace
  bool help = false;
};

constexpr uint64_t kDefaultSeed = 1;
constexpr int64_t kMaxSeed = 4294967295;

// Parses argv[1..]; false with a message when the command line is wrong.
bool parseOptions(const std::vector<std::string>& args, Options* out, std::string* why);

const char* usageText();

}  // namespace sim
