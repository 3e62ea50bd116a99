#pragma once
// Boards spelled out as text for the board tests.
//
// A board is a list of rows, the top row first; cells are separated by blanks:
//   "11"     a vegetable of type code 11 (kind 1, grade 1) as the level file places it
//   "."      a cell the random fill fills
//   "11/77"  a vegetable under an obstacle (here two-layer ice)
//   "/68"    an obstacle alone (stone); "/0", "/-1", "/-2" holes
//   "--"     (in dumps) a free cell
// The fixture writes the level table and the level map into a fresh content
// folder and opens the level the way the game does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/level_open.h"

class KernelGame;

struct LevelEntry {
  int type = 1;
  int conditionNumber = 1;
  std::string condition = "0:99";  // a target that is never met
  int moves = 20;
  std::string show = "10:10:10:10:10:10";
  std::string star = "1000:2000:3000";
  bool witch = false;
};

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes target.plist (level 1 from entry, levels 2..120 copies) and level1.tmx.
  void writeLevel(const std::vector<std::string>& rows, const LevelEntry& entry = {}, int level = 1);
  // Writes and opens; fails the test when the level is refused.
  KernelGame* open(const std::vector<std::string>& rows, const LevelEntry& entry = {});
  // The same without the play screen's start (no reshuffle of a dead board), so
  // the board stays exactly as written; touches still reach the swap.
  KernelGame* openAsWritten(const std::vector<std::string>& rows, const LevelEntry& entry = {});
  // The board in the text notation, top row first.
  std::vector<std::string> board() const;
  std::string cell(int row, int col) const;

  void advance(double seconds);
  // A drag from the cell's centre by `distance` points towards w, a, s or d.
  void drag(int row, int col, char dir, float distance = 20.f);
  // Sounds played since the last call (file names, in order).
  std::vector<std::string> takeSounds();

  std::string dir_;
  std::vector<std::string> sounds_;
  OpenedLevel level_;
};

// The text of a TMX map with one 78-point marker object per token.
std::string tmxFor(const std::vector<std::string>& rows);
std::string plistFor(const LevelEntry& entry, int levels = 120);
