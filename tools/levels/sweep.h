// The level sweep: plays levels many times with different seeds and
// summarises how they fare, per level and player.
//
// The work is a list of independent jobs (a level, a player and a range of
// seeds). `runJobs` plays them on this machine's cores (forked workers, one
// live game each, since the engine is one per process); each job's plays go
// to a plays file (CSV, one row a play), and any number of plays files merge
// into one report, so jobs can run anywhere (docs/level-sweep.md shows GNU
// parallel over ssh).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/levels/level_bot.h"

namespace sweep {

struct Job {
  int level = 1;
  bot::Player player = bot::Player::Greedy;
  uint64_t firstSeed = 1, lastSeed = 1;
};

// Plays every job with `workers` processes. Failed plays (settle time-out,
// stuck board, error, crash) are kept with their failure text; their
// scripts go to `failDir` and a command that replays each goes to `log`.
std::vector<bot::PlayResult> runJobs(const std::vector<Job>& jobs, int workers, const bot::BotSetup& setup,
                                     const std::string& failDir, std::ostream& log);

bool writePlays(const std::string& path, const std::vector<bot::PlayResult>& plays, std::string* why);
// Appends the plays of a plays file to `plays`.
bool readPlays(const std::string& path, std::vector<bot::PlayResult>* plays, std::string* why);

// How one player fared on one level.
struct LevelStats {
  int level = 0;
  bot::Player player = bot::Player::Greedy;
  int plays = 0, wins = 0, failures = 0;
  double winRate = 0;
  double movesLeft[3] = {};    // 10th, 50th and 90th percentile of the moves left (0 for a lost play)
  double score[3] = {};        // the same percentiles of the final score
  double stars[3] = {};        // share of plays that reached at least 1, 2 and 3 stars
  double best5MovesUsed = -1;  // moves the best 5 % of plays needed to win; -1 when fewer won
  int starScores[3] = {};      // star scores the sweep suggests (wins: 10th, 50th, 75th percentile)
};

std::vector<LevelStats> summarise(const std::vector<bot::PlayResult>& plays);

bool writeReport(const std::string& path, const std::vector<LevelStats>& stats, std::string* why);
// The win rate per level of every player in the stats, as a PNG.
bool writePlot(const std::string& path, const std::vector<LevelStats>& stats, std::string* why);

}  // namespace sweep
