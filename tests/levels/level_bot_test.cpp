/*
 * Checks the level bot's swap ranking on small hand-written boards, and the sweep's statistics on
 * made-up play results, so no level is actually played. Text rows become a BoardState that goes
 * through rankSwaps, and only the front of the ranked list is compared with the expected swap. The
 * sweep tests build PlayResult values and pass them to summarise, either directly or after a round
 * trip through two CSV files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/levels/level_bot.h"
#include "tools/levels/sweep.h"

namespace {

using sim::BoardState;
using sim::CellState;

// A board from text rows, top row first: a type code per cell ("." an empty
// cell, "#" a hole), "/I" after a code puts single ice over it.
BoardState board(const std::vector<std::string>& rows) {
  // Rows must be equally wide: the width is taken from the first one, and the cells end up in one
  // flat list where a short row would shift those after it.
  BoardState b;
  b.rows = static_cast<int>(rows.size());
  std::vector<std::vector<CellState>> grid;
  for (const std::string& row : rows) {
    std::vector<CellState> cells;
    size_t i = 0;
    while (i < row.size()) {
      size_t end = row.find(' ', i);
      if (end == std::string::npos) end = row.size();
      std::string t = row.substr(i, end - i);
      i = end + 1;
      // Repeated spaces give empty tokens, which add no cell, so rows may be padded.
      if (t.empty()) continue;
      CellState c;
      if (t == "#") {
        c.hasObstacle = true;
        c.obstacle = 0;
      } else if (t != ".") {
        // The size check demands a code before the "/I", so std::stoi is left with digits: "11/I"
        // becomes ice over type 11, grade 1.
        if (t.size() > 2 && t.substr(t.size() - 2) == "/I") {
          c.hasObstacle = true;
          c.obstacle = 76;
          t = t.substr(0, t.size() - 2);
        }
        c.hasPiece = true;
        c.type = std::stoi(t);
        c.grade = c.type % 10;
      }
      cells.push_back(c);
    }
    grid.push_back(cells);
  }
  b.cols = static_cast<int>(grid.front().size());
  // Stored bottom row first, so row 0 is the last text row. In the first ranking case {0, 1, 'w'}
  // lifts the 11 of "31 11 41 51" into the row above, which becomes 11 11 11 41.
  for (int r = b.rows - 1; r >= 0; --r)
    for (const CellState& c : grid[r]) b.cells.push_back(c);
  b.moves = 10;
  return b;
}

struct RankCase {
  const char* what;
  std::vector<std::string> rows;
  std::vector<std::pair<int, int>> collect;
  bool any;        // some swap is offered
  bot::Swap best;  // the best swap, when `any`
};

TEST(LevelBot, RanksTheSwapsTheGameWouldTake) {
  const std::vector<RankCase> cases = {
      {"a plain line of three by moving one piece up",
       {"21 31 41 51", "11 01 11 41", "31 11 41 51"},
       {},
       true,
       {0, 1, 'w'}},
      {"nothing lines up", {"01 11 21", "31 41 51", "01 11 21"}, {}, false, {}},
      {"ice holds its vegetable: the only line would need it moved",
       {"21 31 41", "01 11/I 01", "41 01 51"},
       {},
       false,
       {}},
      {"a catalyst fires with any neighbour", {"9 11 21", "31 41 51", "01 21 31"}, {}, true, {1, 0, 'w'}},
      {"the kind a target asks for wins over another line",
       {"21 01 21 11 31 11", "01 21 01 31 11 31"},
       {{1, 5}},
       true,
       {0, 4, 'w'}},
  };
  for (const RankCase& c : cases) {
    SCOPED_TRACE(c.what);
    BoardState b = board(c.rows);
    b.collect = c.collect;
    const std::vector<bot::RankedSwap> ranked = bot::rankSwaps(b);
    // Has to be an ASSERT: front() below is undefined on an empty list.
    ASSERT_EQ(!ranked.empty(), c.any);
    if (c.any) {
      EXPECT_EQ(ranked.front().swap, c.best) << ranked.front().swap.row << " " << ranked.front().swap.col;
    }
  }
}

// The level is fixed, so plays by the same player fall into one summary row. A win leaves the rest
// of 20 moves, a loss none.
bot::PlayResult play(int seed, bool won, int used, int score, int stars) {
  bot::PlayResult r;
  r.level = 7;
  r.seed = seed;
  r.won = won;
  r.movesUsed = used;
  r.movesLeft = won ? 20 - used : 0;
  r.score = score;
  r.stars = stars;
  return r;
}

TEST(Sweep, SummarisesALevel) {
  std::vector<bot::PlayResult> plays;
  // 20 plays: 10 won with 5..14 moves used and scores 1000..10000, 10 lost.
  for (int i = 0; i < 10; ++i) plays.push_back(play(i + 1, true, 5 + i, 1000 * (i + 1), i < 5 ? 1 : 3));
  for (int i = 0; i < 10; ++i) plays.push_back(play(i + 11, false, 20, 500, 0));
  // A failed play still counts: plays stays 20 and the win rate 10/20.
  plays.back().failure = "stuck";
  const std::vector<sweep::LevelStats> stats = sweep::summarise(plays);
  ASSERT_EQ(stats.size(), 1u);
  const sweep::LevelStats& s = stats.front();
  EXPECT_EQ(s.plays, 20);
  EXPECT_EQ(s.wins, 10);
  EXPECT_EQ(s.failures, 1);
  EXPECT_DOUBLE_EQ(s.winRate, 0.5);
  EXPECT_DOUBLE_EQ(s.best5MovesUsed, 5);  // the best 5 % of 20 plays is the single best one
  // Star shares are cumulative over all plays: 10 of 20 have at least one star, 5 of 20 have
  // three.
  EXPECT_DOUBLE_EQ(s.stars[0], 0.5);
  EXPECT_DOUBLE_EQ(s.stars[2], 0.25);
  EXPECT_LT(s.starScores[0], s.starScores[1]);
  EXPECT_LT(s.starScores[1], s.starScores[2]);
  EXPECT_GT(s.starScores[2], 5500);  // three stars need a better than median win
}

TEST(Sweep, NoBestMovesWhenTooFewWon) {
  std::vector<bot::PlayResult> plays;
  for (int i = 0; i < 40; ++i) plays.push_back(play(i + 1, i == 0, 9, 100, 0));
  EXPECT_EQ(sweep::summarise(plays).front().best5MovesUsed, -1);  // 1 win of 40 is under 5 %
}

TEST(Sweep, PlaysFilesOfSeveralJobsMergeIntoOneReport) {
  const std::string a = ::testing::TempDir() + "/plays-a.csv", b = ::testing::TempDir() + "/plays-b.csv";
  std::vector<bot::PlayResult> first = {play(1, true, 8, 4000, 2)}, second = {play(2, false, 20, 300, 0)};
  // The comma would split the CSV field; it comes back as a space, hence the double space expected
  // below.
  second.front().failure = "settle: did not rest, after 60 s";
  second.front().player = bot::Player::Strong;
  std::string why;
  ASSERT_TRUE(sweep::writePlays(a, first, &why)) << why;
  ASSERT_TRUE(sweep::writePlays(b, second, &why)) << why;
  std::vector<bot::PlayResult> merged;
  ASSERT_TRUE(sweep::readPlays(a, &merged, &why)) << why;
  // readPlays appends to the vector, so the order of the two calls decides the indices checked
  // below.
  ASSERT_TRUE(sweep::readPlays(b, &merged, &why)) << why;
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].score, 4000);
  EXPECT_EQ(merged[1].player, bot::Player::Strong);
  EXPECT_EQ(merged[1].failure, "settle: did not rest  after 60 s");
  EXPECT_EQ(sweep::summarise(merged).size(), 2u);  // one row per level and player
  std::remove(a.c_str());
  std::remove(b.c_str());
}

}  // namespace
