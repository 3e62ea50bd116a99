// Props in play: each tool on plain, iced, stone and chained cells, what a use
// costs, aiming at cells that cannot take a tool, and the boosters on the board.
#include "engine/ui/widget.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "game/progress/daily_task_system.h"
#include "game/progress/gold_prop_system.h"
#include "tests/rules/rules_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// With a single refill kind, a cell that is cleared and refilled reads 51, so the cases can write
// down the whole board that must follow.
LevelEntry onlyKind5() {
  LevelEntry e;
  e.show = "0:0:0:0:0:10";  // the refill brings kind 5 only
  return e;
}

// The stock is set to 3 of each prop before every test, so one use shows as 2. The armed tool and
// the bought boosters are static and outlive a board, which is why they are reset both before and
// after a test.
class PropsTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    GoldPropSystem* inventory = GoldPropSystem::getInstance();
    inventory->hammerCount = inventory->wandCount = inventory->jarCount = inventory->torchCount = 3;
    GameScene::m_tool_index = -1;
    KernelGame::setBoughtBoosters(false, false, false);
  }
  void TearDown() override {
    GameScene::m_tool_index = -1;
    KernelGame::setBoughtBoosters(false, false, false);
    RulesTest::TearDown();
  }
  // Inventory count of tool slot 0 to 3.
  static int toolCount(int slot) {
    GoldPropSystem* inventory = GoldPropSystem::getInstance();
    int* counts[4] = {&inventory->hammerCount, &inventory->wandCount, &inventory->jarCount, &inventory->torchCount};
    return *counts[slot];
  }
};

// The moment of looking matters as much as the board. Hammer cases are read at 0.6 s and jar cases
// at 2.7 s, when the cleared cells have been refilled; torch cases are read at 0.52 s, when the 26
// stands and its neighbours are still unchanged.
struct PropCase {
  const char* name;
  int id;  // 0 hammer, 1 wand, 2 jar, 3 torch
  Rows rows;
  int row, col;
  double at;  // seconds after the use when the board is looked at
  Rows after;
};

// Every board ends in "1 1 41 1" (kind 0): a move stands, so the board is never
// reshuffled while it is looked at.
class PropOnCell : public PropsTest, public ::testing::WithParamInterface<PropCase> {};

// The lock is checked before any time passes, since it must hold from the call itself. The price
// is one prop in every case, even for the jar that finds nothing to collect.
TEST_P(PropOnCell, ChangesTheBoardAndCostsOne) {
  const PropCase& c = GetParam();
  KernelGame* field = openAsWritten(c.rows, onlyKind5());
  field->doToolsCenterWithId(c.id, c.row, c.col);
  EXPECT_FALSE(KernelGame::ControlTouch) << "the board is locked while the prop acts";
  advance(c.at);
  EXPECT_EQ(board(), c.after);
  EXPECT_EQ(toolCount(c.id), 2);
  EXPECT_EQ(field_(firstEvent("prop"), "id"), c.id);
}

// The hammer takes the obstacle and spares the vegetable under it: 21/77 becomes 21, while a stone
// leaves an empty cell that refills as 51. The wand takes its kind from the chosen cell, even an
// iced one, but leaves the iced cells themselves alone: 21/86 grows to 22/86 and 21/77 stays.
INSTANTIATE_TEST_SUITE_P(
    Cells, PropOnCell,
    ::testing::Values(
        PropCase{"hammer_takes_a_vegetable", 0, {"11 21 31 1 1 41 1"}, 0, 1, 0.6, {"11 51 31 1 1 41 1"}},
        PropCase{"hammer_breaks_all_the_ice", 0, {"11 21/77 31 1 1 41 1"}, 0, 1, 0.6, {"11 21 31 1 1 41 1"}},
        PropCase{"hammer_breaks_a_whole_stone", 0, {"11 /68 31 1 1 41 1"}, 0, 1, 0.6, {"11 51 31 1 1 41 1"}},
        PropCase{"hammer_breaks_a_chain", 0, {"11 21/86 31 1 1 41 1"}, 0, 1, 0.6, {"11 21 31 1 1 41 1"}},
        PropCase{"wand_grows_the_kind_except_under_ice_and_stone",
                 1,
                 {"21 11 21/77 21/86 /68 21 1 1 41 1"},
                 0,
                 0,
                 0.6,
                 {"22 11 21/77 22/86 /68 22 1 1 41 1"}},
        PropCase{"wand_on_an_iced_vegetable",
                 1,
                 {"21 11 21/77 21/86 /68 21 1 1 41 1"},
                 0,
                 2,
                 0.6,
                 {"22 11 21/77 22/86 /68 22 1 1 41 1"}},
        PropCase{"jar_collects_the_kind_outside_obstacles",
                 2,
                 {"21 11 21 31 21/77 1 1 41 1"},
                 0,
                 0,
                 2.7,
                 {"51 11 51 31 21/77 1 1 41 1"}},
        PropCase{"jar_on_a_kind_only_under_ice_collects_nothing",
                 2,
                 {"11 21/77 31 1 1 41 1"},
                 0,
                 1,
                 2.7,
                 {"11 21/77 31 1 1 41 1"}},
        PropCase{"torch_makes_a_bomb", 3, {"11 21 31 1 1 41 1"}, 0, 1, 0.52, {"11 26 31 1 1 41 1"}},
        PropCase{"torch_melts_the_ice_too", 3, {"11 21/77 31 1 1 41 1"}, 0, 1, 0.52, {"11 26 31 1 1 41 1"}},
        PropCase{"torch_breaks_a_chain_too", 3, {"11 21/86 31 1 1 41 1"}, 0, 1, 0.52, {"11 26 31 1 1 41 1"}}),
    [](const ::testing::TestParamInfo<PropCase>& i) { return std::string(i.param.name); });

TEST_F(PropsTest, EachUseCountsTowardsTheDailyTasks) {
  KernelGame* field = openAsWritten({"11 21 31", "21 31 11"}, onlyKind5());
  DailyTaskSystem* daily = DailyTaskSystem::getInstance();
  // The daily counters live in a singleton that other tests may have raised, so the test compares
  // with the values read here and not with zero.
  const int wand = daily->wandUsesToday, jar = daily->jarUsesToday, torch = daily->torchUsesToday;
  field->doToolsCenterWithId(1, 0, 0);
  // The board is locked while a prop acts, so each long advance lets one prop and what follows it
  // finish before the next is used.
  advance(4.0);
  field->doToolsCenterWithId(2, 0, 1);
  advance(5.0);
  field->doToolsCenterWithId(3, 1, 1);
  advance(0.6);
  EXPECT_EQ(daily->wandUsesToday, wand + 1);
  EXPECT_EQ(daily->jarUsesToday, jar + 1);
  EXPECT_EQ(daily->torchUsesToday, torch + 1);
}

// A tap goes through useToolAt with the tool already armed, unlike the cases above that name prop
// and cell directly. Whether it was used is read from the stock: 2 left after a use, 3 after a tap
// without a target.
struct AimCase {
  const char* name;
  int slot;
  Rows rows;
  int row, col;  // the cell tapped; (-9, -9) far outside the board
  bool used;
};

class Aiming : public PropsTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(Aiming, ATapThatFindsNoTargetSpendsNothing) {
  const AimCase& c = GetParam();
  KernelGame* field = openAsWritten(c.rows, onlyKind5());
  GameScene::m_tool_index = c.slot;
  // The row -9 stands for a tap off the board, which gets a fixed far point instead of asking
  // getPoint for a cell that does not exist.
  const engine::Vec2 point = c.row < -1 ? engine::Vec2(-500, -500) : field->getPoint(c.row, c.col);
  field->useToolAt(point);
  EXPECT_EQ(GameScene::m_tool_index, -1) << "the tool is put down either way";
  // Three seconds let a used hammer finish, so the last check can ask in every case that the board
  // takes input again.
  advance(3.0);
  EXPECT_EQ(toolCount(c.slot), c.used ? 2 : 3);
  EXPECT_TRUE(field->acceptsInput());
}

// What counts as a target depends on the tool: the stone that the hammer breaks is no target for
// the wand, as it holds no vegetable to take a kind from. Holes and points outside the board are
// refused.
INSTANTIATE_TEST_SUITE_P(Taps, Aiming,
                         ::testing::Values(AimCase{"hammer_on_a_vegetable", 0, {"11 21 31 1 1 41 1"}, 0, 1, true},
                                           AimCase{"hammer_on_a_stone", 0, {"11 /68 31 1 1 41 1"}, 0, 1, true},
                                           AimCase{"hammer_on_a_hole", 0, {"11 /0 31 1 1 41 1"}, 0, 1, false},
                                           AimCase{"hammer_outside_the_board", 0, {"11 21 31 1 1 41 1"}, -9, -9, false},
                                           AimCase{"wand_on_a_stone", 1, {"11 /68 31 1 1 41 1"}, 0, 1, false},
                                           AimCase{"torch_on_a_hole", 3, {"11 /0 31 1 1 41 1"}, 0, 1, false},
                                           AimCase{"jar_outside_the_board", 2, {"11 21 31 1 1 41 1"}, -9, -9, false}),
                         [](const ::testing::TestParamInfo<AimCase>& i) { return std::string(i.param.name); });

// This call skips the aiming, so doToolsCenterWithId must itself notice the empty cell before it
// locks the board, takes a hammer from the stock or tells a prop event.
TEST_F(PropsTest, AHammerOnAnEmptyCellIsNotUsedUp) {
  KernelGame* field = openAsWritten({"11 21 31"}, onlyKind5());
  field->removePepper(KernelGame::getPepperItem(0, 1));
  field->doToolsCenterWithId(0, 0, 1);
  EXPECT_TRUE(KernelGame::ControlTouch);
  EXPECT_EQ(toolCount(0), 3);
  EXPECT_EQ(firstEvent("prop").name, "");
}

TEST_F(PropsTest, AToolWithNoneLeftCannotBeArmed) {
  KernelGame* field = openAsWritten({"11 21 31"}, onlyKind5());
  GoldPropSystem::getInstance()->wandCount = 0;
  // The stock was changed directly, so one update with no time passing runs before the button is
  // pressed.
  field->update(0);
  field->toolButtonPressed(1);
  EXPECT_EQ(GameScene::m_tool_index, -1);
  // The cast gives null if the entry is not a widget, and the assertion then ends the test before
  // the button is used.
  auto* button = dynamic_cast<engine::ui::Widget*>(KernelGame::tools_Arr[1]);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled()) << "its button ignores touches";
  EXPECT_EQ(button->getName(), "tool_wand");
}

// The second argument is the highest level reached, the third the level being played. A slot opens
// once the highest level is past its own, or when both equal it: slot 0 is open at (9, 9) and at
// (10, 5), but not at (9, 5).
TEST(ToolSlots, UnlockOnTheirLevelOnlyWhenItIsTheHighest) {
  // Slot 0 (the hammer) unlocks at level 9.
  EXPECT_FALSE(toolSlotUnlocked(0, 9, 5)) << "a replay of level 5 with level 9 reached";
  EXPECT_TRUE(toolSlotUnlocked(0, 9, 9)) << "level 9 itself";
  EXPECT_TRUE(toolSlotUnlocked(0, 10, 5));
  EXPECT_FALSE(toolSlotUnlocked(3, 15, 15)) << "the torch waits for level 16";
}

// ---- boosters ----

TEST_F(PropsTest, BoughtBoostersBecomeOnePieceEachOffTheBottomRowAndFirstColumn) {
  // The boosters are set before the board is opened, because opening it is what puts them down.
  KernelGame::setBoughtBoosters(true, true, true);
  open({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."});
  int bombs = 0, potions = 0, crosses = 0;
  for (int r = 0; r < KernelGame::Row_InMap; ++r)
    for (int c = 0; c < KernelGame::Col_InMap; ++c) {
      PepperBox* p = KernelGame::getPepperItem(r, c);
      if (!p || !p->isTools()) continue;
      EXPECT_GT(r, 0);
      EXPECT_GT(c, 0);
      // Bomb and cross pieces carry a kind in the tens, so 17 and 27 both end in 7 and the last
      // digit is compared; the potion has no kind and is the plain code 9. The flag must agree
      // with the code.
      bombs += p->typeCode % 10 == 7 && p->bombToolFlag;
      potions += p->typeCode == 9 && p->catalystFlag;
      crosses += p->typeCode % 10 == 8 && p->crossToolFlag;
    }
  EXPECT_EQ(bombs, 1);
  EXPECT_EQ(potions, 1);
  EXPECT_EQ(crosses, 1);
}

TEST_F(PropsTest, ABoosterOnABoardWithNoRoomForTheDrawIsStillPlaced) {
  // One row: the draw (never the bottom row) cannot succeed; the first free vegetable takes it.
  KernelGame::setBoughtBoosters(true, false, false);
  openAsWritten({"11 21 31 41"}, onlyKind5());
  // The bomb keeps the kind of the vegetable it replaces, so 11 becomes 17. This fallback may use
  // the bottom row and the first column, which the draw avoids.
  EXPECT_EQ(board(), (Rows{"17 21 31 41"}));
}

// The tool piece is placed on the opened board, then one drag completes a line of kind 2 that
// contains it. For the centre cases the tool itself is dragged down from row 2 into row 1; for the
// member cases a 21 is dragged and the tool waits at column 0. Effect id 5 belongs to the bomb and
// 6 to the cross.
struct FiringCase {
  const char* name;
  Rows rows;
  int toolRow, toolCol, toolCode;
  int swapRow, swapCol;
  char dir;
  int effectId;
};

class BoosterFiring : public PropsTest, public ::testing::WithParamInterface<FiringCase> {};

TEST_P(BoosterFiring, FiresAtItsCellAsCentreOrAsMember) {
  const FiringCase& c = GetParam();
  openAsWritten(c.rows, onlyKind5());
  KernelGame::getPepperItem(c.toolRow, c.toolCol)->SetPepperToToolsWithType(c.toolCode);
  drag(c.swapRow, c.swapCol, c.dir);
  advance(1.0);
  bool fired = false;
  // The whole list is searched because firstEvent would return just the first prop event, which
  // need not be the one with this id.
  for (const RuleEvent& e : events_)
    if (e.name == "prop" && field_(e, "id") == c.effectId) fired = true;
  EXPECT_TRUE(fired);
}

INSTANTIATE_TEST_SUITE_P(
    Matches, BoosterFiring,
    ::testing::Values(
        // The bomb piece swapped into the middle of 21 _ 21 is the centre.
        FiringCase{"bomb_as_centre", {"31 41 51", "21 11 21", "41 31 11"}, 2, 1, 27, 2, 1, 's', 5},
        // The cross piece at the end of the line is a member and is cleared.
        FiringCase{"cross_as_member", {"31 41 21", "28 21 11", "41 31 51"}, 1, 0, 28, 2, 2, 's', 6},
        FiringCase{"bomb_as_member", {"31 41 21", "27 21 11", "41 31 51"}, 1, 0, 27, 2, 2, 's', 5},
        FiringCase{"cross_as_centre", {"31 41 51", "21 11 21", "41 31 11"}, 2, 1, 28, 2, 1, 's', 6}),
    [](const ::testing::TestParamInfo<FiringCase>& i) { return std::string(i.param.name); });

TEST_F(PropsTest, ABombPieceAtTheCentreGrowsItsNeighboursThenBecomesAVegetable) {
  openAsWritten({"31 41 51", "21 11 21", "41 31 11"}, onlyKind5());
  KernelGame::getPepperItem(2, 1)->SetPepperToToolsWithType(27);
  drag(2, 1, 's');
  advance(0.62);  // the centre has taken its grade; the refill has not started
  // Boards are written top row first, so back() is row 0, the row below the bomb's new place: 41,
  // 31 and 11 have each gained a grade.
  EXPECT_EQ(board().back(), "42 32 12") << "the neighbours below the bomb grew";
  PepperBox* centre = KernelGame::getPepperItem(1, 1);
  ASSERT_NE(centre, nullptr);
  EXPECT_FALSE(centre->isTools());
  EXPECT_EQ(centre->kind(), 2);
}

// The catalyst swap with a bomb piece goes ahead in both orders, on the bomb's kind.
TEST_F(PropsTest, TheCatalystSwapsWithABombPieceInBothOrders) {
  for (bool catalystFirst : {true, false}) {
    KernelGame* field = openAsWritten({"31 41 51", "27 9 31"}, onlyKind5());
    KernelGame::getPepperItem(0, 0)->SetPepperToToolsWithType(27);
    KernelGame::getPepperItem(0, 1)->SetPepperToToolsWithType(9);
    // Both pointers are fetched after the pieces have become tools, and anew for each round, since
    // each round opens its own board.
    PepperBox* bomb = KernelGame::getPepperItem(0, 0);
    PepperBox* catalyst = KernelGame::getPepperItem(0, 1);
    const int moves = KernelGame::Game_Moves;
    if (catalystFirst)
      field->SwapCenter(catalyst, bomb);
    else
      field->SwapCenter(bomb, catalyst);
    EXPECT_EQ(KernelGame::Game_Moves, moves - 1) << catalystFirst;
    advance(0.3);
    EXPECT_EQ(field_(firstEvent("prop"), "id"), 4) << catalystFirst;
    // Without this the second order could pass on the prop event left by the first.
    takeEvents();
  }
}

}  // namespace
