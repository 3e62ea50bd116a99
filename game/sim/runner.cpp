#include "game/sim/runner.h"

#include <algorithm>

namespace sim {

// A new command is one more row here and one more handler.
const std::vector<CommandSpec>& Runner::commands() {
  using K = ArgKind;
  static const std::vector<CommandSpec> table = {
      {"swap", "swap ROW COL DIR", {K::Cell, K::Cell, K::Dir}, 3, &Runner::cmd_swap},
      {"drag", "drag X1 Y1 X2 Y2", {K::Coord, K::Coord, K::Coord, K::Coord}, 4, &Runner::cmd_drag},
      {"tap", "tap X Y", {K::Coord, K::Coord}, 2, &Runner::cmd_tap},
      {"press", "press NAME [INDEX]", {K::Name, K::Index}, 1, &Runner::cmdPress},
      {"ui", "ui", {}, 0, &Runner::cmdUi},
      {"wait", "wait SECONDS", {K::Seconds}, 1, &Runner::cmd_wait},
      {"settle", "settle [MAX]", {K::Seconds}, 0, &Runner::cmd_settle},
      {"key", "key back", {K::Key}, 1, &Runner::cmd_key},
      {"host", "host JSON", {K::Json}, 1, &Runner::cmd_host},
      {"dump", "dump", {}, 0, &Runner::cmd_dump},
      {"background", "background", {}, 0, &Runner::cmd_background},
      {"foreground", "foreground", {}, 0, &Runner::cmd_foreground},
      {"restart", "restart", {}, 0, &Runner::cmd_restart},
  };
  return table;
}

int64_t next_frame_end(int64_t t) {
  // Frame k ends at ceil(k * 1e6 / 60) microseconds.
  auto frame_end = [](int64_t k) { return (k * 1000000 + kFramesPerSecond - 1) / kFramesPerSecond; };
  int64_t k = t * kFramesPerSecond / 1000000;
  while (frame_end(k) <= t) ++k;
  return frame_end(k);
}

Runner::Runner(GamePort& game, TraceWriter& trace, std::ostream& err, ReplayWriter* record)
    : game_(game), trace_(trace), err_(err), record_(record) {
  script_time_ = game_.now_us();
}

void Runner::fail(int line, const std::string& message, int status) {
  report(line, line, message, status);
}

void Runner::report(int trace_line, int line, const std::string& message, int status) {
  trace_.error(game_.now_us(), trace_line, message);
  trace_.flush();
  if (line > 0)
    err_ << "allotment-sim: line " << line << ": " << message << '\n';
  else
    err_ << "allotment-sim: " << message << '\n';
  stopped_ = true;
  status_ = status;
}

bool Runner::run_line(std::string_view line, int line_no) {
  if (stopped_) return false;
  ParsedLine parsed = parse_script_line(line, line_no, commands());
  if (parsed.kind == ParsedLine::Error) {
    fail(line_no, parsed.error, kExitBadInput);
    return false;
  }
  if (parsed.kind == ParsedLine::Ok) (this->*parsed.command.def->run)(parsed.command);
  trace_.flush();
  return !stopped_;
}

bool Runner::step(int64_t limit) {
  const int64_t now = game_.now_us();
  game_.advance_us(std::min(next_frame_end(now), limit) - now);
  if (game_.now_us() > now) return true;
  // A clock that does not move (the game stopped its frame loop) would hold
  // the script here for ever.
  report(0, 0, "the game's clock stands still at " + format_seconds(now) + " s", kExitFailure);
  return false;
}

void Runner::catch_up(int64_t target) {
  while (!stopped_ && game_.now_us() < target && step(target)) {
  }
}

void Runner::touch(TouchPhase phase, double x, double y) {
  catch_up(script_time_);
  if (stopped_) return;
  if (record_) record_->touch(game_.now_us(), phase, x, y);
  game_.touch(phase, x, y);
}

void Runner::dump() {
  catch_up(script_time_);
  if (stopped_) return;
  if (record_) record_->dump(game_.now_us());
  trace_.board(game_.now_us(), game_.board());
}

void Runner::settle(int64_t max_us, int line) {
  catch_up(script_time_);
  if (stopped_) return;
  const int64_t start = game_.now_us();
  if (record_) record_->settle(start, max_us);
  const int64_t deadline = start + max_us;
  while (!game_.settled() && game_.now_us() < deadline && step(deadline)) {
  }
  script_time_ = game_.now_us();
  if (stopped_) return;
  if (!game_.settled()) {
    // The trace leaves the line out so that a replay of this run (which has
    // no script lines) gives the same trace; stderr still names it.
    report(0, line, "settle: the board did not come to rest within " + format_seconds(max_us) + " s",
           kExitNotSettled);
  }
  trace_.board(game_.now_us(), game_.board());
}

void Runner::cmd_swap(const Command& c) {
  int row = c.args[0].cell, col = c.args[1].cell;
  double x = 0, y = 0;
  std::string why;
  if (!game_.cell_centre(row, col, &x, &y, &why)) {
    fail(c.line, "swap: " + why, kExitBadInput);
    return;
  }
  double tx = x, ty = y;
  switch (c.args[2].dir) {
    case 'w': ty += kSwapDragPoints; break;
    case 's': ty -= kSwapDragPoints; break;
    case 'a': tx -= kSwapDragPoints; break;
    case 'd': tx += kSwapDragPoints; break;
  }
  touch(TouchPhase::Began, x, y);
  touch(TouchPhase::Moved, tx, ty);
  touch(TouchPhase::Ended, tx, ty);
}

void Runner::cmd_drag(const Command& c) {
  touch(TouchPhase::Began, c.args[0].coord, c.args[1].coord);
  touch(TouchPhase::Moved, c.args[2].coord, c.args[3].coord);
  touch(TouchPhase::Ended, c.args[2].coord, c.args[3].coord);
}

void Runner::cmd_tap(const Command& c) {
  touch(TouchPhase::Began, c.args[0].coord, c.args[1].coord);
  touch(TouchPhase::Ended, c.args[0].coord, c.args[1].coord);
}

void Runner::cmdPress(const Command& c) {
  catch_up(script_time_);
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
  if (!game_.pressTaken(&why)) {
    // Whatever took the touch lets go of it without acting.
    touch(TouchPhase::Cancelled, x, y);
    if (!stopped_) fail(c.line, "press: " + why, kExitBadInput);
    return;
  }
  touch(TouchPhase::Ended, x, y);
}

void Runner::ui() {
  catch_up(script_time_);
  if (stopped_) return;
  if (record_) record_->ui(game_.now_us());
  trace_.ui(game_.now_us(), game_.ui());
}

void Runner::cmdUi(const Command&) { ui(); }

void Runner::cmd_wait(const Command& c) {
  if (script_time_ + c.args[0].micros - game_.now_us() > kMaxLinePassUs) {
    fail(c.line, "wait: the waits in a row add up to more than " + format_seconds(kMaxLinePassUs) +
                     " s; use background and foreground for a long absence",
         kExitBadInput);
    return;
  }
  script_time_ += c.args[0].micros;
}

void Runner::cmd_settle(const Command& c) {
  if (!c.args.empty() && c.args[0].micros > kMaxLinePassUs) {
    fail(c.line, "settle: the limit may be at most " + format_seconds(kMaxLinePassUs) + " s", kExitBadInput);
    return;
  }
  settle(c.args.empty() ? kDefaultSettleMaxUs : c.args[0].micros, c.line);
}

void Runner::key_back() {
  catch_up(script_time_);
  if (stopped_) return;
  if (record_) record_->key_back(game_.now_us());
  game_.key_back();
}

void Runner::host(const std::string& json) {
  catch_up(script_time_);
  if (stopped_) return;
  if (record_) record_->host(game_.now_us(), json);
  game_.host_message(json);
}

void Runner::cmd_key(const Command&) { key_back(); }

void Runner::cmd_host(const Command& c) { host(c.args[0].text); }

void Runner::cmd_dump(const Command&) { dump(); }

void Runner::background() {
  catch_up(script_time_);
  if (record_) record_->background(game_.now_us());
  const std::vector<GamePort::SavedKey> saved = game_.background();
  trace_.background(game_.now_us(), saved);
}

void Runner::foreground() {
  catch_up(script_time_);
  if (record_) record_->foreground(game_.now_us());
  game_.foreground();
  trace_.foreground(game_.now_us());
}

void Runner::restart(int line) {
  catch_up(script_time_);
  if (record_) record_->restart(game_.now_us());
  trace_.restart(game_.now_us());
  std::string why;
  if (!game_.restart(&why)) report(line, line, "restart: " + why, kExitFailure);
}

void Runner::cmd_background(const Command&) { background(); }
void Runner::cmd_foreground(const Command&) { foreground(); }
void Runner::cmd_restart(const Command& c) { restart(c.line); }

bool Runner::play(const Replay& replay) {
  for (const ReplayEntry& e : replay.entries) {
    if (stopped_) break;
    script_time_ = std::max(script_time_, e.t);
    switch (e.kind) {
      case ReplayEntry::Touch: touch(e.phase, e.x, e.y); break;
      case ReplayEntry::KeyBack: key_back(); break;
      case ReplayEntry::Host: host(e.json); break;
      case ReplayEntry::Dump: dump(); break;
      case ReplayEntry::Ui: ui(); break;
      case ReplayEntry::Settle: settle(e.max_us, e.line); break;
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
  if (finished_) return;
  finished_ = true;
  if (!stopped_) catch_up(script_time_);
  if (record_) record_->end(stopped_ ? game_.now_us() : script_time_);
  trace_.flush();
}

}  // namespace sim
