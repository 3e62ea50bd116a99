// Lines through a cell and their classification, on boards spelled out as text.
#include <algorithm>

#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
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

}  // namespace
