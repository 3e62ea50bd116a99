/*
 * Turns one script line into a Command, and converts between seconds as text and whole
 * microseconds. parseScriptLine finds the command's row by the first word and walks that row's
 * argument kinds, cutting a word for each and giving it to parseArg; a JSON argument goes to
 * parseJsonArg, which takes what is left of the line. Words are views into the caller's line, and
 * text that is kept is copied into the Arg. Replay files use parseSeconds and formatSeconds too,
 * so the two must keep agreeing on six decimals.
 */
#include "game/sim/script.h"

#include "game/sim/json_check.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sim {
namespace {

// A '\r' is no blank; parseScriptLine cuts one off the end of the line first.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view skipBlanks(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  return s.substr(i);
}

// Splits off the next word; `rest` keeps what follows it.
std::string_view nextWord(std::string_view* rest) {
  // Gives an empty word when only blanks are left. A '#' inside a word stays part of it, so only
  // one at the start of a word opens a comment.
  std::string_view s = skipBlanks(*rest);
  size_t i = 0;
  while (i < s.size() && !isBlank(s[i])) ++i;
  *rest = s.substr(i);
  return s.substr(0, i);
}

// A plain decimal: optional '-', digits, optional '.' and digits.
bool isPlainDecimal(std::string_view s, bool allowMinus) {
  // "5." and ".5" pass; ".", "-", "+1", "1e3" and "inf" do not. Empty text fails as well, which is
  // what lets parseSeconds read text[0] after this check.
  size_t i = 0;
  if (allowMinus && i < s.size() && s[i] == '-') ++i;
  size_t intDigits = 0, fracDigits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++intDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++fracDigits;
  }
  return i == s.size() && intDigits + fracDigits > 0;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The texts complete "expected ..." and "missing ...". Their ranges repeat the limits tested in
// parseArg, so the two must change together.
const char* argName(ArgKind kind) {
  switch (kind) {
    case ArgKind::Cell: return "a row or column from 0 to 19";
    case ArgKind::Dir: return "a direction w, a, s or d";
    case ArgKind::Coord: return "a number";
    case ArgKind::Seconds: return "a number of seconds";
    case ArgKind::Key: return "a key name (back)";
    case ArgKind::Json: return "a JSON value";
    case ArgKind::Name: return "a widget name";
    case ArgKind::Index: return "an index from 0 to 9999";
  }
  return "an argument";
}

bool parseArg(ArgKind kind, std::string_view word, Arg* out, std::string* why) {
  out->kind = kind;
  switch (kind) {
    case ArgKind::Cell: {
      int value = -1;
      auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
      // from_chars stops at the first character it cannot use, so the end check is what refuses
      // "3x". It does read "-1", which the lower bound then refuses.
      if (ec != std::errc() || end != word.data() + word.size() || value < 0 || value > 19) {
        *why = "expected " + std::string(argName(kind)) + ", got " + quoted(word);
        return false;
      }
      out->cell = value;
      return true;
    }
    case ArgKind::Dir:
      if (word.size() != 1 || std::string_view("wasd").find(word[0]) == std::string_view::npos) {
        *why = "expected " + std::string(argName(kind)) + ", got " + quoted(word);
        return false;
      }
      out->dir = word[0];
      return true;
    case ArgKind::Coord: {
      double value = 0;
      auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
      // from_chars alone would take "1e3" and "inf"; isPlainDecimal holds scripts to plain digits.
      // A number too large for a double shows up in ec.
      if (!isPlainDecimal(word, true) || ec != std::errc() || end != word.data() + word.size() ||
          !std::isfinite(value)) {
        *why = "expected " + std::string(argName(kind)) + ", got " + quoted(word);
        return false;
      }
      out->coord = value;
      return true;
    }
    case ArgKind::Seconds:
      if (!parseSeconds(word, &out->micros, why)) return false;
      return true;
    case ArgKind::Key:
      if (word != "back") {
        *why = "unknown key " + quoted(word) + " (the only key is back)";
        return false;
      }
      out->text = std::string(word);
      return true;
    case ArgKind::Name: out->text = std::string(word); return true;
    case ArgKind::Index: {
      int value = -1;
      auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
      if (ec != std::errc() || end != word.data() + word.size() || value < 0 || value > 9999) {
        *why = "expected " + std::string(argName(kind)) + ", got " + quoted(word);
        return false;
      }
      out->index = value;
      return true;
    }
    case ArgKind::Json: break;  // handled by the caller: it takes the rest of the line
  }
  *why = "internal: unexpected argument kind";
  return false;
}

// The JSON argument runs to the end of its value; only blanks or a comment may follow.
bool parseJsonArg(std::string_view* rest, Arg* out, std::string* why) {
  std::string text(skipBlanks(*rest));
  if (text.empty()) {
    *why = "missing JSON value";
    return false;
  }
  // Finding the value's end by parsing, not by looking for '#', lets a JSON string contain that
  // character.
  JsonCheck check = checkJsonValue(text, true);
  if (!check.ok) {
    *why = check.why;
    return false;
  }
  size_t end = check.end;  // where the value ended
  std::string_view after = skipBlanks(std::string_view(text).substr(end));
  if (!after.empty() && after[0] != '#') {
    *why = "unexpected text after the JSON value: " + quoted(after);
    return false;
  }
  out->kind = ArgKind::Json;
  // Blanks and a comment after the value are not kept. Emptying rest below tells parseScriptLine
  // that nothing is left over.
  out->text = text.substr(0, end);
  *rest = std::string_view();
  return true;
}

}  // namespace

// Works digit by digit in integers, so no binary fraction can shift a time by a microsecond.
// "1.2345678" gives 1 second and 234567, and the seventh digit, 8, rounds the total up to 1234568.
bool parseSeconds(std::string_view text, int64_t* micros, std::string* why) {
  if (!isPlainDecimal(text, true)) {
    *why = "expected a number of seconds, got " + quoted(text);
    return false;
  }
  // The minus was let through above only so that it gets this clearer message; "-0" is refused
  // too.
  if (text[0] == '-') {
    *why = "a duration cannot be negative, got " + quoted(text);
    return false;
  }
  size_t dot = text.find('.');
  std::string_view whole = text.substr(0, dot);
  std::string_view frac = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  while (whole.size() > 1 && whole[0] == '0') whole.remove_prefix(1);
  const int64_t kMaxSeconds = 1000000000;  // keeps every sum of durations far from overflow
  // Ten digits keep the total near 1e16 at most, well inside int64_t, until the exact limit is
  // tested below. Leading zeros are already gone and do not count.
  if (whole.size() > 10) {
    *why = "a duration must be at most 1e9 seconds, got " + quoted(text);
    return false;
  }
  int64_t seconds = 0;
  for (char c : whole) seconds = seconds * 10 + (c - '0');
  int64_t fraction = 0;
  // Missing digits count as zeros, so ".25" gives 250000.
  for (size_t i = 0; i < 6; ++i) fraction = fraction * 10 + (i < frac.size() ? frac[i] - '0' : 0);
  int64_t total = seconds * 1000000 + fraction;
  // The carry may reach the seconds: "0.9999995" becomes 1000000. That is why the limit is tested
  // after rounding.
  if (frac.size() > 6 && frac[6] >= '5') ++total;  // round half up to the microsecond
  if (total > kMaxSeconds * 1000000) {
    *why = "a duration must be at most 1e9 seconds, got " + quoted(text);
    return false;
  }
  *micros = total;
  return true;
}

std::string formatSeconds(int64_t micros) {
  char buf[48];
  const char* sign = micros < 0 ? "-" : "";
  // Negating as unsigned is defined even for the smallest int64_t, whose positive value does not
  // fit. The sign is printed apart because the whole part may be 0: -1 gives "-0.000001".
  uint64_t m = micros < 0 ? 0 - static_cast<uint64_t>(micros) : static_cast<uint64_t>(micros);
  std::snprintf(buf, sizeof buf, "%s%llu.%06llu", sign, static_cast<unsigned long long>(m / 1000000),
                static_cast<unsigned long long>(m % 1000000));
  return buf;
}

ParsedLine parseScriptLine(std::string_view line, int lineNo, const std::vector<CommandSpec>& table) {
  ParsedLine result;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string_view rest = line;
  std::string_view name = nextWord(&rest);
  if (name.empty() || name[0] == '#') return result;  // blank line or comment

  const CommandSpec* def = nullptr;
  for (const CommandSpec& s : table)
    if (name == s.name) def = &s;
  auto fail = [&](const std::string& why) {
    result.kind = ParsedLine::Error;
    result.error = why;
    return result;
  };
  if (!def) return fail("unknown command " + quoted(name));
  auto usage = [&](const std::string& why) {
    return fail(std::string(def->name) + ": " + why + " (usage: " + def->usage + ")");
  };

  Command cmd;
  // Points into the caller's table, which must outlive the Command.
  cmd.def = def;
  cmd.line = lineNo;
  for (size_t i = 0; i < def->args.size(); ++i) {
    ArgKind kind = def->args[i];
    std::string_view probe = skipBlanks(rest);
    // A '#' here ends the arguments: "settle # rest" runs with none, while "press # rest" reports
    // the missing name.
    if (probe.empty() || probe[0] == '#') {
      if (i < def->required) return usage("missing " + std::string(argName(kind)));
      break;
    }
    Arg arg;
    std::string why;
    if (kind == ArgKind::Json) {
      if (!parseJsonArg(&rest, &arg, &why)) return usage(why);
    } else if (!parseArg(kind, nextWord(&rest), &arg, &why)) {
      return usage(why);
    }
    cmd.args.push_back(std::move(arg));
  }
  std::string_view extra = skipBlanks(rest);
  // Text is left over once the row's kinds are used up: "settle 5 6" fails on "6".
  if (!extra.empty() && extra[0] != '#') return usage("unexpected " + quoted(nextWord(&extra)));

  result.kind = ParsedLine::Ok;
  result.command = std::move(cmd);
  return result;
}

}  // namespace sim
