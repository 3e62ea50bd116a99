// The level bot: plays one level in-process through the same live game the
// headless driver runs (full rules, virtual clock, no window), with one of
// three players of rising strength:
//
//   random  any swap the game accepts (one that makes a line, or a catalyst swap)
//   greedy  one swap ahead: longer lines, special shapes, the kinds and the
//           shape the targets ask for, higher grades when sixth grades are wanted
//   strong  plays the greedy player's best few swaps out on a copy of the
//           running game (a forked process) and keeps the one whose settled
//           board comes closest to the targets
//
// Every swap goes through the driver's own `swap` and `settle` commands, so a
// play is its script: `allotment-sim --level L --seed S --clock ... --save
// COPY --script FILE` replays it exactly. Players use no props or boosters.
//
//   BotSetup setup;
//   setup.startSave = "bot-start.save";    // writeStartSave() made it
//   PlayResult r = playLevel(7, 42, Player::Greedy, setup);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/sim/trace.h"

namespace bot {

enum class Player { Random, Greedy, Strong };

const char* playerName(Player p);
bool parsePlayer(const std::string& text, Player* out);

// A swap as the driver's script writes it: the cell and the direction of
// its neighbour ('d' right, 'w' up).
struct Swap {
  int row = 0, col = 0;
  char dir = 'd';
  bool operator==(const Swap& o) const { return row == o.row && col == o.col && dir == o.dir; }
};

struct RankedSwap {
  Swap swap;
  double score = 0;
};

// Every swap that makes a line (or fires a catalyst), best first by the
// greedy player's judgement of `board` and its targets.
std::vector<RankedSwap> rankSwaps(const sim::BoardState& board);

// How close a board stands to its targets (higher is better): what the
// strong player compares the outcomes of its candidate swaps by.
double judgeBoard(const sim::BoardState& before, const sim::BoardState& after);

bool targetsMet(const sim::BoardState& board);

struct BotSetup {
  std::vector<std::string> content;  // content roots searched before the shipped content
  std::string startSave;             // settings store each play starts from (copied first)
  std::string workDir = "/tmp";      // where a play's copy of the store lives
  std::string clock = "2026-06-01 12:00:00";
  int strongCandidates = 4;  // swaps the strong player plays out
};

struct PlayResult {
  int level = 0;
  uint64_t seed = 0;
  Player player = Player::Greedy;
  bool won = false;
  int movesUsed = 0;
  int movesLeft = 0;
  int score = 0;  // the final score, after any bonus for moves left
  int stars = 0;
  std::string failure;              // empty: the play finished
  std::vector<std::string> script;  // the driver script of the play
};

// The settings store every play starts from: the guides of the first
// levels count as given (they wait for taps on their bubbles, which no
// player gives), everything else is a fresh player's.
bool writeStartSave(const std::string& path, std::string* why);

PlayResult playLevel(int level, uint64_t seed, Player player, const BotSetup& setup);

// The command that replays a play with the headless driver.
std::string reproduceCommand(const PlayResult& r, const BotSetup& setup, const std::string& scriptFile);

}  // namespace bot
