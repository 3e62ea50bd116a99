// Replay files: what one run consumed, so that it can be played back to the
// same trace. A small text format, one entry a line:
//
//   allotment-sim replay 1
//   seed 1
//   clock 2026-12-23 12:00:00
//   level 3
//   boosters bomb,cross          (only when boosters were put in play)
//   at 0.000000 touch began 400 539
//   at 0.000000 touch moved 400 559
//   at 0.000000 touch ended 400 559
//   at 0.250000 host {"type":"video","result":1}
//   at 0.500000 key back
//   at 2.000000 dump
//   at 2.000000 ui
//   at 2.500000 touch began 700 75
//   at 2.500000 touch cancelled 700 75
//   at 2.000000 settle 120.000000
//   at 3.000000 background
//   at 4.000000 foreground
//   at 5.000000 restart
//   at 9.000000 end
//
// Times are virtual seconds with six decimals and never go backwards;
// coordinates are design points written so that they read back exactly.
// `dump` and `settle` are kept because they are part of the trace; every
// message the game received from the host is kept, whoever sent it.
// The content and the settings store are not part of the file: play a
// replay back with the same --content and an equal --save.
#pragma once

#include "game/sim/game_port.h"
#include "game/sim/options.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace sim {

struct ReplayStart {
  uint64_t seed = kDefaultSeed;
  LocalTime clock;
  bool start = false;  // from launch instead of a level
  int level = 0;
  Boosters boosters;
};

struct ReplayEntry {
  enum Kind { Touch, KeyBack, Host, Dump, Settle, End, Background, Foreground, Restart, Ui } kind = End;
  int64_t t = 0;  // virtual microseconds
  TouchPhase phase = TouchPhase::Began;
  double x = 0, y = 0;  // Touch
  std::string json;     // Host
  int64_t maxUs = 0;    // Settle
  int line = 0;         // where it stands in the replay file
};

struct Replay {
  ReplayStart start;
  std::vector<ReplayEntry> entries;  // ends with one End entry
};

// Writes a replay as the run goes; every line is flushed so that a run cut
// short still leaves what it consumed up to then.
class ReplayWriter {
 public:
  // False with a reason when the file cannot be created.
  bool open(const std::string& path, std::string* why);
  void start(const ReplayStart& start);
  void touch(int64_t t, TouchPhase phase, double x, double y);
  void keyBack(int64_t t);
  void host(int64_t t, const std::string& json);
  void dump(int64_t t);
  void ui(int64_t t);
  void settle(int64_t t, int64_t maxUs);
  void end(int64_t t);
  void background(int64_t t);
  void foreground(int64_t t);
  void restart(int64_t t);
  bool isOpen() const { return out_.is_open(); }
  // False once a line of the replay could not be written.
  bool written() const { return static_cast<bool>(out_); }

 private:
  void line(int64_t t, const std::string& what);
  std::ofstream out_;
};

// Reads a whole replay file; false with a reason naming the line when it is
// not one.
bool readReplay(const std::string& path, Replay* out, std::string* why);
bool parseReplay(const std::string& text, Replay* out, std::string* why);

// Shortest text that reads back as exactly the same double.
std::string formatCoord(double value);

}  // namespace sim
