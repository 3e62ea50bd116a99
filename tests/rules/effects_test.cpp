// Row, column and cross beams, and the same-kind effect.
#include <utility>

#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "tests/rules/rules_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// A case runs in three steps: the board in rows is opened, the cells in emptied are freed, and the
// beam picked by code is fired from the centre; the whole board must then equal after. A cell is
// written as kind and grade with an obstacle code behind a slash, so "21/76" is a kind-2, grade-1
// vegetable under single ice. Row 0 is the bottom row although the top row is written first.
struct BeamCase {
  const char* name;
  Rows rows;     // top row first
  int row, col;  // the centre piece
  int code;      // 12 row, 22 column, 3 cross
  Rows after;
  std::vector<std::pair<int, int>> emptied;  // cells made free before the beam
};

class Beams : public RulesTest, public ::testing::WithParamInterface<BeamCase> {};

TEST_P(Beams, GrowTheCellsUpToTheFirstObstacleOrBorder) {
  const BeamCase& c = GetParam();
  KernelGame* field = openAsWritten(c.rows);
  // No time is advanced between this and the beam, so a freed cell is still empty when the arm
  // crosses it and shows as "--" afterwards.
  for (auto [r, k] : c.emptied) field->removePepper(KernelGame::getPepperItem(r, k));
  PepperBox* centre = KernelGame::getPepperItem(c.row, c.col);
  ASSERT_NE(centre, nullptr);
  if (c.code == 12) field->doRowEffAction(centre);
  if (c.code == 22) field->doColEffAction(centre);
  if (c.code == 3) field->doCrossEffAction(centre);
  // The board is read without an advance, so the new grades and obstacle codes must be in place
  // when the beam call returns.
  EXPECT_EQ(board(), c.after);
}

// An obstacle takes the hit in place of its vegetable and ends the arm, even when it breaks. In
// "stopped_by_double_ice" 21 grows to 22, 77 falls to 76, and 41 and 51 stay as they were.
INSTANTIATE_TEST_SUITE_P(
    Boards, Beams,
    ::testing::Values(
        BeamCase{"from_the_first_column", {"11 21 31 41 51"}, 0, 0, 12, {"11 22 32 42 52"}, {}},
        BeamCase{"both_arms_leave_the_centre_alone", {"21 11 31 41 51"}, 0, 1, 12, {"22 11 32 42 52"}, {}},
        BeamCase{"stopped_by_double_ice", {"11 21 31/77 41 51"}, 0, 0, 12, {"11 22 31/76 41 51"}, {}},
        BeamCase{"single_ice_breaks", {"11 21 31/76 41 51"}, 0, 0, 12, {"11 22 31 41 51"}, {}},
        BeamCase{"stopped_by_a_stone", {"11 21 /68 41 51"}, 0, 0, 12, {"11 22 /67 41 51"}, {}},
        BeamCase{
            "a_chain_breaks_and_its_vegetable_does_not_grow", {"11 21 31/86 41 51"}, 0, 0, 12, {"11 22 31 41 51"}, {}},
        BeamCase{"through_empty_cells", {"11 21 31 41 51"}, 0, 0, 12, {"11 -- -- 42 52"}, {{0, 1}, {0, 2}}},
        BeamCase{"a_hole_border_stops_the_arm", {"/0 11 21 31"}, 0, 1, 12, {"/0 11 22 32"}, {}},
        BeamCase{"column_up_to_a_stone", {"51", "/68", "31", "11"}, 0, 0, 22, {"51", "/67", "32", "11"}, {}},
        BeamCase{"column_from_the_top", {"11", "31", "41"}, 2, 0, 22, {"11", "32", "42"}, {}},
        BeamCase{"cross_grows_its_four_arms_only",
                 {"11 21 31", "41 51 11", "21 31 41"},
                 1,
                 1,
                 3,
                 {"11 22 31", "42 51 12", "21 32 41"},
                 {}}),
    [](const ::testing::TestParamInfo<BeamCase>& i) { return std::string(i.param.name); });

// The beam starts at column 2. On its left 31 and 21 grow, which gives 2; on its right the emptied
// column 3 and the 51 give 2 again, and the stone at column 5 is not counted.
TEST_F(RulesTest, ABeamTellsHowFarEachArmGrew) {
  KernelGame* field = openAsWritten({"21 31 11 41 51 /68"});
  field->removePepper(KernelGame::getPepperItem(0, 3));
  field->doRowEffAction(KernelGame::getPepperItem(0, 2));
  RuleEvent e = firstEvent("effect");
  EXPECT_EQ(field_(e, "left"), 2);
  EXPECT_EQ(field_(e, "right"), 2) << "the empty cell counts toward the beam's length";
}

TEST_F(RulesTest, AGrade5GrownByABeamIsQueuedOnceAsABomb) {
  KernelGame* field = openAsWritten({"11 25 31"});
  // The pointer is kept across both beams, so growth has to change this piece in place and not put
  // a new one in its cell.
  PepperBox* five = KernelGame::getPepperItem(0, 1);
  field->doRowEffAction(KernelGame::getPepperItem(0, 0));
  EXPECT_EQ(five->grade, 6);
  ASSERT_EQ(field->bombQueue.size(), 1u);
  field->doRowEffAction(KernelGame::getPepperItem(0, 0));
  EXPECT_EQ(five->grade, 6) << "a bomb stays at grade 6";
  EXPECT_EQ(field->bombQueue.size(), 1u) << "and keeps its one place in the queue";
}

// The arm passes over the tool pieces and still grows 41 to 42. Growing a 27 would give 28, which
// the props tests use for a cross piece.
TEST_F(RulesTest, ToolPiecesOnABeamNeitherGrowNorFire) {
  KernelGame* field = openAsWritten({"11 21 31 41"});
  KernelGame::getPepperItem(0, 1)->SetPepperToToolsWithType(27);
  KernelGame::getPepperItem(0, 2)->SetPepperToToolsWithType(9);
  field->doRowEffAction(KernelGame::getPepperItem(0, 0));
  EXPECT_EQ(board(), Rows({"11 27 9 42"}));
}

// The number of meteors comes from the effect event and counts the cells aimed at, so an iced cell
// counts although its vegetable does not grow. In "11 12 21 14" the columns 1 and 3 share the kind
// of column 0, which gives 2.
struct MeteorCase {
  const char* name;
  Rows rows;
  Rows after;
  int meteors;
};

class SameKind : public RulesTest, public ::testing::WithParamInterface<MeteorCase> {};

TEST_P(SameKind, MeteorsGrowEveryOtherVegetableOfTheKind) {
  const MeteorCase& c = GetParam();
  KernelGame* field = openAsWritten(c.rows);
  field->doFiveEffAction(KernelGame::getPepperItem(0, 0));
  // The event is told during the call, but the growth comes later, so the board is compared after
  // a second.
  EXPECT_EQ(field_(firstEvent("effect"), "meteors"), c.meteors);
  advance(1.0);
  EXPECT_EQ(board(), c.after);
}

// Chains differ from the beam: a beam breaks the 86 and leaves the grade, a meteor raises 12 to 13
// and leaves the 86. Grades 6 and 7 are no targets.
INSTANTIATE_TEST_SUITE_P(
    Boards, SameKind,
    ::testing::Values(MeteorCase{"grows_below_grade_6", {"11 12 21 14"}, {"11 13 21 15"}, 2},
                      MeteorCase{"nothing_to_grow", {"11 16 21 17 31"}, {"11 16 21 17 31"}, 0},
                      MeteorCase{"ice_takes_the_hit_instead", {"11 12/77 21"}, {"11 12/76 21"}, 1},
                      MeteorCase{"a_chained_vegetable_grows_and_keeps_its_chain", {"11 12/86 21"}, {"11 13/86 21"}, 1}),
    [](const ::testing::TestParamInfo<MeteorCase>& i) { return std::string(i.param.name); });

TEST_F(RulesTest, AMeteorThatMakesABombQueuesItOnce) {
  KernelGame* field = openAsWritten({"11 15 21"});
  field->doFiveEffAction(KernelGame::getPepperItem(0, 0));
  advance(1.0);
  EXPECT_EQ(cell(0, 1), "16");
  EXPECT_EQ(field->bombQueue.size(), 1u);
}

TEST_F(RulesTest, TheDispatchPlaysThePowerSoundOnlyForEffects) {
  KernelGame* field = openAsWritten({"11 21 31"});
  field->doEffectDispatch(1, KernelGame::getPepperItem(0, 0));
  EXPECT_EQ(countSounds("PowerWff.mp3"), 0);
  // Sounds add up over the test, so a count of 1 here belongs to this second call alone.
  field->doEffectDispatch(12, KernelGame::getPepperItem(0, 0));
  EXPECT_EQ(countSounds("PowerWff.mp3"), 1);
  EXPECT_EQ(board(), Rows({"11 22 32"}));
}

// ---- crosses: a T, an L and a plus, in every orientation ----

using Offsets = std::vector<std::pair<int, int>>;  // (row, column) from the crossing cell

struct CrossCase {
  const char* name;
  Offsets shape;  // as drawn upright; the test turns it a quarter at a time
  int code;       // 3 a T, 5 an L or a plus
};

// Kind-1 vegetables on the shape's cells of a 7 x 7 board whose other cells
// (kinds 2 to 5) hold no line; the crossing cell is (3, 3).
Rows crossBoard(const Offsets& shape, int turns) {
  // Three cells on every side of (3, 3) are just enough for the longest arm, a stem of three, in
  // whichever direction it is turned.
  std::vector<std::vector<std::string>> cells(7, std::vector<std::string>(7));
  // The filler kind moves by two along a row and by one up a column, so no two neighbours match:
  // row 0 begins 2 4 2 4 and column 0 begins 2 3 4 5.
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 7; ++c) cells[r][c] = std::to_string(10 * (2 + (r + 2 * c) % 4) + 1);
  for (auto [dr, dc] : shape) {
    // One quarter turn maps (dr, dc) to (dc, -dr): (-2, 0) becomes (0, 2), then (2, 0). The pair
    // is a copy, so the shape itself is not turned.
    for (int t = 0; t < turns; ++t) dr = std::exchange(dc, -dr);
    cells[3 + dr][3 + dc] = "11";
  }
  Rows rows;
  for (int r = 6; r >= 0; --r) {
    std::string line;
    for (int c = 0; c < 7; ++c) line += (c ? " " : "") + cells[r][c];
    rows.push_back(line);
  }
  return rows;
}

class Crosses : public RulesTest, public ::testing::WithParamInterface<CrossCase> {};

// The cross effect tells which shape fired it, and only that shape's target is formed.
TEST_P(Crosses, TraceTheirOwnShapeAndFormOnlyItsTarget) {
  const CrossCase& c = GetParam();
  // Target 37 asks for a T of any kind and 51 for an L or plus of kind 1, the kind crossBoard
  // draws with, so one of the two must form and the other must not.
  for (int turns = 0; turns < 4; ++turns)
    for (int target : {37, 51}) {
      LevelEntry entry;
      entry.type = 2;
      entry.condition = std::to_string(target);
      KernelGame* field = openAsWritten(crossBoard(c.shape, turns), entry);
      field->formGuard = true;
      // Eight boards share this test, so the events told so far are dropped before the match;
      // otherwise firstEvent would find those of an earlier turn.
      takeEvents();
      ASSERT_TRUE(field->ValidationAll(true)) << turns;
      advance(1.0);
      RuleEvent e = firstEvent("effect");
      EXPECT_EQ(field_(e, "code"), c.code) << "turned " << turns << " times";
      EXPECT_EQ(field_(e, "row"), 3);
      EXPECT_EQ(field_(e, "col"), 3);
      const bool formed = !firstEvent("shape").name.empty();
      EXPECT_EQ(formed, target / 10 == c.code) << "target " << target << ", turned " << turns << " times";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Crosses,
    ::testing::Values(CrossCase{"t", {{0, -1}, {0, 0}, {0, 1}, {-1, 0}, {-2, 0}}, 3},
                      CrossCase{"t_with_a_long_stem", {{0, -1}, {0, 0}, {0, 1}, {-1, 0}, {-2, 0}, {-3, 0}}, 3},
                      CrossCase{"l", {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}}, 5},
                      CrossCase{"plus", {{0, -1}, {0, 0}, {0, 1}, {-1, 0}, {1, 0}}, 5},
                      CrossCase{"plus_of_two_fours", {{0, -1}, {0, 0}, {0, 1}, {0, 2}, {-1, 0}, {1, 0}, {2, 0}}, 5}),
    [](const ::testing::TestParamInfo<CrossCase>& i) { return std::string(i.param.name); });

}  // namespace
