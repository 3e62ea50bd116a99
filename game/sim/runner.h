// Runs script commands (or a replay) against a game, advancing its virtual
// clock, and writes what happens to the trace.
//
// Time: `wait` only moves the script's own clock forward; the game's clock
// catches up in frames of 1/60 s (on a fixed grid from time 0) the next
// time the script does something (a touch, a dump, a settle, the end: a
// final wait is played out). So
// "wait 1" and "wait 0.25" four times give the game the same frames, and
// with them the same trace.
//
//   Runner runner(game, trace, std::cerr);
//   runner.runLine("swap 3 4 d", 1);
//   runner.runLine("settle", 2);
//   runner.finish();
//   return runner.exitStatus();
#pragma once

#include "game/sim/game_port.h"
#include "game/sim/replay.h"
#include "game/sim/script.h"
#include "game/sim/trace.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Exit statuses of the driver.
enum ExitStatus {
  kExitOk = 0,
  kExitFailure = 1,       // the engine could not start, or its clock stopped
  kExitBadInput = 2,      // a bad command line, script line, replay file or unreadable file
  kExitLevelRefused = 3,  // the level loader refused the level
  kExitNotSettled = 4,    // `settle` ran out of time: the board never came to rest
  kExitNotWritten = 5,    // the trace or the replay record could not be written in full
};

constexpr int64_t kDefaultSettleMaxUs = 120 * 1000000LL;
// The most game time one script line may let pass: a `settle` limit, or the
// waits in a row before the game next catches up. The game steps a frame at a
// time, so an unbounded wait would hold the driver for hours; long absences
// are what `background` and `foreground` are for.
constexpr int64_t kMaxLinePassUs = 3600 * 1000000LL;
constexpr int kFramesPerSecond = 60;
// A swap is a drag this far from the cell's centre.
constexpr double kSwapDragPoints = 20;

class Runner {
 public:
  // `err` gets one line per error; `record` (may be null) gets every input.
  Runner(GamePort& game, TraceWriter& trace, std::ostream& err, ReplayWriter* record = nullptr);

  // The commands a script may use, in one table.
  static const std::vector<CommandSpec>& commands();

  // Runs one script line. False once the run has stopped (an error).
  bool runLine(std::string_view line, int lineNo);
  // Plays a replay's entries; false when it stopped on an error.
  bool play(const Replay& replay);
  // Lets the game catch up with the last waits and closes the record.
  void finish();

  // Reports an error that belongs to no script command (a file, the level).
  void fail(int line, const std::string& message, int status);

  bool stopped() const { return stopped_; }
  int exitStatus() const { return status_; }

  // The command handlers (rows of the table).
  void cmdSwap(const Command& c);
  void cmdDrag(const Command& c);
  void cmdTap(const Command& c);
  void cmdPress(const Command& c);
  void cmdUi(const Command& c);
  void cmdWait(const Command& c);
  void cmdSettle(const Command& c);
  void cmdKey(const Command& c);
  void cmdHost(const Command& c);
  void cmdDump(const Command& c);
  void cmdBackground(const Command& c);
  void cmdForeground(const Command& c);
  void cmdRestart(const Command& c);

 private:
  void catchUp(int64_t target);  // advance the game to `target` frame by frame
  bool step(int64_t limit);      // one frame, at most to `limit`; false (and stopped) if time stood still
  bool step(int64_t limit, int64_t* now);  // the same from `*now`, the clock as it stands; `*now` becomes the new one
  // Stops the run: a step left the clock at `at` (kept out of the frame loop's way).
  [[gnu::cold, gnu::noinline]] void clockStoodStill(int64_t at);
  void touch(TouchPhase phase, double x, double y);
  void settle(int64_t maxUs, int line);
  void keyBack();
  void host(const std::string& json);
  void report(int traceLine, int line, const std::string& message, int status);
  void dump();
  void ui();
  void background();
  void foreground();
  void restart(int line);

  GamePort& game_;
  TraceWriter& trace_;
  std::ostream& err_;
  ReplayWriter* record_;
  int64_t scriptTime_ = 0;  // where the script's waits have taken it
  bool stopped_ = false;
  bool finished_ = false;
  int status_ = kExitOk;
};

// The end of the frame after `t` on the 1/60 s grid.
int64_t nextFrameEnd(int64_t t);

}  // namespace sim
