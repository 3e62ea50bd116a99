// levels check [--content DIR]...
//   Checks "target.plist" and every "level%d.tmx" of the content tree (by
//   default the one beside the program: <program dir>/../content) and prints
//   every fault with its file and level. Exit status 0 when there is none,
//   1 when there are faults, 2 on a bad command line.
//
// levels sweep [--levels LIST] [--plays N | --seeds A-B] [--player LIST] [--jobs N]
//              [--out DIR] [--plays-only] [--require-wins] [--strong-candidates K]
//              [--content DIR]...
//   Plays every level of LIST (e.g. "1-120" or "3,7,9-12") with every
//   player of LIST ("greedy", "strong,greedy,random"), once per seed, on N
//   cores, and writes DIR/plays.csv, DIR/report.csv and DIR/winrate.png
//   (only the plays with --plays-only: one job of a larger sweep). Exit
//   status 1 when a play could not be finished (each is printed with the
//   command that replays it), or with --require-wins when a level was never
//   won by the first player of LIST.
//
// levels report --out DIR PLAYS.csv...
//   Merges the plays files of several jobs into DIR/report.csv and
//   DIR/winrate.png.
//
// levels jobs [--levels LIST] [--plays N] [--player LIST] [--chunk N]
//   Prints the sweep as independent jobs, one line each ("--levels 7
//   --player greedy --seeds 1-50"), for a batch engine to run.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/res/file_utils.h"
#include "tools/levels/level_check.h"
#include "tools/levels/sweep.h"

namespace {

const char* kUsage =
    "usage: levels check [--content DIR]...\n"
    "       levels sweep [--levels LIST] [--plays N | --seeds A-B] [--player LIST] [--jobs N] [--out DIR]\n"
    "                    [--plays-only] [--require-wins] [--strong-candidates K] [--content DIR]...\n"
    "       levels report --out DIR PLAYS.csv...\n"
    "       levels jobs [--levels LIST] [--plays N] [--player LIST] [--chunk N]\n";

int usage(const std::string& why) {
  std::fprintf(stderr, "levels: %s\n%s", why.c_str(), kUsage);
  return 2;
}

// "1-120", "3,7,9-12": the numbers, in order.
bool parseList(const std::string& text, int lo, int hi, std::vector<int>* out) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    int a = 0, b = 0;
    char dash = 0;
    const int n = std::sscanf(part.c_str(), "%d%c%d", &a, &dash, &b);
    if (n == 1)
      b = a;
    else if (n != 3 || dash != '-')
      return false;
    if (a < lo || b > hi || a > b) return false;
    for (int i = a; i <= b; ++i) out->push_back(i);
    start = end + 1;
  }
  return !out->empty();
}

bool parsePlayers(const std::string& text, std::vector<bot::Player>* out) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    bot::Player p;
    if (!bot::parsePlayer(text.substr(start, end - start), &p)) return false;
    out->push_back(p);
    start = end + 1;
  }
  return true;
}

void setContent(const std::vector<std::string>& extra) {
  auto& files = engine::FileUtils::instance();
  files.setContentRoots({engine::FileUtils::defaultContentRoot()});
  for (const std::string& dir : extra) files.addContentRootFront(dir);
  files.setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
}

int check(const std::vector<std::string>& args) {
  std::vector<std::string> content;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--content" && i + 1 < args.size())
      content.push_back(args[++i]);
    else
      return usage("unknown argument " + args[i]);
  }
  setContent(content);
  std::vector<LevelFault> faults = checkAllLevels();
  for (const auto& f : faults) std::printf("%s\n", f.text().c_str());
  if (!faults.empty()) {
    std::fprintf(stderr, "levels: %zu fault(s)\n", faults.size());
    return 1;
  }
  std::printf("levels: all %d levels pass\n", 120);
  return 0;
}

struct SweepArgs {
  std::vector<int> levels;
  std::vector<bot::Player> players;
  int firstSeed = 1, lastSeed = 200;
  int jobs = 1;
  int chunk = 50;
  std::string out = "sweep";
  bool playsOnly = false;
  bool requireWins = false;
  int strongCandidates = 4;
  std::vector<std::string> content;
  std::vector<std::string> files;  // plays files (report)
};

bool parseSweepArgs(const std::vector<std::string>& args, SweepArgs* a, std::string* why) {
  std::string levels = "1-120", players = "greedy";
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& k = args[i];
    auto value = [&](std::string* v) {
      if (i + 1 >= args.size()) return false;
      *v = args[++i];
      return true;
    };
    std::string v;
    int n = 0;
    if (k == "--plays-only") {
      a->playsOnly = true;
    } else if (k == "--require-wins") {
      a->requireWins = true;
    } else if (k.rfind("--", 0) != 0) {
      a->files.push_back(k);
    } else if (!value(&v)) {
      *why = k + " needs a value";
      return false;
    } else if (k == "--levels") {
      levels = v;
    } else if (k == "--player") {
      players = v;
    } else if (k == "--out") {
      a->out = v;
    } else if (k == "--content") {
      a->content.push_back(v);
    } else if (k == "--seeds") {
      if (std::sscanf(v.c_str(), "%d-%d", &a->firstSeed, &a->lastSeed) != 2 || a->firstSeed < 0 ||
          a->lastSeed < a->firstSeed) {
        *why = "--seeds needs A-B";
        return false;
      }
    } else if (k == "--plays" || k == "--jobs" || k == "--chunk" || k == "--strong-candidates") {
      if (std::sscanf(v.c_str(), "%d", &n) != 1 || n < 1) {
        *why = k + " needs a whole number of at least 1";
        return false;
      }
      if (k == "--plays") a->firstSeed = 1, a->lastSeed = n;
      if (k == "--jobs") a->jobs = n;
      if (k == "--chunk") a->chunk = n;
      if (k == "--strong-candidates") a->strongCandidates = n;
    } else {
      *why = "unknown argument " + k;
      return false;
    }
  }
  if (!parseList(levels, 1, 120, &a->levels)) {
    *why = "--levels needs a list of levels from 1 to 120, such as 1-120 or 3,7,9-12";
    return false;
  }
  if (!parsePlayers(players, &a->players)) {
    *why = "--player needs random, greedy or strong (or a list of them)";
    return false;
  }
  return true;
}

bool writeSummary(const std::string& out, const std::vector<bot::PlayResult>& plays) {
  std::string why;
  const std::vector<sweep::LevelStats> stats = sweep::summarise(plays);
  if (!sweep::writeReport(out + "/report.csv", stats, &why) || !sweep::writePlot(out + "/winrate.png", stats, &why)) {
    std::fprintf(stderr, "levels: %s\n", why.c_str());
    return false;
  }
  return true;
}

int runSweep(const std::vector<std::string>& args) {
  SweepArgs a;
  std::string why;
  if (!parseSweepArgs(args, &a, &why)) return usage(why);
  if (!a.files.empty()) return usage("unknown argument " + a.files.front());
  setContent(a.content);
  mkdir(a.out.c_str(), 0755);

  bot::BotSetup setup;
  setup.content = a.content;
  setup.startSave = a.out + "/bot-start.save";
  setup.workDir = a.out;
  setup.strongCandidates = a.strongCandidates;
  if (!bot::writeStartSave(setup.startSave, &why)) {
    std::fprintf(stderr, "levels: %s\n", why.c_str());
    return 1;
  }
  std::vector<sweep::Job> jobs;
  for (bot::Player p : a.players)
    for (int level : a.levels)
      jobs.push_back({level, p, static_cast<uint64_t>(a.firstSeed), static_cast<uint64_t>(a.lastSeed)});

  const auto t0 = std::chrono::steady_clock::now();
  std::vector<bot::PlayResult> plays = sweep::runJobs(jobs, a.jobs, setup, a.out + "/failures", std::cerr);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  int failures = 0;
  for (const auto& r : plays) failures += !r.failure.empty();
  if (!sweep::writePlays(a.out + "/plays.csv", plays, &why)) {
    std::fprintf(stderr, "levels: %s\n", why.c_str());
    return 1;
  }
  if (!a.playsOnly && !writeSummary(a.out, plays)) return 1;
  std::fprintf(stderr, "levels: %zu plays in %.1f s on %d cores: %.2f plays per second per core; %d failed\n",
               plays.size(), seconds, a.jobs, plays.size() / seconds / a.jobs, failures);
  int unwon = 0;
  if (a.requireWins) {
    // Every level must be won at least once by the first player named.
    for (const sweep::LevelStats& s : sweep::summarise(plays))
      if (s.player == a.players.front() && s.wins == 0) {
        std::fprintf(stderr, "levels: level %d was never won by the %s player\n", s.level, bot::playerName(s.player));
        ++unwon;
      }
  }
  return failures || unwon ? 1 : 0;
}

int report(const std::vector<std::string>& args) {
  SweepArgs a;
  std::string why;
  if (!parseSweepArgs(args, &a, &why)) return usage(why);
  if (a.files.empty()) return usage("report needs at least one plays file");
  std::vector<bot::PlayResult> plays;
  for (const std::string& f : a.files)
    if (!sweep::readPlays(f, &plays, &why)) {
      std::fprintf(stderr, "levels: %s\n", why.c_str());
      return 1;
    }
  mkdir(a.out.c_str(), 0755);
  if (!sweep::writePlays(a.out + "/plays.csv", plays, &why)) {
    std::fprintf(stderr, "levels: %s\n", why.c_str());
    return 1;
  }
  if (!writeSummary(a.out, plays)) return 1;
  int failures = 0;
  for (const auto& r : plays) failures += !r.failure.empty();
  std::fprintf(stderr, "levels: %zu plays merged; %d failed\n", plays.size(), failures);
  return failures ? 1 : 0;
}

int printJobs(const std::vector<std::string>& args) {
  SweepArgs a;
  std::string why;
  if (!parseSweepArgs(args, &a, &why)) return usage(why);
  for (bot::Player p : a.players)
    for (int level : a.levels)
      for (int s = a.firstSeed; s <= a.lastSeed; s += a.chunk)
        std::printf("--levels %d --player %s --seeds %d-%d\n", level, bot::playerName(p), s,
                    std::min(a.lastSeed, s + a.chunk - 1));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage("a command is needed");
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "check") return check(args);
  if (command == "sweep") return runSweep(args);
  if (command == "report") return report(args);
  if (command == "jobs") return printJobs(args);
  return usage("unknown command " + command);
}
