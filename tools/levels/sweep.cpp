/*
 * Turns a list of jobs into single plays, runs them in forked worker processes and boils the
 * outcomes down to statistics per level and player. The workers share no memory with the parent:
 * each writes its plays to its own part file, which the parent reads after that worker has exited.
 * A play's index in the flattened list ties the two sides together, so the list must exist before
 * the first fork and stay unchanged. The CSV row written there is also the row of the plays files,
 * so results can be stored, merged and summarised later.
 */
#include "tools/levels/sweep.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

namespace sweep {
namespace {

using bot::PlayResult;

// One play of the work list, in the order the workers share them out.
struct PlayRef {
  int level;
  bot::Player player;
  uint64_t seed;
};

// Expands each job into one entry per seed, both ends included: seeds 3 to 5 give three plays. The
// position in this list is the play's identity in the part files and in the results.
std::vector<PlayRef> flatten(const std::vector<Job>& jobs) {
  std::vector<PlayRef> out;
  for (const Job& j : jobs)
    for (uint64_t s = j.firstSeed; s <= j.lastSeed; ++s) out.push_back({j.level, j.player, s});
  return out;
}

// A failure text goes into one CSV field: no commas, quotes or line breaks.
std::string csvField(std::string text) {
  // Each unwanted character becomes a space instead of being quoted, because parseRow splits at
  // every comma and knows no quoting.
  for (char& c : text)
    if (c == ',' || c == '"' || c == '\n' || c == '\r') c = ' ';
  return text;
}

std::string playRow(const PlayResult& r) {
  std::ostringstream o;
  o << r.level << ',' << r.seed << ',' << bot::playerName(r.player) << ',' << (r.won ? 1 : 0) << ',' << r.movesUsed
    << ',' << r.movesLeft << ',' << r.score << ',' << r.stars << ',' << csvField(r.failure);
  return o.str();
}

// The column order must match playRow and parseRow. readPlays also compares whole lines with this
// text to skip headers.
const char* kPlaysHeader = "level,seed,player,won,moves_used,moves_left,score,stars,failure";

// Reads back what playRow wrote. The line must not be empty, since its last character is
// inspected; both callers skip empty lines first.
bool parseRow(const std::string& line, PlayResult* r) {
  std::vector<std::string> f;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) f.push_back(field);
  // getline yields no field after a final comma, so a row without a failure text would come out
  // with 8 fields instead of 9.
  if (line.back() == ',') f.push_back("");
  if (f.size() != 9) return false;
  // stoi and stoull throw on text that is no number or is out of range; that makes the row invalid
  // instead of ending the program.
  try {
    r->level = std::stoi(f[0]);
    r->seed = std::stoull(f[1]);
    if (!bot::parsePlayer(f[2], &r->player)) return false;
    r->won = f[3] == "1";
    r->movesUsed = std::stoi(f[4]);
    r->movesLeft = std::stoi(f[5]);
    r->score = std::stoi(f[6]);
    r->stars = std::stoi(f[7]);
  } catch (...) {
    return false;
  }
  r->failure = f[8];
  return true;
}

// Plays its share (every `workers`-th play from `first`) and writes one
// line before each play ("# index") and one row after it, so that the
// parent knows which play a crash interrupted.
void workerMain(const std::vector<PlayRef>& plays, size_t first, size_t workers, const bot::BotSetup& setup,
                const std::string& file, const std::string& failDir) {
  // Runs in the child and leaves through _exit. With 3 workers, the one with `first` 1 takes plays
  // 1, 4, 7 and so on, which spreads neighbouring seeds of a level over the workers.
  FILE* out = std::fopen(file.c_str(), "w");
  if (!out) _exit(2);
  for (size_t i = first; i < plays.size(); i += workers) {
    std::fprintf(out, "# %zu\n", i);
    // The marker has to reach the file before the play starts, as a crash would lose anything
    // still in the stdio buffer.
    std::fflush(out);
    const PlayRef& p = plays[i];
    PlayResult r = bot::playLevel(p.level, p.seed, p.player, setup);
    if (!r.failure.empty() && !failDir.empty()) {
      const std::string script = failDir + "/level" + std::to_string(r.level) + "-seed" + std::to_string(r.seed) + "-" +
                                 bot::playerName(r.player) + ".txt";
      std::ofstream s(script);
      for (const std::string& line : r.script) s << line << '\n';
    }
    std::fprintf(out, "%s\n", playRow(r).c_str());
    std::fflush(out);
  }
  std::fclose(out);
  // _exit skips the exit handlers and static destructors that the child inherited from the parent.
  _exit(0);
}

// Interpolates between the two nearest sorted values. For 10, 20, 30, 40 and q 0.5, pos is 1.5, so
// the result lies halfway between 20 and 30: 25. An empty list gives 0. The vector is taken by
// value because it gets sorted.
double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double pos = q * (v.size() - 1);
  const size_t lo = static_cast<size_t>(std::floor(pos));
  const size_t hi = std::min(v.size() - 1, lo + 1);
  return v[lo] + (v[hi] - v[lo]) * (pos - lo);
}

}  // namespace

std::vector<PlayResult> runJobs(const std::vector<Job>& jobs, int workers, const bot::BotSetup& setup,
                                const std::string& failDir, std::ostream& log) {
  const std::vector<PlayRef> plays = flatten(jobs);
  if (!failDir.empty()) mkdir(failDir.c_str(), 0755);
  // No more workers than plays, but at least one even for an empty list, since the count is also
  // the stride of the workers' loops.
  workers = std::max(1, std::min<int>(workers, static_cast<int>(plays.size())));
  std::vector<pid_t> pids;
  std::vector<std::string> files;
  // Empties the stdio buffers before forking, or a child would inherit pending text and could
  // print it again.
  std::fflush(nullptr);
  for (int w = 0; w < workers; ++w) {
    // The name is built before the fork, so the pid is the parent's and parent and child agree on
    // the path. It also keeps sweeps that run at the same time in one directory apart.
    files.push_back(setup.workDir + "/sweep-" + std::to_string(getpid()) + "-" + std::to_string(w) + ".part");
    const pid_t pid = fork();
    if (pid == 0) workerMain(plays, w, workers, setup, files.back(), failDir);
    pids.push_back(pid);
  }
  std::vector<PlayResult> results(plays.size());
  std::vector<bool> done(plays.size(), false);
  for (int w = 0; w < workers; ++w) {
    int status = 0;
    // Waiting in order costs no parallelism, as the workers are all started by now; it ensures
    // that a part file is read only after its writer has ended. A failed fork has no process to
    // wait for.
    if (pids[w] > 0) waitpid(pids[w], &status, 0);
    std::ifstream in(files[w]);
    std::string line;
    // Index of the play whose marker was read but whose row has not followed yet, or -1. If it is
    // still set at the end of the file, that play was interrupted.
    long current = -1;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      if (line[0] == '#') {
        current = std::stol(line.substr(2));
        continue;
      }
      PlayResult r;
      if (current >= 0 && parseRow(line, &r)) {
        // Storing by index gives the results the order of the job list, whichever worker finished
        // first.
        results[current] = r;
        done[current] = true;
      }
      current = -1;
    }
    std::remove(files[w].c_str());
    if (current >= 0) {
      // The worker died inside this play (a crash or a sanitizer report).
      PlayResult& r = results[current];
      const PlayRef& p = plays[current];
      r.level = p.level;
      r.seed = p.seed;
      r.player = p.player;
      r.failure = WIFSIGNALED(status)
                      ? "the play crashed (signal " + std::to_string(WTERMSIG(status)) + ")"
                      : "the play ended the process (status " + std::to_string(WEXITSTATUS(status)) + ")";
      done[current] = true;
    }
  }
  for (size_t i = 0; i < plays.size(); ++i) {
    PlayResult& r = results[i];
    // A worker that dies also leaves the rest of its share unplayed; those plays get a failure
    // too, so the result has one entry for each play asked for.
    if (!done[i]) {
      r.level = plays[i].level;
      r.seed = plays[i].seed;
      r.player = plays[i].player;
      r.failure = "not played: its worker had stopped";
    }
    if (r.failure.empty()) continue;
    // Must form the same name as workerMain, so that the replay command points at the script saved
    // there.
    const std::string script = failDir + "/level" + std::to_string(r.level) + "-seed" + std::to_string(r.seed) + "-" +
                               bot::playerName(r.player) + ".txt";
    log << "failed: level " << r.level << ", seed " << r.seed << ", " << bot::playerName(r.player) << ": " << r.failure
        << "\n  replay: " << bot::reproduceCommand(r, setup, script) << '\n';
  }
  return results;
}

bool writePlays(const std::string& path, const std::vector<PlayResult>& plays, std::string* why) {
  std::ofstream out(path);
  out << kPlaysHeader << '\n';
  for (const PlayResult& r : plays) out << playRow(r) << '\n';
  // Flushing before the test lets a late write error, such as a full disk, show in the stream
  // state.
  out.flush();
  if (!out) *why = "cannot write \"" + path + "\"";
  return static_cast<bool>(out);
}

// On a bad row it returns false, with the rows before it already appended.
bool readPlays(const std::string& path, std::vector<PlayResult>* plays, std::string* why) {
  std::ifstream in(path);
  if (!in) {
    *why = "cannot read \"" + path + "\"";
    return false;
  }
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    // Headers are skipped wherever they occur, so plays files that were simply concatenated can be
    // read as well.
    if (line.empty() || line == kPlaysHeader) continue;
    PlayResult r;
    if (!parseRow(line, &r)) {
      *why = path + ":" + std::to_string(n) + ": not a play row";
      return false;
    }
    plays->push_back(r);
  }
  return true;
}

std::vector<LevelStats> summarise(const std::vector<PlayResult>& plays) {
  // The map's key order sorts the statistics by level, then player. The groups hold pointers into
  // `plays`, which must not change meanwhile.
  std::map<std::pair<int, int>, std::vector<const PlayResult*>> groups;
  for (const PlayResult& r : plays) groups[{r.level, static_cast<int>(r.player)}].push_back(&r);
  std::vector<LevelStats> out;
  for (const auto& g : groups) {
    LevelStats s;
    s.level = g.first.first;
    s.player = static_cast<bot::Player>(g.first.second);
    std::vector<double> left, score, wonScores, used;
    int reached[3] = {};
    for (const PlayResult* r : g.second) {
      ++s.plays;
      // A failed play still counts in `plays`, and so in the divisor of the win rate and star
      // shares.
      if (!r->failure.empty()) ++s.failures;
      if (r->won) {
        ++s.wins;
        wonScores.push_back(r->score);
        used.push_back(r->movesUsed);
      }
      left.push_back(r->won ? r->movesLeft : 0);
      score.push_back(r->score);
      // Cumulative: a play with 2 stars counts for 1 star and for 2, but not for 3.
      for (int k = 0; k < 3; ++k) reached[k] += r->stars > k;
    }
    s.winRate = s.plays ? static_cast<double>(s.wins) / s.plays : 0;
    const double q[3] = {0.1, 0.5, 0.9};
    for (int k = 0; k < 3; ++k) {
      s.movesLeft[k] = percentile(left, q[k]);
      s.score[k] = percentile(score, q[k]);
      s.stars[k] = s.plays ? static_cast<double>(reached[k]) / s.plays : 0;
    }
    // The best 5 % of all plays: the 5th percentile of the moves used, where
    // a lost play counts as needing more moves than any win.
    const size_t best = std::max<size_t>(1, static_cast<size_t>(std::ceil(0.05 * s.plays)));
    // With 50 plays `best` is 3, so the third lowest move count among the wins is taken; with only
    // 2 wins the field keeps its -1.
    if (used.size() >= best) {
      std::sort(used.begin(), used.end());
      s.best5MovesUsed = used[best - 1];
    }
    if (!wonScores.empty()) {
      const double suggest[3] = {percentile(wonScores, 0.1), percentile(wonScores, 0.5), percentile(wonScores, 0.75)};
      int last = 0;
      for (int k = 0; k < 3; ++k) {
        // Round to hundreds and keep them rising.
        int v = static_cast<int>(std::lround(suggest[k] / 100.0)) * 100;
        // Wins at 1230, 1240 and 1310 points would round to 1200, 1200 and 1300; the second is
        // raised to 1300 and then the third to 1400.
        if (v <= last) v = last + 100;
        s.starScores[k] = last = v;
      }
    }
    out.push_back(s);
  }
  return out;
}

bool writeReport(const std::string& path, const std::vector<LevelStats>& stats, std::string* why) {
  std::ofstream out(path);
  out << "level,player,plays,wins,win_rate,failures,moves_left_p10,moves_left_p50,moves_left_p90,"
         "score_p10,score_p50,score_p90,stars1,stars2,stars3,best5_moves_used,star1_score,star2_score,star3_score\n";
  char buf[512];
  for (const LevelStats& s : stats) {
    // A negative best5MovesUsed becomes an empty field. The temporary string lives until the call
    // ends, so its c_str() stays valid for snprintf.
    std::snprintf(buf, sizeof buf, "%d,%s,%d,%d,%.3f,%d,%.1f,%.1f,%.1f,%.0f,%.0f,%.0f,%.3f,%.3f,%.3f,%s,%d,%d,%d\n",
                  s.level, bot::playerName(s.player), s.plays, s.wins, s.winRate, s.failures, s.movesLeft[0],
                  s.movesLeft[1], s.movesLeft[2], s.score[0], s.score[1], s.score[2], s.stars[0], s.stars[1],
                  s.stars[2], s.best5MovesUsed < 0 ? "" : std::to_string(static_cast<int>(s.best5MovesUsed)).c_str(),
                  s.starScores[0], s.starScores[1], s.starScores[2]);
    out << buf;
  }
  out.flush();
  if (!out) *why = "cannot write \"" + path + "\"";
  return static_cast<bool>(out);
}

}  // namespace sweep
