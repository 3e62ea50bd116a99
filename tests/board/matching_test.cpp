// Lines through a cell and their classification, on boards spelled out as text.
#include <algorithm>
#include <random>

#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"
#include "tests/board/board_fixture.h"

namespace {

struct MatchCase {
  const char* name;
  std::vector<std::string> rows;  // top row first
  int row, col;                   // the centre asked about
  bool found;
  int code;
  size_t members;
};

// Kinds: 1x = the line's kind, the rest are filler kinds that never line up.
const MatchCase kCases[] = {
    {"three_in_a_row", {"31 41 51 31 41", "41 51 31 41 51", "11 11 11 51 31"}, 0, 1, true, 1, 2},
    {"four_horizontal", {"31 41 51 31 41", "41 51 31 41 51", "11 11 11 11 31"}, 0, 1, true, 12, 3},
    {"four_vertical", {"11 41 51", "11 51 31", "11 31 41", "11 41 51"}, 0, 0, true, 22, 3},
    {"six_in_a_row_is_a_five", {"31 41 51 31 41 51", "41 51 31 41 51 31", "11 11 11 11 11 11"}, 0, 0, true, 4, 5},
    {"l_at_the_corner", {"11 41 51", "11 51 31", "11 11 11"}, 0, 0, true, 5, 4},
    {"t_middle_of_one_end_of_other", {"31 11 51", "41 11 31", "11 11 11"}, 0, 1, true, 3, 4},
    {"plus_crossing_at_both_middles", {"31 11 51", "11 11 11", "41 11 31"}, 1, 1, true, 5, 4},
    {"line_whose_end_carries_a_crossing_line_waits_for_it",
     {"31 41 11 51", "41 51 11 31", "11 11 11 41"},
     0,
     0,
     false,
     0,
     0},
    {"the_crossing_piece_takes_the_whole_shape", {"31 41 11 51", "41 51 11 31", "11 11 11 41"}, 0, 2, true, 5, 4},
    {"a_chained_vegetable_still_matches", {"31 41 51 31", "11 11/86 11 41"}, 0, 0, true, 1, 2},
    {"an_iced_vegetable_blocks_the_line", {"31 41 51 31", "11 11/77 11 41"}, 0, 0, false, 0, 0},
    {"grades_play_no_part", {"31 41 51 31", "13 15 12 41"}, 0, 0, true, 1, 2},
    {"a_catalyst_lines_up_with_kind_0", {"31 41 51 31", "01 9 02 41"}, 0, 0, true, 1, 2},
};

class MatchClassification : public BoardTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchClassification, FindsTheMatchAndItsCode) {
  const MatchCase& c = GetParam();
  KernelGame* field = openAsWritten(c.rows);
  ASSERT_NE(field, nullptr);
  KernelGame::PepperList list;
  int code = 0;
  EXPECT_EQ(field->findMatch(c.row, c.col, list, code), c.found);
  if (!c.found) return;
  EXPECT_EQ(code, c.code);
  EXPECT_EQ(list.size(), c.members);
  PepperBox* centre = KernelGame::getPepperItem(c.row, c.col);
  EXPECT_EQ(std::count(list.begin(), list.end(), centre), 0) << "the list never holds the centre";
}

INSTANTIATE_TEST_SUITE_P(Boards, MatchClassification, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole-board check finds lines from a table of the board; it must agree
// with asking every cell the pass visits, on boards full of short and long
// lines, obstacles that stop them (ice, stone, holes), the chain that does not,
// and covers above the chain that join a line but are never visited.
class WholeBoardCheck : public BoardTest {};

TEST_F(WholeBoardCheck, AgreesWithAskingEveryVisitedCell) {
  const char* const kTokens[] = {"11", "21", "11", "21", "31", "11/77", "21/86", "11/86", "21/90", "/68", "/0"};
  std::mt19937 draw(5);
  int withLine = 0, without = 0;
  for (int board = 0; board < 60; ++board) {
    const int rows = 3 + board % 5, cols = 3 + (board / 5) % 5;
    std::vector<std::string> text;
    for (int r = 0; r < rows; ++r) {
      std::string line;
      for (int c = 0; c < cols; ++c)
        line += std::string(c ? " " : "") + kTokens[draw() % (sizeof kTokens / sizeof kTokens[0])];
      text.push_back(line);
    }
    KernelGame* field = openAsWritten(text);
    ASSERT_NE(field, nullptr);
    bool expected = false;
    for (int r = 0; r < KernelGame::Row_InMap; ++r)
      for (int c = 0; c < KernelGame::Col_InMap; ++c) {
        ObstacleBox* o = KernelGame::getObstacleItem(r, c);
        if ((!o || isChainCode(o->code)) && field->ValidationItem(r, c, false)) expected = true;
      }
    EXPECT_EQ(field->ValidationAll(false), expected) << ::testing::PrintToString(text);
    (expected ? withLine : without)++;
  }
  EXPECT_GT(withLine, 10);
  EXPECT_GT(without, 10);
}

}  // namespace
