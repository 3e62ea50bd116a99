#include "tools/levels/level_bot.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/store/settings_store.h"
#include "game/sim/live_game.h"
#include "game/sim/options.h"
#include "game/sim/runner.h"

namespace bot {
namespace {

constexpr int kCatalyst = 9;
constexpr int kChain = 86;
// A play that has not ended after this many swaps (refused ones included)
// is stuck: no level offers that many moves.
constexpr int kMaxSwaps = 400;
// Swaps refused in a row before the board counts as stuck.
constexpr int kMaxRefusedInARow = 40;

using sim::BoardState;
using sim::CellState;

const CellState* cellAt(const BoardState& b, int r, int c) {
  if (r < 0 || c < 0 || r >= b.rows || c >= b.cols) return nullptr;
  return &b.cells[r * b.cols + c];
}

bool movable(const CellState* c) { return c && c->hasPiece && !c->hasObstacle; }
bool matchable(const CellState* c) { return c && c->hasPiece && (!c->hasObstacle || c->obstacle == kChain); }
int kindOf(const CellState* c) { return c->type / 10; }

// What the targets ask for now, as the greedy player reads them.
struct Wants {
  bool kinds[6] = {};
  bool sixth = false;
  int shape = -1, shapeKind = -1;  // the shape asked for now, -1 when none
};

Wants wantsOf(const BoardState& b) {
  Wants w;
  if (b.collectLevel) {
    for (const auto& slot : b.collect) {
      const int code = slot.first;
      if (slot.second < 1) continue;
      if (code >= 0 && code <= 5) {
        w.kinds[code] = true;
      } else if (code < 60) {
        w.kinds[(code / 10) % 6] = true;
        w.sixth = w.sixth || code % 10 == 6;
      } else if (code == 60) {
        w.sixth = true;
      }
    }
  } else if (b.shapesDone < static_cast<int>(b.shapes.size())) {
    const int t = b.shapes[b.shapesDone];
    w.shape = t / 10;
    w.shapeKind = t % 10;
  }
  return w;
}

// The board with two cells exchanged, without copying it.
struct Swapped {
  const BoardState& b;
  int r1, c1, r2, c2;
  const CellState* at(int r, int c) const {
    if (r == r1 && c == c1) return cellAt(b, r2, c2);
    if (r == r2 && c == c2) return cellAt(b, r1, c1);
    return cellAt(b, r, c);
  }
};

// The match through (r, c) after the swap, judged as the greedy player does.
double judgeLine(const Swapped& g, int r, int c, const Wants& w) {
  const CellState* cell = g.at(r, c);
  if (!matchable(cell)) return 0;
  const int k = kindOf(cell);
  auto same = [&](int rr, int cc) {
    const CellState* x = g.at(rr, cc);
    return matchable(x) && kindOf(x) == k;
  };
  int left = 0, right = 0, up = 0, down = 0;
  while (same(r, c - left - 1)) ++left;
  while (same(r, c + right + 1)) ++right;
  while (same(r - down - 1, c)) ++down;
  while (same(r + up + 1, c)) ++up;
  const int h = left + right + 1, v = up + down + 1;
  if (h < 3 && v < 3) return 0;
  int grades = 0;
  if (h >= 3)
    for (int cc = c - left; cc <= c + right; ++cc) grades += g.at(r, cc)->grade;
  if (v >= 3)
    for (int rr = r - down; rr <= r + up; ++rr) grades += g.at(rr, c)->grade;
  const int length = (h >= 3 ? h : 0) + (v >= 3 ? v : 0);
  double s = length * 2 + ((std::max(h, v) >= 4 || (h >= 3 && v >= 3)) ? 6 : 0);
  if (k >= 0 && k < 6 && w.kinds[k]) s += 8;
  if (w.sixth) s += grades;
  if (w.shape > 0) {
    int shape = 0;
    if (h >= 3 && v >= 3) {
      const bool ends = (left == 0 || right == 0) && (up == 0 || down == 0);
      shape = ends ? 5 : 3;
    } else {
      const int n = std::max(h, v);
      shape = n >= 5 ? 4 : n == 4 ? 2 : 1;
    }
    if (shape == w.shape && (w.shapeKind == 7 || w.shapeKind == k)) s += 30;
  }
  return s;
}

double sumWantedGrades(const BoardState& b, const Wants& w) {
  double sum = 0;
  for (const CellState& c : b.cells)
    if (c.hasPiece && c.type % 10 <= 6) {
      const int k = c.type / 10;
      if (k >= 0 && k < 6 && (w.kinds[k] || w.sixth)) sum += c.grade * c.grade;
    }
  return sum;
}

}  // namespace

const char* playerName(Player p) {
  switch (p) {
    case Player::Random: return "random";
    case Player::Greedy: return "greedy";
    case Player::Strong: return "strong";
  }
  return "?";
}

bool parsePlayer(const std::string& text, Player* out) {
  for (Player p : {Player::Random, Player::Greedy, Player::Strong})
    if (text == playerName(p)) {
      *out = p;
      return true;
    }
  return false;
}

std::vector<RankedSwap> rankSwaps(const BoardState& b) {
  const Wants w = wantsOf(b);
  std::vector<RankedSwap> out;
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c)
      for (char d : {'d', 'w'}) {
        const int r2 = r + (d == 'w'), c2 = c + (d == 'd');
        const CellState *a = cellAt(b, r, c), *o = cellAt(b, r2, c2);
        if (!movable(a) || !movable(o)) continue;
        double score = 0;
        if (a->type == kCatalyst || o->type == kCatalyst) {
          score = 6;
        } else {
          const Swapped g{b, r, c, r2, c2};
          score = judgeLine(g, r, c, w) + judgeLine(g, r2, c2, w);
          if (score == 0) continue;
        }
        score += (b.rows - r) * 0.01;  // lower on the board: more cascades
        out.push_back({{r, c, d}, score});
      }
  std::stable_sort(out.begin(), out.end(), [](const RankedSwap& x, const RankedSwap& y) { return x.score > y.score; });
  return out;
}

bool targetsMet(const BoardState& b) {
  if (!b.collectLevel) return b.shapesDone >= static_cast<int>(b.shapes.size());
  for (const auto& slot : b.collect)
    if (slot.second >= 1) return false;
  return true;
}

double judgeBoard(const BoardState& before, const BoardState& after) {
  if (targetsMet(after)) return 1e6 + after.moves * 1000.0 + after.score / 1000.0;
  if (!after.running) return -1e5;
  double progress = 0;
  if (after.collectLevel) {
    for (size_t i = 0; i < after.collect.size() && i < before.collect.size(); ++i) {
      const int was = std::max(0, before.collect[i].second), now = std::max(0, after.collect[i].second);
      if (was > 0) progress += 1000.0 * (was - now) / was + (now == 0 ? 300 : 0);
    }
  } else {
    progress += 1000.0 * (after.shapesDone - before.shapesDone);
  }
  const Wants w = wantsOf(after);
  double potential = 0;
  const std::vector<RankedSwap> next = rankSwaps(after);
  if (!next.empty()) potential = next.front().score;
  if (w.sixth) potential += sumWantedGrades(after, w) / 50.0;
  return progress + potential * 3 + (after.score - before.score) / 2000.0;
}

bool writeStartSave(const std::string& path, std::string* why) {
  std::remove(path.c_str());
  auto& store = engine::SettingsStore::instance();
  if (!store.open(path)) {
    *why = "cannot write the settings store \"" + path + "\"";
    return false;
  }
  for (int level : {1, 4, 6, 7, 9, 11, 12, 13, 15, 17, 18, 21, 22, 23})
    store.setBool("showTip" + std::to_string(level), true);
  for (int level : {21, 22, 23}) store.setBool("tip212223_" + std::to_string(level), false);
  store.setBool("isonequxiao", false);
  const bool ok = store.flush();
  store.close();
  if (!ok) *why = "cannot write the settings store \"" + path + "\"";
  return ok;
}

namespace {

bool copyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!in || !out) return false;
  out << in.rdbuf();
  return static_cast<bool>(out);
}

void removeStore(const std::string& path) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

// A stream that throws everything away: the bot reads the game, not its trace.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// One play in progress: the live game, the driver's runner and the script
// the play writes.
struct Play {
  NullBuffer nothing;
  std::ostream traceOut{&nothing};
  std::ostringstream errors;
  sim::TraceWriter trace{traceOut};
  sim::LiveGame game{trace};
  std::unique_ptr<sim::Runner> runner;
  std::vector<std::string>* script = nullptr;

  bool run(const std::string& line) {
    script->push_back(line);
    return runner->runLine(line, static_cast<int>(script->size()));
  }
  std::string error() const {
    std::string e = errors.str();
    while (!e.empty() && e.back() == '\n') e.pop_back();
    return e.empty() ? "the driver stopped" : e;
  }
};

// The strong player's look ahead: plays `swap` on a copy of the running game
// (a forked process), lets the board settle on coarse frames (a judgement
// needs no exact timing) and returns how good the settled board is.
double tryInCopy(Play& play, const Swap& swap, const BoardState& before, bool* ok) {
  int fds[2];
  *ok = false;
  if (pipe(fds) != 0) return 0;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return 0;
  }
  if (pid == 0) {
    close(fds[0]);
    std::vector<std::string> scratch;
    play.script = &scratch;
    double value = -1e9;
    char line[32];
    std::snprintf(line, sizeof line, "swap %d %d %c", swap.row, swap.col, swap.dir);
    if (play.run(line)) {
      // Coarse frames of 0.1 s: up to a minute of game time.
      for (int i = 0; i < 600 && !play.game.settled(); ++i) play.game.advanceUs(100000);
      value = judgeBoard(before, play.game.board());
    }
    ssize_t n = write(fds[1], &value, sizeof value);
    (void)n;
    _exit(0);  // the copy leaves no trace: no destructors, no flushed files
  }
  close(fds[1]);
  double value = 0;
  const bool got = read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  *ok = got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return value;
}

// Lets the game run until its score has stood still for three seconds
// (at least four seconds, at most a minute). False when the driver stopped.
bool waitQuiet(Play& play) {
  int last = -1, still = 0;
  for (int i = 0; i < 120 && (i < 8 || still < 6); ++i) {
    if (!play.run("wait 0.5") || !play.run("dump")) return false;
    const int score = play.game.board().score;
    still = score == last ? still + 1 : 0;
    last = score;
  }
  return !play.runner->stopped();
}

Swap chooseStrong(Play& play, const BoardState& b, const std::vector<RankedSwap>& ranked, int candidates) {
  Swap best = ranked.front().swap;
  double bestValue = -1e18;
  const int n = std::min<int>(candidates, static_cast<int>(ranked.size()));
  for (int i = 0; i < n; ++i) {
    bool ok = false;
    const double v = tryInCopy(play, ranked[i].swap, b, &ok);
    if (ok && v > bestValue) {
      bestValue = v;
      best = ranked[i].swap;
    }
  }
  return best;
}

}  // namespace

PlayResult playLevel(int level, uint64_t seed, Player player, const BotSetup& setup) {
  PlayResult r;
  r.level = level;
  r.seed = seed;
  r.player = player;

  sim::LocalTime clock;
  std::string why;
  if (!sim::parseLocalTime(setup.clock, &clock, &why)) {
    r.failure = "bad clock: " + why;
    return r;
  }
  const std::string save = setup.workDir + "/bot-" + std::to_string(getpid()) + ".save";
  if (!setup.startSave.empty() && !copyFile(setup.startSave, save)) {
    r.failure = "cannot copy the start store \"" + setup.startSave + "\" to \"" + save + "\"";
    return r;
  }

  {
    Play play;
    play.script = &r.script;
    sim::LiveSetup live;
    live.content = setup.content;
    live.save = setup.startSave.empty() ? std::string() : save;
    live.seed = seed;
    live.clock = clock.toSeconds();
    live.level = level;
    int status = 0;
    if (!play.game.open(live, &why, &status)) {
      r.failure = "the level did not open: " + why;
      removeStore(save);
      return r;
    }
    play.runner = std::make_unique<sim::Runner>(play.game, play.trace, play.errors);
    std::mt19937_64 pick(seed * 7919 + level);

    const BoardState first = (play.run("settle 60"), play.game.board());
    const int startMoves = first.moves;
    std::vector<Swap> refused;
    int refusedInARow = 0, swaps = 0;
    while (!play.runner->stopped()) {
      const BoardState b = play.game.board();
      if (targetsMet(b)) {
        r.won = true;
        r.movesLeft = b.moves;
        r.movesUsed = startMoves - b.moves;
        break;
      }
      if (!b.running || b.moves <= 0) break;
      if (++swaps > kMaxSwaps || refusedInARow > kMaxRefusedInARow) {
        r.failure = "stuck: the board took no swap " + std::to_string(refusedInARow) + " times in a row" +
                    (refusedInARow > kMaxRefusedInARow ? "" : " (too many swaps)");
        break;
      }
      std::vector<RankedSwap> ranked = rankSwaps(b);
      ranked.erase(std::remove_if(ranked.begin(), ranked.end(),
                                  [&](const RankedSwap& s) {
                                    return std::find(refused.begin(), refused.end(), s.swap) != refused.end();
                                  }),
                   ranked.end());
      if (ranked.empty() && !refused.empty()) {
        // Every swap was given back: try them again once time has passed
        // (a guide's gate lifts, a touch-blocking overlay goes).
        refused.clear();
        continue;
      }
      if (ranked.empty()) {
        r.failure = "stuck: no swap makes a line and the board was not reshuffled";
        break;
      }
      Swap s = ranked.front().swap;
      if (player == Player::Random)
        s = ranked[std::uniform_int_distribution<size_t>(0, ranked.size() - 1)(pick)].swap;
      else if (player == Player::Strong)
        s = chooseStrong(play, b, ranked, setup.strongCandidates);
      char line[32];
      std::snprintf(line, sizeof line, "swap %d %d %c", s.row, s.col, s.dir);
      if (!play.run(line)) break;
      // After the last move the level waits for the player's answer to the
      // out-of-moves offer, or plays out its win: the board never takes a
      // swap again, so the play waits for the score to stand still instead.
      if (b.moves == 1 ? !waitQuiet(play) : !play.run("settle 60")) break;
      const BoardState after = play.game.board();
      if (after.moves == b.moves && after.score == b.score && after.running) {
        // The game gave the swap back (the board holds a rule the player
        // does not model): never offer it again on this board.
        refused.push_back(s);
        ++refusedInARow;
        if (!play.run("wait 0.25")) break;
      } else {
        refused.clear();
        refusedInARow = 0;
      }
    }
    if (play.runner->stopped() && r.failure.empty()) r.failure = play.error();
    // Moves left turn into a bonus once the level is won: let it play out.
    if (r.won && r.failure.empty() && !waitQuiet(play)) r.failure = play.error();
    const BoardState end = play.game.board();
    if (!r.won) {
      r.movesLeft = end.moves;
      r.movesUsed = startMoves - end.moves;
    }
    r.score = end.score;
    r.stars = end.stars;
  }
  removeStore(save);
  return r;
}

std::string reproduceCommand(const PlayResult& r, const BotSetup& setup, const std::string& scriptFile) {
  std::string cmd;
  if (!setup.startSave.empty()) cmd += "cp " + setup.startSave + " /tmp/replay.save && ";
  cmd += "allotment-sim";
  for (const std::string& c : setup.content) cmd += " --content " + c;
  if (!setup.startSave.empty()) cmd += " --save /tmp/replay.save";
  cmd += " --seed " + std::to_string(r.seed) + " --clock \"" + setup.clock + "\" --level " + std::to_string(r.level) +
         " --script " + scriptFile + " --trace -";
  return cmd;
}

}  // namespace bot
