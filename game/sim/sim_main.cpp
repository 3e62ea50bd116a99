#include "game/sim/sim_main.h"

#include "engine/core/wall_clock.h"
#include "game/sim/live_game.h"
#include "game/sim/options.h"
#include "game/sim/replay.h"
#include "game/sim/runner.h"
#include "game/sim/trace.h"

#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <memory>

namespace sim {
namespace {

bool is_directory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int run_sim(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  Options o;
  std::string why;
  if (!parse_options(args, &o, &why)) {
    err << "allotment-sim: " << why << '\n' << usage_text();
    return kExitBadInput;
  }
  if (o.help) {
    out << usage_text();
    return kExitOk;
  }

  std::ofstream trace_file;
  if (o.trace != "-") {
    trace_file.open(o.trace, std::ios::binary | std::ios::trunc);
    if (!trace_file) {
      err << "allotment-sim: cannot write the trace file \"" << o.trace << "\"\n";
      return kExitBadInput;
    }
  }
  TraceWriter trace(o.trace == "-" ? out : trace_file);
  // Errors before the game starts: an event at time 0 and a line on stderr.
  auto early_error = [&](const std::string& message, int status) {
    trace.error(0, 0, message);
    trace.flush();
    err << "allotment-sim: " << message << '\n';
    return status;
  };

  for (const std::string& dir : o.content)
    if (!is_directory(dir)) return early_error("--content: \"" + dir + "\" is not a readable folder", kExitBadInput);

  Replay replay;
  if (!o.replay.empty() && !read_replay(o.replay, &replay, &why)) return early_error(why, kExitBadInput);

  std::ifstream script_file;
  std::istream* script = nullptr;
  if (o.script == "-") {
    script = &in;
  } else if (!o.script.empty()) {
    script_file.open(o.script, std::ios::binary);
    if (!script_file) return early_error("cannot read the script \"" + o.script + "\"", kExitBadInput);
    script = &script_file;
  }

  ReplayStart start;
  if (!o.replay.empty()) {
    start = replay.start;
  } else {
    start.seed = o.seed.value_or(kDefaultSeed);
    if (o.clock) {
      start.clock = *o.clock;
    } else {
      engine::LocalDateTime now = engine::localNow();
      start.clock = LocalTime{now.year, now.month, now.day, now.hour, now.minute, now.second};
    }
    start.start = o.start;
    start.level = o.level.value_or(0);
    start.boosters = o.boosters;
  }
  std::unique_ptr<ReplayWriter> record;
  if (!o.record.empty()) {
    record = std::make_unique<ReplayWriter>();
    if (!record->open(o.record, &why)) return early_error(why, kExitBadInput);
    record->start(start);
  }

  LiveGame game(trace);
  LiveSetup setup;
  setup.content = o.content;
  setup.save = o.save;
  setup.seed = start.seed;
  setup.clock = start.clock.to_seconds();
  setup.level = start.level;
  setup.start = start.start;
  setup.boosters = start.boosters;
  setup.host = o.host;
  int status = kExitOk;
  if (!game.open(setup, &why, &status)) {
    if (record) record->end(0);
    return early_error(why, status);
  }

  Runner runner(game, trace, err, record.get());
  if (!o.replay.empty()) {
    runner.play(replay);
  } else if (script) {
    std::string line;
    int line_no = 0;
    while (std::getline(*script, line)) {
      if (!runner.run_line(line, ++line_no)) break;
    }
    if (!runner.stopped() && script->bad()) runner.fail(0, "reading the script failed", kExitBadInput);
  }
  runner.finish();
  return runner.exit_status();
}

}  // namespace sim
