// Drags, the swap gate, refused and accepted swaps and their timing on the virtual clock.
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "tests/board/board_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// No swap on this board makes a line.
const Rows kNoLine = {"31 41 51", "41 51 31", "11 21 11"};

// Dragging (1, 2) down makes 11 11 11 in the bottom row.
const Rows kOneLine = {"31 41 51 21", "41 51 11 31", "11 11 21 41"};

class Swap : public BoardTest {};

// The way over and the way back take 0.24 s each. At 0.24 + 0.23 = 0.47 s the board is still
// locked, and the last 0.01 s reaches 0.48 s, where it opens.
TEST_F(Swap, ARefusedSwapMovesOverAndBackIn048SecondsWithTwoSwapSounds) {
  openAsWritten(kNoLine);
  drag(0, 0, 'd');
  EXPECT_FALSE(KernelGame::ControlTouch);
  // board() lists the top row first, so index 2 is row 0: 11 21 11 with its first two cells
  // exchanged.
  EXPECT_EQ(board()[2], "21 11 11") << "the tables change at once";
  EXPECT_EQ(takeSounds(), (std::vector<std::string>{"Btn_click.mp3", "Swap.mp3"}));

  advance(0.24);
  // The tables read as before the drag while the pieces are still travelling back, so only
  // ControlTouch tells when the swap is over.
  EXPECT_EQ(board(), kNoLine);
  // takeSounds() also empties the list, so this sees just what played since the previous call.
  EXPECT_EQ(takeSounds(), (std::vector<std::string>{"Swap.mp3"}));
  advance(0.23);
  EXPECT_FALSE(KernelGame::ControlTouch);
  advance(0.01);
  EXPECT_TRUE(KernelGame::ControlTouch);
  EXPECT_EQ(KernelGame::Game_Moves, 20) << "no move is spent";
  EXPECT_FLOAT_EQ(KernelGame::MyKernelGame->hint.period, 6.0f);
}

// The 11 dragged from (1, 2) to (0, 2) becomes the centre: it stays and grows while (0, 0) and (0,
// 1) are cleared. Counted from the drag, the match comes at 0.24 s, the growth at 0.44 s and the
// refill at 0.64 s; a check 0.01 s earlier pins each of the last two.
TEST_F(Swap, AnAcceptedLineMergesGrowsTheCentreAndRefillsOnTime) {
  LevelEntry entry;
  entry.show = "0:0:10:0:0:0";  // new vegetables are 21
  openAsWritten(kOneLine, entry);
  drag(1, 2, 's');
  advance(0.24);
  EXPECT_EQ(KernelGame::Game_Moves, 19);
  EXPECT_EQ(KernelGame::Game_Score, 200);
  EXPECT_EQ(board(), (Rows{"31 41 51 21", "41 51 21 31", "-- -- 11 41"}));
  EXPECT_EQ(KernelGame::MyKernelGame->hint.period, 0.f) << "the swap stops the hint";

  advance(0.19);
  EXPECT_EQ(cell(0, 2), "11");
  advance(0.01);
  EXPECT_EQ(cell(0, 2), "12") << "grown after e + 0.2 s";

  advance(0.19);
  EXPECT_EQ(cell(0, 0), "--");
  advance(0.01);  // PauseTime + 0.4 s after the match
  // Columns 0 and 1 dropped by one cell and took a 21 on top; columns 2 and 3 had no gap and keep
  // their pieces.
  EXPECT_EQ(board(), (Rows{"21 21 51 21", "31 41 21 31", "41 51 12 41"}));
  EXPECT_FALSE(KernelGame::ControlTouch);

  // The first fall step takes 0.9 x 0.13 s, then the landing bounce (0.18 s) follows.
  PepperBox* fell = KernelGame::getPepperItem(1, 0);
  advance(0.117);
  EXPECT_NEAR(fell->getPositionY(), KernelGame::MyKernelGame->getPoint(1, 0).y, 0.01);
  // 0.15 s is shorter than the 0.18 s bounce, so the board is handed back before the bounce has
  // run out.
  advance(0.15);
  EXPECT_TRUE(KernelGame::ControlTouch) << "the settle step hands the board back";
  EXPECT_FLOAT_EQ(KernelGame::MyKernelGame->hint.period, 4.5f);
  EXPECT_EQ(takeSounds(),
            (std::vector<std::string>{"Btn_click.mp3", "Swap.mp3", "PepperLevelAdd.mp3", "toubaoshi.mp3"}));
}

// No swap on kNoLine makes a line, so a drag that starts one locks the board at once and is undone
// after 0.48 s. The lock therefore shows whether the drag counted, and one second is enough for
// the board to be whole again.
TEST_F(Swap, DragThresholdsAndDirections) {
  struct Case {
    const char* name;
    int row, col;
    char dir;
    float distance;
    bool swaps;
  };
  const Case cases[] = {
      {"15_points_do_not_swap", 1, 1, 'd', 15.f, false},
      {"16_points_swap", 1, 1, 'd', 16.f, true},
      {"straight_up", 1, 1, 'w', 20.f, true},
      {"straight_down", 1, 1, 's', 20.f, true},
      {"left", 1, 1, 'a', 20.f, true},
      {"off_the_left_edge", 1, 0, 'a', 20.f, false},
      {"off_the_top_edge", 2, 1, 'w', 20.f, false},
  };
  for (const Case& c : cases) {
    openAsWritten(kNoLine);
    drag(c.row, c.col, c.dir, c.distance);
    EXPECT_EQ(!KernelGame::ControlTouch, c.swaps) << c.name;
    advance(1.0);
    EXPECT_TRUE(KernelGame::ControlTouch) << c.name;
    EXPECT_EQ(board(), kNoLine) << c.name;
  }
}

// 77 is the ice and 86 the chain; /0 is the hole. The cases try a blocked piece both as the one
// dragged and as the one dragged onto, since either end must stop the swap.
TEST_F(Swap, IceChainsAndHolesStopASwap) {
  const Rows rows = {"31 9     51", "31 41/77 51", "41 51/86 9", "11 /0    11"};
  struct Case {
    int row, col;
    char dir;
  };
  const Case cases[] = {
      {2, 1, 's'}, {2, 0, 'd'}, {1, 0, 'd'},
      {0, 0, 'd'}, {1, 1, 'a'}, {3, 1, 's'},  // a catalyst onto an iced vegetable
      {1, 2, 'a'},                            // a catalyst onto a chained vegetable
  };
  for (const Case& c : cases) {
    openAsWritten(rows);
    drag(c.row, c.col, c.dir);
    // No time passes before these checks: a swap changes the tables and takes the lock during the
    // drag itself, and a catalyst spends its move there too.
    EXPECT_TRUE(KernelGame::ControlTouch) << c.row << "," << c.col << c.dir;
    EXPECT_EQ(board(), (Rows{"31 9 51", "31 41/77 51", "41 51/86 9", "11 /0 11"})) << c.row << "," << c.col << c.dir;
    EXPECT_EQ(KernelGame::Game_Moves, 20) << c.row << "," << c.col << c.dir;
  }
}

TEST_F(Swap, WhileLockedTouchesDoNothing) {
  openAsWritten(kNoLine);
  KernelGame::ControlTouch = false;
  drag(0, 0, 'd');
  EXPECT_EQ(board(), kNoLine);
  EXPECT_EQ(takeSounds(), (std::vector<std::string>{"Btn_click.mp3"})) << "the click still plays";
}

// The 11 lands on (0, 0) and grows to 12, while the catalyst's new cell (0, 1) empties. At 0.4 s
// the 51 above drops into it and a new 31 fills the top.
TEST_F(Swap, ACatalystSwapSpendsAMoveFiresAndLeavesTheBoard) {
  LevelEntry entry;
  entry.show = "0:0:0:10:0:0";
  openAsWritten({"41 51 21", "9 11 21"}, entry);
  drag(0, 0, 'd');
  EXPECT_EQ(KernelGame::Game_Moves, 19);
  EXPECT_FALSE(KernelGame::ControlTouch);
  advance(0.2);
  EXPECT_EQ(board(), (Rows{"41 51 21", "12 -- 21"})) << "the potions grew kind 1; the catalyst is gone after 0.2 s";
  advance(0.2);
  EXPECT_EQ(board(), (Rows{"41 31 21", "12 51 21"})) << "the refill starts 0.2 s later";
}

// A catalyst swap the swap gate lets through spends its move even when the
// catalyst then refuses its partner (one that ice or a chain stops spends
// nothing: IceChainsAndHolesStopASwap). A bomb partner takes the potions in
// either order (TheCatalystSwapsWithABombPieceInBothOrders).
TEST_F(Swap, ACatalystRefusedByItsPartnerStillSpendsTheMove) {
  struct Case {
    const char* name;
    Rows rows;
  };
  const Case cases[] = {
      {"onto_a_cross_piece", {"41 51 21", "9 18 21"}},
      {"a_cross_piece_onto_the_catalyst", {"41 51 21", "18 9 21"}},
  };
  for (const Case& c : cases) {
    openAsWritten(c.rows);
    drag(0, 0, 'd');
    // Unlike a refused swap of two vegetables, this one never locks the board, so the player can
    // go on at once.
    EXPECT_TRUE(KernelGame::ControlTouch) << c.name;
    EXPECT_EQ(KernelGame::Game_Moves, 19) << c.name;
    advance(1.0);
    EXPECT_EQ(board(), c.rows) << c.name << ": nothing moves";
  }
}

}  // namespace

namespace {

class SwapTouch : public BoardTest {};

// The finger lifts at 0.3 s, 0.06 s into the way back. The total of 0.5 s then lies just past the
// 0.48 s a refused swap needs, so a swap-back cut short by the lift would leave the board locked.
TEST_F(SwapTouch, LiftingTheFingerDuringTheSwapBackDoesNotStopIt) {
  openAsWritten(kNoLine);
  auto* d = engine::Director::getInstance()->getEventDispatcher();
  engine::Vec2 from = KernelGame::MyKernelGame->getPoint(0, 0);
  d->injectTouchBegan(1, from);
  // 20 points is beyond the 16 that start a swap, and the touch stays down until injectTouchEnded.
  d->injectTouchMoved(1, from + engine::Vec2(20, 0));
  advance(0.3);  // the pieces are moving back now
  d->injectTouchEnded(1, from + engine::Vec2(20, 0));
  advance(0.2);
  EXPECT_TRUE(KernelGame::ControlTouch) << "the swap-back ended and unlocked the board";
  EXPECT_EQ(board(), kNoLine);
  EXPECT_EQ(KernelGame::getPepperItem(0, 0)->getPosition(), KernelGame::MyKernelGame->getPoint(0, 0));
}

}  // namespace
