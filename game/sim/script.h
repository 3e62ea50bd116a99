// Script lines of the headless driver: one command a line, parsed against a
// table of commands so that a new command is one more row in that table.
//
//   swap 3 4 d        # drag the vegetable at row 3, column 4 to the right
//   wait 0.5
//   settle
//
// Blank lines and lines starting with '#' are skipped; a '#' after the
// arguments starts a comment (also after the JSON of `host`). Arguments are
// separated by spaces or tabs; a trailing '\r' is ignored.
//
// Numbers are plain decimals ("12", "-3.5"): no exponent, no "inf" or "nan".
// Durations are kept in whole microseconds; digits after the sixth decimal
// place round to the nearest microsecond (half up).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class Runner;
struct Command;

// What one argument of a command must look like.
enum class ArgKind {
  Cell,     // a board row or column: a whole number from 0 to 19
  Dir,      // one of the swap directions w (up), a (left), s (down), d (right)
  Coord,    // a point on the design canvas, any finite decimal
  Seconds,  // a duration: a decimal from 0 to 1e9 seconds, kept in microseconds
  Key,      // a device key; only "back" exists
  Json,     // the rest of the line, which must be one JSON value
  Name,     // a widget's name: one word
  Index,    // a whole number from 0 to 9999
};

struct Arg {
  ArgKind kind = ArgKind::Coord;
  int cell = 0;        // Cell
  char dir = 0;        // Dir: 'w', 'a', 's' or 'd'
  double coord = 0;    // Coord
  int64_t micros = 0;  // Seconds
  int index = 0;       // Index
  std::string text;    // Key, Json and Name: the text as written
};

using Handler = void (Runner::*)(const Command&);

// One row of the command table.
struct CommandSpec {
  const char* name;           // the first word of the line
  const char* usage;          // shown in error messages, e.g. "swap ROW COL DIR"
  std::vector<ArgKind> args;  // in order
  size_t required;            // the first `required` args must be given, the rest may be left out
  Handler run;                // what the runner does with it
};

struct Command {
  const CommandSpec* def = nullptr;
  int line = 0;
  std::vector<Arg> args;  // only the args actually given
};

struct ParsedLine {
  enum Kind { Empty, Ok, Error } kind = Empty;
  Command command;    // when Ok
  std::string error;  // when Error: the reason, without the line number
};

// Parses one script line against `table`. Never throws.
ParsedLine parseScriptLine(std::string_view line, int lineNo, const std::vector<CommandSpec>& table);

// Parses a duration written as a plain decimal into microseconds; false with
// a reason when it is not one (negative, too large, not a number).
bool parseSeconds(std::string_view text, int64_t* micros, std::string* why);

// Formats microseconds as seconds with exactly six decimals ("1.240000").
std::string formatSeconds(int64_t micros);

}  // namespace sim
