/*
 * Runs one headless session from the command line to the exit status. The options are parsed first
 * and the trace is opened next, because later start-up failures are reported in the trace as well
 * as on the error stream. Content folders, replay and script are checked before the record is
 * opened, and the game starts after them. The start values come from the replay or else from the
 * options, and the same values go into both the record and the game. The runner then plays the
 * replay or takes the script line by line, and its status is combined with whether the outputs
 * were written.
 */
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

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A trace or record cut short by a full disk is a failed run, whatever the
// game did: a tool reading it would take half a game for a whole one.
int checkWritten(TraceWriter& trace, const std::string& tracePath, const ReplayWriter* record,
                 const std::string& recordPath, std::ostream& err, int status) {
  // written() flushes before it looks at the stream, so a failed last write shows up here. A
  // status that already tells of another failure is kept; only kExitOk turns into kExitNotWritten.
  if (!trace.written()) {
    err << "allotment-sim: the trace could not be written in full to \"" << tracePath << "\"\n";
    if (status == kExitOk) status = kExitNotWritten;
  }
  if (record && !record->written()) {
    err << "allotment-sim: the replay could not be written in full to \"" << recordPath << "\"\n";
    if (status == kExitOk) status = kExitNotWritten;
  }
  return status;
}

}  // namespace

int runSim(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  Options o;
  std::string why;
  if (!parseOptions(args, &o, &why)) {
    err << "allotment-sim: " << why << '\n' << usageText();
    return kExitBadInput;
  }
  if (o.help) {
    out << usageText();
    return kExitOk;
  }

  std::ofstream traceFile;
  if (o.trace != "-") {
    traceFile.open(o.trace, std::ios::binary | std::ios::trunc);
    if (!traceFile) {
      err << "allotment-sim: cannot write the trace file \"" << o.trace << "\"\n";
      return kExitBadInput;
    }
  }
  // The writer holds a reference to its stream, so traceFile is declared outside the block above
  // and must outlive it; for "-" the file is never opened.
  TraceWriter trace(o.trace == "-" ? out : traceFile);
  // Errors before the game starts: an event at time 0 and a line on stderr.
  auto earlyError = [&](const std::string& message, int status) {
    trace.error(0, 0, message);
    trace.flush();
    err << "allotment-sim: " << message << '\n';
    return status;
  };

  for (const std::string& dir : o.content)
    if (!isDirectory(dir)) return earlyError("--content: \"" + dir + "\" is not a readable folder", kExitBadInput);

  Replay replay;
  if (!o.replay.empty() && !readReplay(o.replay, &replay, &why)) return earlyError(why, kExitBadInput);

  std::ifstream scriptFile;
  std::istream* script = nullptr;
  if (o.script == "-") {
    script = &in;
  } else if (!o.script.empty()) {
    scriptFile.open(o.script, std::ios::binary);
    if (!scriptFile) return earlyError("cannot read the script \"" + o.script + "\"", kExitBadInput);
    script = &scriptFile;
  }

  ReplayStart start;
  // A replay brings its own seed, clock, level and boosters, so the matching options are not used.
  // Without one, a missing seed, clock or level becomes kDefaultSeed, the local time or 0.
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
    if (!record->open(o.record, &why)) return earlyError(why, kExitBadInput);
    record->start(start);
  }

  LiveGame game(trace);
  LiveSetup setup;
  setup.content = o.content;
  setup.save = o.save;
  setup.seed = start.seed;
  setup.clock = start.clock.toSeconds();
  setup.level = start.level;
  setup.start = start.start;
  setup.boosters = start.boosters;
  setup.host = o.host;
  setup.traceSaves = o.traceSaves;
  setup.traceDetail = o.traceDetail;
  int status = kExitOk;
  if (!game.open(setup, &why, &status)) {
    if (record) record->end(0);
    return earlyError(why, status);
  }

  Runner runner(game, trace, err, record.get());
  if (!o.replay.empty()) {
    runner.play(replay);
  } else if (script) {
    std::string line;
    int lineNo = 0;
    while (std::getline(*script, line)) {
      if (!runner.runLine(line, ++lineNo)) break;
    }
    // A plain end of file also ends the loop but does not set badbit, so only a real read error
    // fails the run. No second failure is added once the runner has stopped.
    if (!runner.stopped() && script->bad()) runner.fail(0, "reading the script failed", kExitBadInput);
  }
  runner.finish();
  return checkWritten(trace, o.trace, record.get(), o.record, err, runner.exitStatus());
}

}  // namespace sim
