/*
 * Drives a game from script lines or replay entries on two clocks: scriptTime_, which waits push
 * ahead, and the game's own, which lags until catchUp steps it frame by frame. runLine parses a
 * line and calls the handler its table row names; play skips the parsing and calls the same inner
 * methods, such as touch and settle. Those catch up first, then write the input to the record,
 * then act on the game. An error sets stopped_, after which runLine runs nothing and play leaves
 * its loop. finish comes last, to play out a final wait and end the record.
 */
#include "game/sim/runner.h"

#include <algorithm>

namespace sim {

// A new command is one more row here and one more handler.
const std::vector<CommandSpec>& Runner::commands() {
  using K = ArgKind;
  // The number is how many arguments must be given: press needs 1 of its 2 and settle none of its
  // 1, so those handlers look at args.size() before reading the optional one. The table is static
  // because each parsed Command keeps a pointer to its row.
  static const std::vector<CommandSpec> table = {
      {"swap", "swap ROW COL DIR", {K::Cell, K::Cell, K::Dir}, 3, &Runner::cmdSwap},
      {"drag", "drag X1 Y1 X2 Y2", {K::Coord, K::Coord, K::Coord, K::Coord}, 4, &Runner::cmdDrag},
      {"tap", "tap X Y", {K::Coord, K::Coord}, 2, &Runner::cmdTap},
      {"press", "press NAME [INDEX]", {K::Name, K::Index}, 1, &Runner::cmdPress},
      {"ui", "ui", {}, 0, &Runner::cmdUi},
      {"wait", "wait SECONDS", {K::Seconds}, 1, &Runner::cmdWait},
      {"settle", "settle [MAX]", {K::Seconds}, 0, &Runner::cmdSettle},
      {"key", "key back", {K::Key}, 1, &Runner::cmdKey},
      {"host", "host JSON", {K::Json}, 1, &Runner::cmdHost},
      {"dump", "dump", {}, 0, &Runner::cmdDump},
      {"background", "background", {}, 0, &Runner::cmdBackground},
      {"foreground", "foreground", {}, 0, &Runner::cmdForeground},
      {"restart", "restart", {}, 0, &Runner::cmdRestart},
  };
  return table;
}

// From 0 this gives 16667 and from 16667 it gives 33334. Each end is rounded up from its own exact
// multiple, so rounding does not pile up and frame 60 ends at exactly 1000000. A time off the grid
// gets a shorter step that lands back on it: 20000 also gives 33334.
int64_t nextFrameEnd(int64_t t) {
  // Frame k ends at ceil(k * 1e6 / 60) microseconds, which is after t exactly
  // when k * 1e6 / 60 is: the first such k is the one after t's frame.
  auto frameEnd = [](int64_t k) { return (k * 1000000 + kFramesPerSecond - 1) / kFramesPerSecond; };
  if (t >= 0) return frameEnd(t * kFramesPerSecond / 1000000 + 1);
  int64_t k = t * kFramesPerSecond / 1000000;
  while (frameEnd(k) <= t) ++k;
  return frameEnd(k);
}

Runner::Runner(GamePort& game, TraceWriter& trace, std::ostream& err, ReplayWriter* record)
    : game_(game), trace_(trace), err_(err), record_(record) {
  // Starts level with the game, so the first wait counts from the game's present time.
  scriptTime_ = game_.nowUs();
}

void Runner::fail(int line, const std::string& message, int status) { report(line, line, message, status); }

// The two line numbers are separate because trace and stderr may differ: settle names its line on
// stderr but puts 0 in the trace. A line of 0 or less leaves the number off stderr.
void Runner::report(int traceLine, int line, const std::string& message, int status) {
  trace_.error(game_.nowUs(), traceLine, message);
  trace_.flush();
  if (line > 0)
    err_ << "allotment-sim: line " << line << ": " << message << '\n';
  else
    err_ << "allotment-sim: " << message << '\n';
  stopped_ = true;
  status_ = status;
}

bool Runner::runLine(std::string_view line, int lineNo) {
  if (stopped_) return false;
  ParsedLine parsed = parseScriptLine(line, lineNo, commands());
  if (parsed.kind == ParsedLine::Error) {
    fail(lineNo, parsed.error, kExitBadInput);
    return false;
  }
  // Blank and comment lines are neither Error nor Ok, so they run nothing and the script goes on.
  if (parsed.kind == ParsedLine::Ok) (this->*parsed.command.def->run)(parsed.command);
  trace_.flush();
  return !stopped_;
}

bool Runner::step(int64_t limit) {
  int64_t now = game_.nowUs();
  return step(limit, &now);
}

// Goes to the nearer of the frame end and the limit, so a wait that ends inside a frame is cut
// there: from 0 with a limit of 10000 the game moves 10000, and a later step goes on to 16667.
// limit must lie past *now, or the clock cannot move and the run stops as stalled.
bool Runner::step(int64_t limit, int64_t* now) {
  const int64_t was = *now;
  game_.advanceUs(std::min(nextFrameEnd(was), limit) - was);
  *now = game_.nowUs();
  if (*now > was) return true;
  clockStoodStill(was);
  return false;
}

void Runner::clockStoodStill(int64_t at) {
  // A clock that does not move (the game stopped its frame loop) would hold
  // the script here for ever.
  report(0, 0, "the game's clock stands still at " + formatSeconds(at) + " s", kExitFailure);
}

// Does nothing when the game is already at or past target. A stalled clock stops the run in here,
// which is why touch, dump and settle test stopped_ again before they act.
void Runner::catchUp(int64_t target) {
  while (!stopped_ && game_.nowUs() < target && step(target)) {}
}

void Runner::touch(TouchPhase phase, double x, double y) {
  catchUp(scriptTime_);
  if (stopped_) return;
  // Written before the game gets the touch, so an input that brings the game down is already in
  // the file.
  if (record_) record_->touch(game_.nowUs(), phase, x, y);
  game_.touch(phase, x, y);
}

void Runner::dump() {
  catchUp(scriptTime_);
  if (stopped_) return;
  if (record_) record_->dump(game_.nowUs());
  trace_.board(game_.nowUs(), game_.board());
}

void Runner::settle(int64_t maxUs, int line) {
  catchUp(scriptTime_);
  if (stopped_) return;
  const int64_t start = game_.nowUs();
  // Keeps the starting time and the limit, not how long the board took; a replay runs the same
  // wait again.
  if (record_) record_->settle(start, maxUs);
  const int64_t deadline = start + maxUs;
  // One frame at a time; the clock read after each frame is the next one's start.
  int64_t now = start;
  while (!game_.settled() && now < deadline && step(deadline, &now)) {}
  // The next wait counts from where the settle ended, not from where it began.
  scriptTime_ = game_.nowUs();
  if (stopped_) return;
  if (!game_.settled()) {
    // The trace leaves the line out so that a replay of this run (which has
    // no script lines) gives the same trace; stderr still names it.
    report(0, line, "settle: the board did not come to rest within " + formatSeconds(maxUs) + " s", kExitNotSettled);
  }
  // Also written after a timeout, so the trace shows the board as it was left.
  trace_.board(game_.nowUs(), game_.board());
}

void Runner::cmdSwap(const Command& c) {
  int row = c.args[0].cell, col = c.args[1].cell;
  double x = 0, y = 0;
  std::string why;
  if (!game_.cellCentre(row, col, &x, &y, &why)) {
    fail(c.line, "swap: " + why, kExitBadInput);
    return;
  }
  double tx = x, ty = y;
  // From a centre at 400 539, w ends the drag at 400 559 and s at 400 519. parseArg lets only
  // these four letters through.
  switch (c.args[2].dir) {
    case 'w': ty += kSwapDragPoints; break;
    case 's': ty -= kSwapDragPoints; break;
    case 'a': tx -= kSwapDragPoints; break;
    case 'd': tx += kSwapDragPoints; break;
  }
  // The script's clock does not move between the three touches, so the game is not stepped between
  // them. If the run stops in the first, the other two return without acting.
  touch(TouchPhase::Began, x, y);
  touch(TouchPhase::Moved, tx, ty);
  touch(TouchPhase::Ended, tx, ty);
}

void Runner::cmdDrag(const Command& c) {
  touch(TouchPhase::Began, c.args[0].coord, c.args[1].coord);
  touch(TouchPhase::Moved, c.args[2].coord, c.args[3].coord);
  touch(TouchPhase::Ended, c.args[2].coord, c.args[3].coord);
}

void Runner::cmdTap(const Command& c) {
  touch(TouchPhase::Began, c.args[0].coord, c.args[1].coord);
  touch(TouchPhase::Ended, c.args[0].coord, c.args[1].coord);
}

void Runner::cmdPress(const Command& c) {
  // Comes before aimPress so that the widget is looked up in the game as it stands when the touch
  // lands, with earlier waits played out.
  catchUp(scriptTime_);
  if (stopped_) return;
  const int index = c.args.size() > 1 ? c.args[1].index : 0;
  double x = 0, y = 0;
  std::string why;
  if (!game_.aimPress(c.args[0].text, index, &x, &y, &why)) {
    fail(c.line, "press: " + why, kExitBadInput);
    return;
  }
  touch(TouchPhase::Began, x, y);
  if (stopped_) return;
  // Asked after Began and before Ended, while the press can still be called off. The Cancelled
  // touch is recorded like the others, so a replay repeats it.
  if (!game_.pressTaken(&why)) {
    // Whatever took the touch lets go of it without acting.
    touch(TouchPhase::Cancelled, x, y);
    if (!stopped_) fail(c.line, "press: " + why, kExitBadInput);
    return;
  }
  touch(TouchPhase::Ended, x, y);
}

void Runner::ui() {
  catchUp(scriptTime_);
  if (stopped_) return;
  if (record_) record_->ui(game_.nowUs());
  trace_.ui(game_.nowUs(), game_.ui());
}

void Runner::cmdUi(const Command&) { ui(); }

void Runner::cmdWait(const Command& c) {
  // Measured from the game's clock, so waits in a row add up: with the game at 0, "wait 3000"
  // passes and a following "wait 700" makes 3700 s, over the limit of 3600. Once a command lets
  // the game catch up, the count starts afresh.
  if (scriptTime_ + c.args[0].micros - game_.nowUs() > kMaxLinePassUs) {
    fail(c.line,
         "wait: the waits in a row add up to more than " + formatSeconds(kMaxLinePassUs) +
             " s; use background and foreground for a long absence",
         kExitBadInput);
    return;
  }
  scriptTime_ += c.args[0].micros;
}

void Runner::cmdSettle(const Command& c) {
  if (!c.args.empty() && c.args[0].micros > kMaxLinePassUs) {
    fail(c.line, "settle: the limit may be at most " + formatSeconds(kMaxLinePassUs) + " s", kExitBadInput);
    return;
  }
  settle(c.args.empty() ? kDefaultSettleMaxUs : c.args[0].micros, c.line);
}

void Runner::keyBack() {
  catchUp(scriptTime_);
  if (stopped_) return;
  if (record_) record_->keyBack(game_.nowUs());
  game_.keyBack();
}

void Runner::host(const std::string& json) {
  catchUp(scriptTime_);
  if (stopped_) return;
  if (record_) record_->host(game_.nowUs(), json);
  game_.hostMessage(json);
}

void Runner::cmdKey(const Command&) { keyBack(); }

void Runner::cmdHost(const Command& c) { host(c.args[0].text); }

void Runner::cmdDump(const Command&) { dump(); }

void Runner::background() {
  catchUp(scriptTime_);
  if (record_) record_->background(game_.nowUs());
  const GamePort::BackgroundSaves saves = game_.background();
  trace_.background(game_.nowUs(), saves.saved, saves.written);
}

void Runner::foreground() {
  catchUp(scriptTime_);
  if (record_) record_->foreground(game_.nowUs());
  game_.foreground();
  trace_.foreground(game_.nowUs());
}

void Runner::restart(int line) {
  catchUp(scriptTime_);
  if (record_) record_->restart(game_.nowUs());
  // Traced before the call, so the mark stands ahead of an error from a failed restart.
  trace_.restart(game_.nowUs());
  std::string why;
  if (!game_.restart(&why)) report(line, line, "restart: " + why, kExitFailure);
}

void Runner::cmdBackground(const Command&) { background(); }
void Runner::cmdForeground(const Command&) { foreground(); }
void Runner::cmdRestart(const Command& c) { restart(c.line); }

bool Runner::play(const Replay& replay) {
  for (const ReplayEntry& e : replay.entries) {
    if (stopped_) break;
    // Taking the larger keeps the script's clock from going back when a settle has carried it past
    // this entry's time.
    scriptTime_ = std::max(scriptTime_, e.t);
    switch (e.kind) {
      case ReplayEntry::Touch: touch(e.phase, e.x, e.y); break;
      case ReplayEntry::KeyBack: keyBack(); break;
      case ReplayEntry::Host: host(e.json); break;
      case ReplayEntry::Dump: dump(); break;
      case ReplayEntry::Ui: ui(); break;
      case ReplayEntry::Settle: settle(e.maxUs, e.line); break;
      case ReplayEntry::Background: background(); break;
      case ReplayEntry::Foreground: foreground(); break;
      case ReplayEntry::Restart: restart(e.line); break;
      case ReplayEntry::End: break;  // finish() catches up to it
    }
    trace_.flush();
  }
  return !stopped_;
}

void Runner::finish() {
  // A second call does nothing, so the record gets one end line.
  if (finished_) return;
  finished_ = true;
  if (!stopped_) catchUp(scriptTime_);
  // catchUp may itself stop the run, so stopped_ is read again here. A stopped run ends its record
  // at the time the game reached, not at the end of a wait it did not play out.
  if (record_) record_->end(stopped_ ? game_.nowUs() : scriptTime_);
  trace_.flush();
}

}  // namespace sim
