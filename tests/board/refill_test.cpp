// Gravity, diagonal slides, holes and new vegetables: the board before and after a refill.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/core/render.h"

#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "tests/board/board_fixture.h"

namespace {

using Rows = std::vector<std::string>;

struct RefillCase {
  const char* name;
  Rows before;  // "--" cells are emptied before the refill
  Rows after;   // new vegetables are 51 (the only spawn weight)
};

const RefillCase kCases[] = {
    {"a_column_falls_three_rows_and_three_enter",
     {"11 21 31", "21 31 41", "31 -- 11", "41 -- 21", "11 -- 31"},
     {"11 51 31", "21 51 41", "31 51 11", "41 21 21", "11 31 31"}},
    {"a_stone_stops_the_fall_and_a_diagonal_slide_fills_below_it",
     {"11 21 31", "21 /68 41", "31 -- 11"},
     {"51 21 31", "11 /68 41", "31 21 11"}},
    {"a_hole_minus_1_lets_vegetables_fall_through",
     {"11 21 31", "21 /-1 41", "31 -- 11"},
     {"11 51 31", "21 /-1 41", "31 21 11"}},
    {"a_hole_minus_2_feeds_the_cell_below_it",
     {"11 21 31", "21 /-2 41", "31 -- 11"},
     {"11 21 31", "21 /-2 41", "31 51 11"}},
    {"an_iced_vegetable_does_not_fall_and_the_gap_fills_diagonally",
     {"11 21 31", "21 41/77 41", "31 -- 11"},
     {"51 21 31", "11 41/77 41", "31 21 11"}},
    {"a_pocket_under_a_row_of_stones_settles_within_itself_and_gets_nothing_new",
     {"11 -- 31 41 --", "/68 /68 /68 /68 /68", "-- 31 -- -- 41", "-- -- 11 -- --", "21 -- -- 41 31"},
     {"11 51 31 41 51", "/68 /68 /68 /68 /68", "-- -- -- -- --", "-- -- -- -- 41", "21 31 11 41 31"}},
    // The left column gives its vegetable to the slide into the gap beside it
    // and is filled only once the cell above that gap has been filled.
    {"a_column_left_of_the_fill_that_gave_a_vegetable_is_filled_again",
     {"/68 /68 --", "/68 -- 31", "21 /68 41", "31 -- 11"},
     {"/68 /68 51", "/68 51 31", "51 /68 41", "31 21 11"}},
    {"holes_coded_0_at_the_top_move_the_entry_down",
     {"/0 /0 31", "21 31 41", "31 -- 11"},
     {"/0 /0 31", "21 51 41", "31 31 11"}},
};

class Refill : public BoardTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(Refill, TheBoardAfterTheRefill) {
  const RefillCase& c = GetParam();
  Rows written = c.before;
  for (auto& r : written)
    for (size_t i = r.find("--"); i != std::string::npos; i = r.find("--")) r.replace(i, 2, "21");
  LevelEntry entry;
  entry.show = "0:0:0:0:0:10";
  KernelGame* field = openAsWritten(written, entry);
  // Empty the marked cells, as a match would have.
  for (int i = 0; i < static_cast<int>(c.before.size()); ++i) {
    std::istringstream in(c.before[i]);
    std::string t;
    for (int col = 0; in >> t; ++col)
      if (t == "--") field->removePepper(KernelGame::getPepperItem(KernelGame::Row_InMap - 1 - i, col));
  }
  ASSERT_EQ(board(), c.before);
  field->FillPepper();
  EXPECT_EQ(board(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Boards, Refill, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RefillTiming : public BoardTest {};

TEST_F(RefillTiming, NewVegetablesQueueAboveTheColumnWithOneStepPerRow) {
  LevelEntry entry;
  entry.show = "0:0:0:0:0:10";
  KernelGame* field = openAsWritten({"11 21", "21 31", "31 41"}, entry);
  for (int r = 0; r < 3; ++r) field->removePepper(KernelGame::getPepperItem(r, 0));
  field->FillPepper();
  for (int r = 0; r < 3; ++r) {
    PepperBox* p = KernelGame::getPepperItem(r, 0);
    // The first enters one cell above the entry (row 2), the next two, the last three.
    EXPECT_EQ(p->getPosition(), field->getPoint(r + 3, 0));
  }
  EXPECT_TRUE(KernelGame::getPepperItem(0, 0)->getNumberOfRunningActions() > 0);
}

// A new vegetable is drawn only below its entry cell's upper edge while it
// drops in (it appears from under the frame, not over the sky), and whole
// again once it has landed (when it flies off to a target later, say).
TEST_F(RefillTiming, NewVegetablesAreDrawnOnlyBelowTheBoardsTopEdgeUntilTheyLand) {
  LevelEntry entry;
  entry.show = "0:0:0:0:0:10";
  KernelGame* field = openAsWritten({"11 21", "21 31", "31 41"}, entry);
  field->removePepper(KernelGame::getPepperItem(2, 0));
  field->FillPepper();
  PepperBox* fresh = KernelGame::getPepperItem(2, 0);
  // The lowest and highest point of it that is drawn (through its batch's
  // clip, if it keeps one), or nothing.
  auto drawnOf = [&fresh]() -> std::optional<std::pair<float, float>> {
    engine::RenderQueue q;
    fresh->visit(q, engine::AffineTransform(), engine::DrawState());
    std::optional<std::pair<float, float>> span;
    for (const auto& b : q.batches())
      for (std::uint32_t k = 0; k < b.indexCount; ++k) {
        float y = q.vertices()[static_cast<std::size_t>(q.indices()[b.firstIndex + k])].y;
        if (b.clip) y = std::clamp(y, b.clip->getMinY(), b.clip->getMaxY());
        span = span ? std::make_pair(std::min(span->first, y), std::max(span->second, y)) : std::make_pair(y, y);
      }
    return span;
  };
  const float edge = field->getPoint(2, 0).y + KernelGame::kCellSize / 2;
  // It starts one cell above its entry cell, wholly above the edge: nothing of it is drawn yet.
  EXPECT_GE(fresh->getPositionY() - KernelGame::kCellSize / 2, edge);
  EXPECT_FALSE(drawnOf().has_value());
  advance(0.05);  // part of the way down: straddling the edge
  ASSERT_LT(fresh->getPositionY() - KernelGame::kCellSize / 2, edge - 8);
  ASSERT_GT(fresh->getPositionY() + KernelGame::kCellSize / 2, edge + 8);
  std::optional<std::pair<float, float>> drawn = drawnOf();
  ASSERT_TRUE(drawn.has_value());
  EXPECT_LT(drawn->first, edge - 8);  // the part below the edge
  EXPECT_GE(drawn->second, edge);     // up to the edge (to its pixel)
  EXPECT_LT(drawn->second, edge + 1);
  advance(1.0);  // landed
  EXPECT_LE(fresh->getPositionY() + KernelGame::kCellSize / 2, edge);
  EXPECT_TRUE(drawnOf().has_value());
  // Whole once landed, and pieces that were on the board all along are never
  // cut, even where they fly over the edge later.
  for (PepperBox* piece : {fresh, KernelGame::getPepperItem(0, 1)}) {
    fresh = piece;
    fresh->setPositionY(edge + KernelGame::kCellSize);
    drawn = drawnOf();
    ASSERT_TRUE(drawn.has_value());
    EXPECT_GT(drawn->first, edge);
  }
}

TEST_F(RefillTiming, AFullBoardSettlesAtOnce) {
  KernelGame* field = openAsWritten({"11 21", "21 31", "31 41"});
  KernelGame::ControlTouch = false;
  field->FillPepper();
  advance(0.001);
  EXPECT_TRUE(KernelGame::ControlTouch);
}

TEST_F(RefillTiming, EveryCascadeRoundCountsTheCascadeCounter) {
  // Kind 5 only: whatever enters lines up again, round after round, until the moves run out.
  LevelEntry entry;
  entry.show = "0:0:0:0:0:10";
  KernelGame* field = openAsWritten({"51 21 31", "51 31 41", "51 41 21"}, entry);
  ASSERT_TRUE(field->ValidationItem(1, 0, true));
  advance(2.5);
  EXPECT_GE(field->cascadeCount, 2);
}

TEST_F(RefillTiming, ABoardOfTwentyRowsUnderAFullRowOfStonesRefillsItsTopAndLeavesThePocketEmpty) {
  // The pocket under the stones can never be reached; the refill must still finish.
  Rows written(20, ". . . . . . . . . . . . . . . . . . . .");
  written[1] = "/68 /68 /68 /68 /68 /68 /68 /68 /68 /68 /68 /68 /68 /68 /68 /68 /68 /68 /68 /68";
  KernelGame* field = openAsWritten(written);
  for (int r = 0; r < 18; ++r)
    for (int c = 0; c < 20; ++c) field->removePepper(KernelGame::getPepperItem(r, c));
  for (int c = 0; c < 20; c += 3) field->removePepper(KernelGame::getPepperItem(19, c));
  field->FillPepper();
  Rows after = board();
  for (int c = 0; c < 20; ++c) EXPECT_NE(cell(19, c), "--") << "column " << c;
  EXPECT_EQ(after[1], written[1]);
  for (int i = 2; i < 20; ++i)
    EXPECT_EQ(after[i], "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --") << "row " << 19 - i;
}

}  // namespace
