/*
 * Turns the command line into a checked set of options, or refuses it with a reason. parseOptions
 * walks the arguments left to right, offers what is not a plain switch to the desktop host's
 * parser, reads the rest as a name and its value, and checks combinations after the loop. Dates,
 * booster lists and whole numbers go through strict readers of their own. Results are built in a
 * local and copied out on success, so a refusal leaves the caller's output untouched.
 */
#include "game/sim/options.h"

#include "engine/core/wall_clock.h"

#include <charconv>
#include <cstdio>
#include <utility>

namespace sim {
namespace {

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12, as it indexes the table; parseLocalTime tests the month first.
  return m == 2 && leap(y) ? 29 : days[m - 1];
}

// Takes exactly len digits, with no sign or space. The longest field read is four digits, so value
// cannot overflow.
bool readInt(const std::string& s, size_t pos, size_t len, int* out) {
  if (pos + len > s.size()) return false;
  int value = 0;
  for (size_t i = pos; i < pos + len; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  *out = value;
  return true;
}

bool parseWhole(const std::string& s, int64_t lo, int64_t hi, int64_t* out) {
  int64_t value = 0;
  // from_chars accepts a minus sign but no plus or leading space, and reports numbers beyond 64
  // bits. Comparing end with the end of the text refuses leftovers such as "12x".
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || value < lo || value > hi) return false;
  *out = value;
  return true;
}

}  // namespace

int64_t LocalTime::toSeconds() const {
  engine::LocalDateTime t;
  t.year = year, t.month = month, t.day = day, t.hour = hour, t.minute = minute, t.second = second;
  return engine::toLocalSeconds(t);
}

LocalTime LocalTime::fromSeconds(int64_t seconds) {
  engine::LocalDateTime e = engine::fromLocalSeconds(seconds);
  return LocalTime{e.year, e.month, e.day, e.hour, e.minute, e.second};
}

// The struct holds no day number, so the date goes to seconds and back to have the clock code work
// it out.
int LocalTime::dayOfYear() const { return engine::fromLocalSeconds(toSeconds()).yearDay; }

int LocalTime::dayOfWeek() const { return engine::fromLocalSeconds(toSeconds()).weekDay; }

std::string LocalTime::toString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

bool parseLocalTime(const std::string& s, LocalTime* out, std::string* why) {
  LocalTime t;
  // The length test comes first so that the fixed indexes after it are in range.
  bool shape = s.size() == 19 && s[4] == '-' && s[7] == '-' && s[10] == ' ' && s[13] == ':' && s[16] == ':' &&
               readInt(s, 0, 4, &t.year) && readInt(s, 5, 2, &t.month) && readInt(s, 8, 2, &t.day) &&
               readInt(s, 11, 2, &t.hour) && readInt(s, 14, 2, &t.minute) && readInt(s, 17, 2, &t.second);
  if (!shape) {
    *why = "expected \"YYYY-MM-DD HH:MM:SS\", got \"" + s + "\"";
    return false;
  }
  // Only digits were read, so no field is negative and the time needs just upper bounds. The month
  // is tested before daysInMonth uses it. 2023-02-29 has the right shape but fails here.
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) || t.hour > 23 ||
      t.minute > 59 || t.second > 59) {
    *why = "no such date and time: \"" + s + "\"";
    return false;
  }
  *out = t;
  return true;
}

std::string Boosters::toString() const {
  std::string s;
  for (auto [on, name] : {std::pair{bomb, "bomb"}, std::pair{potions, "potions"}, std::pair{cross, "cross"}})
    if (on) s += (s.empty() ? "" : ",") + std::string(name);
  return s;
}

bool parseBoosters(const std::string& text, Boosters* out, std::string* why) {
  Boosters b;
  size_t from = 0;
  // With <=, a trailing comma or an empty text yields an empty name, which is refused below. For
  // "bomb,cross" from goes 0, 5, 11 and the loop ends, as 11 is past the size of 10.
  while (from <= text.size()) {
    size_t comma = text.find(',', from);
    if (comma == std::string::npos) comma = text.size();
    const std::string name = text.substr(from, comma - from);
    bool* flag = name == "bomb" ? &b.bomb : name == "potions" ? &b.potions : name == "cross" ? &b.cross : nullptr;
    if (!flag) {
      *why = "\"" + name + "\" is no booster (bomb, potions, cross)";
      return false;
    }
    if (*flag) {
      *why = "\"" + name + "\" given twice";
      return false;
    }
    *flag = true;
    from = comma + 1;
  }
  *out = b;
  return true;
}

const char* usageText() {
  return "usage: allotment-sim [--content DIR]... [--save FILE] [--seed N] [--clock \"YYYY-MM-DD HH:MM:SS\"]\n"
         "                     [--level N [--boosters LIST] | --start] [--script FILE|-] [--trace FILE|-]\n"
         "                     [--record FILE] [--replay FILE] [--trace-saves] [--trace-detail]\n"
         "                     [--host-reward A] [--host-video A] [--host-purchase A]   (A: yes, no, never)\n";
}

bool parseOptions(const std::vector<std::string>& args, Options* out, std::string* why) {
  Options o;
  bool seenSave = false, seenScript = false, seenTrace = false, seenRecord = false, seenReplay = false;
  bool seenBoosters = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--help" || name == "-h") {
      o.help = true;
      continue;
    }
    if (name == "--start") {
      o.start = true;
      continue;
    }
    if (name == "--trace-saves") {
      o.traceSaves = true;
      continue;
    }
    if (name == "--trace-detail") {
      o.traceDetail = true;
      continue;
    }
    {
      // The desktop host's options (--host-video no, --host-video=no, ...).
      std::vector<const char*> argv;
      // The host's parser gets a main-style argv with the program name at 0, so args[i] sits at i
      // + 1.
      argv.push_back("allotment-sim");
      for (const std::string& a : args) argv.push_back(a.c_str());
      // Starts from what earlier host options set, so several add up. o.host itself stays absent
      // until one is recognised, which the replay check relies on.
      DesktopHostOptions host = o.host.value_or(DesktopHostOptions());
      std::string error;
      const int used =
          parseDesktopHostArgument(static_cast<int>(argv.size()), argv.data(), static_cast<int>(i + 1), host, error);
      if (used < 0) {
        *why = error;
        return false;
      }
      if (used > 0) {
        o.host = host;
        // The loop's own ++i covers one of the used arguments: for 2, i moves on by 1 here.
        i += static_cast<size_t>(used - 1);
        continue;
      }
    }
    static const char* const kWithValue[] = {"--content",  "--save",   "--seed",  "--clock",  "--level",
                                             "--boosters", "--script", "--trace", "--record", "--replay"};
    // The name is checked before the value, so a misspelt option at the end is called unknown and
    // not short of a value.
    bool known = false;
    for (const char* k : kWithValue) known = known || name == k;
    if (!known) {
      *why = "unknown option \"" + name + "\"";
      return false;
    }
    if (i + 1 >= args.size()) {
      *why = name + " needs a value";
      return false;
    }
    // The next argument is the value whatever it looks like: "--save --start" names a store
    // "--start".
    const std::string& value = args[++i];
    auto once = [&](bool* seen) {
      if (*seen) *why = name + " given twice";
      bool first = !*seen;
      *seen = true;
      return first;
    };
    auto nonempty = [&]() {
      if (value.empty()) *why = name + " needs a non-empty value";
      return !value.empty();
    };
    if (name == "--content") {
      if (!nonempty()) return false;
      o.content.push_back(value);
    } else if (name == "--save") {
      if (!once(&seenSave) || !nonempty()) return false;
      o.save = value;
    } else if (name == "--seed") {
      int64_t seed = 0;
      // The random source is seeded with 32 bits; larger seeds would silently alias.
      if (o.seed || !parseWhole(value, 0, kMaxSeed, &seed)) {
        *why =
            o.seed ? "--seed given twice" : "--seed needs a whole number from 0 to 4294967295, got \"" + value + "\"";
        return false;
      }
      o.seed = static_cast<uint64_t>(seed);
    } else if (name == "--clock") {
      LocalTime t;
      std::string reason;
      if (o.clock || !parseLocalTime(value, &t, &reason)) {
        *why = o.clock ? "--clock given twice" : "--clock: " + reason;
        return false;
      }
      o.clock = t;
    } else if (name == "--level") {
      int64_t level = 0;
      // The 32-bit limits make the cast below lossless. Zero and negative levels pass here.
      if (o.level || !parseWhole(value, INT32_MIN, INT32_MAX, &level)) {
        *why = o.level ? "--level given twice" : "--level needs a whole number, got \"" + value + "\"";
        return false;
      }
      o.level = static_cast<int>(level);
    } else if (name == "--boosters") {
      if (!once(&seenBoosters)) return false;
      if (!parseBoosters(value, &o.boosters, why)) {
        *why = "--boosters: " + *why;
        return false;
      }
    } else if (name == "--script") {
      if (!once(&seenScript) || !nonempty()) return false;
      o.script = value;
    } else if (name == "--trace") {
      if (!once(&seenTrace) || !nonempty()) return false;
      o.trace = value;
    } else if (name == "--record") {
      if (!once(&seenRecord) || !nonempty()) return false;
      o.record = value;
    } else if (name == "--replay") {
      if (!once(&seenReplay) || !nonempty()) return false;
      o.replay = value;
    }
  }
  // Help skips the combination checks below, so --help alone is accepted, but a bad argument
  // beside it has already failed in the loop.
  if (o.help) {
    *out = o;
    return true;
  }
  // Tested after the loop so that --boosters may stand before --level.
  if (seenBoosters && !o.level) {
    *why = "--boosters goes with --level N (a replay brings its own)";
    return false;
  }
  if (o.level && o.start) {
    *why = "give either --level N or --start, not both";
    return false;
  }
  // --boosters needs no test here: without --level it was refused above, and --level itself is
  // refused below.
  if (!o.replay.empty()) {
    // A replay brings its own seed, clock, level and inputs.
    if (o.seed || o.clock || o.level || o.start || !o.script.empty() || o.host) {
      *why =
          "--replay takes the seed, clock, level and inputs (host answers too) from the replay file; "
          "leave out --seed, --clock, --level, --start, --script and --host-*";
      return false;
    }
  } else if (!o.level && !o.start) {
    *why = "give --level N or --start (or --replay FILE)";
    return false;
  }
  *out = o;
  return true;
}

}  // namespace sim
