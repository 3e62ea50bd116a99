// After many turns with cascades, bombs and beams, every vegetable at rest
// stands exactly on its cell: no animation leaves a piece a few points off.
#include <cmath>

#include "engine/core/random.h"
#include "game/board/kernel_game.h"
#include "game/board/level_open.h"
#include "game/board/pepper_box.h"
#include "tests/board/board_fixture.h"

namespace {

// The next swap comes as soon as the board is handed back (while the last
// landing bounce may still run), or half a second later.
class RestingPositions : public BoardTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RestingPositions, EveryPieceEndsOnItsCell) {
  const bool swapAtOnce = GetParam();
  const std::vector<std::string> rows(8, ". . . . . . . .");
  LevelEntry entry;
  entry.moves = 60;
  entry.show = "10:10:10:10:0:0";  // four kinds: many cascades and bombs
  entry.condition = "51:99";       // kind 5 never comes: the level runs on
  KernelGame* field = open(rows, entry);
  auto expectOnCells = [&](int turn) {
    advance(0.5);  // the last landing bounce ends a moment after the board is handed back
    for (int row = 0; row < KernelGame::Row_InMap; ++row)
      for (int col = 0; col < KernelGame::Col_InMap; ++col) {
        PepperBox* p = KernelGame::getPepperItem(row, col);
        if (!p) continue;
        const engine::Vec2 want = field->getPoint(row, col);
        ASSERT_LT(std::fabs(p->getPositionX() - want.x) + std::fabs(p->getPositionY() - want.y), 0.01f)
            << "turn " << turn << " cell " << row << "," << col << " at " << p->getPositionX() << ","
            << p->getPositionY() << " instead of " << want.x << "," << want.y;
      }
  };
  int turns = 0;
  for (int i = 0; i < 40; ++i) {
    PepperBox *a = nullptr, *b = nullptr;
    if (!findLineSwap(field, a, b)) break;
    drag(a->row, a->col, b->row > a->row ? 'w' : 'd');
    for (int frame = 0; frame < 3600 && !KernelGame::ControlTouch; ++frame) advance(1.0 / 60);
    ++turns;
    ASSERT_TRUE(KernelGame::ControlTouch) << "turn " << i;
    if (!swapAtOnce) expectOnCells(i);
  }
  expectOnCells(turns);
  EXPECT_GT(turns, 10);
}

INSTANTIATE_TEST_SUITE_P(NextSwap, RestingPositions, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "AtOnce" : "HalfASecondLater";
                         });

}  // namespace

namespace {

// A piece that is still finishing its landing bounce when the player drags
// onto it: the swap (here refused, so it goes there and back) takes both
// pieces to their cells' points.
TEST_F(BoardTest, ASwapWithAPieceStillBouncingEndsOnTheCells) {
  KernelGame* field = openAsWritten({
      "1 11 21",  //
      "21 1 31",  //
      "31 21 1",
  });
  PepperBox* bouncing = KernelGame::getPepperItem(1, 1);
  const engine::Vec2 home = field->getPoint(1, 1);
  bouncing->setPosition(home.x, home.y - 3);  // the bounce's low point, nearly over
  drag(1, 0, 'd');
  advance(3.0);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      PepperBox* p = KernelGame::getPepperItem(row, col);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->getPosition().y, field->getPoint(row, col).y) << row << "," << col;
      EXPECT_EQ(p->getPosition().x, field->getPoint(row, col).x) << row << "," << col;
    }
}

}  // namespace
