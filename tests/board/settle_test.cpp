// The settle step: what the board does once the refill has come to rest.
#include <algorithm>

#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "game/bridge/sdk_util.h"
#include "tests/board/board_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// Dragging (1, 2) down makes 11 11 11 in the bottom row; new vegetables (21) make no line.
const Rows kOneLine = {"31 41 51 21", "41 51 11 31", "11 11 21 41"};

class Settle : public BoardTest {
 protected:
  void playTheLine(const LevelEntry& entry) {
    openAsWritten(kOneLine, entry);
    drag(1, 2, 's');
    advance(3.0);
  }
  bool played(const std::string& file) {
    std::vector<std::string> s = takeSounds();
    return std::find(s.begin(), s.end(), file) != s.end();
  }
};

TEST_F(Settle, WithMovesLeftTheBoardIsHandedBack) {
  LevelEntry entry;
  entry.show = "0:0:10:0:0:0";
  playTheLine(entry);
  EXPECT_TRUE(KernelGame::ControlTouch);
  EXPECT_TRUE(KernelGame::MyKernelGame->levelRunning);
  EXPECT_FALSE(played("event_level_fail.mp3"));
}

TEST_F(Settle, TheLastMoveWithoutTheTargetOpensTheOutOfMovesOffer) {
  LevelEntry entry;
  entry.show = "0:0:10:0:0:0";
  entry.moves = 1;
  playTheLine(entry);
  EXPECT_EQ(KernelGame::Game_Moves, 0);
  EXPECT_TRUE(played("event_level_fail.mp3"));
  EXPECT_TRUE(KernelGame::MyKernelGame->levelRunning) << "the level goes on while the offer is open";
  EXPECT_FALSE(KernelGame::ControlTouch) << "no move can be played while the offer is open";
}

// Out of moves, the board refuses every further swap: the moves never go
// below 0 and the level can still be lost.
TEST_F(Settle, OutOfMovesTheBoardStaysLocked) {
  LevelEntry entry;
  entry.show = "0:0:10:0:0:0";
  entry.moves = 1;
  playTheLine(entry);
  ASSERT_EQ(KernelGame::Game_Moves, 0);
  PepperBox* a = nullptr;
  PepperBox* b = nullptr;
  ASSERT_TRUE(findLineSwap(KernelGame::MyKernelGame, a, b)) << "a line could still be made";
  const char dir = b->row > a->row ? 'w' : b->row < a->row ? 's' : b->col > a->col ? 'd' : 'a';
  const std::vector<std::string> before = board();
  drag(a->row, a->col, dir);
  advance(3.0);
  EXPECT_EQ(KernelGame::Game_Moves, 0);
  EXPECT_EQ(board(), before);
  EXPECT_FALSE(KernelGame::ControlTouch);
}

// The out-of-moves video is offered once per level, not once per run.
TEST_F(Settle, LeavingThePlayFieldOffersTheMovesVideoAgain) {
  openAsWritten(kOneLine);
  SDKUtil::getInstance()->extraMovesVideoUsed = true;
  openAsWritten(kOneLine);  // the next level's field replaces this one
  advance(0.1);
  EXPECT_FALSE(SDKUtil::getInstance()->extraMovesVideoUsed);
}

TEST_F(Settle, TheLastMoveOnAThiefLevelOpensTheOfferOnceAndTheThiefWaits) {
  LevelEntry entry;
  entry.show = "0:0:10:0:0:0";
  entry.moves = 1;
  entry.witch = true;
  playTheLine(entry);
  std::vector<std::string> s = takeSounds();
  EXPECT_EQ(std::count(s.begin(), s.end(), "event_level_fail.mp3"), 1);
  EXPECT_EQ(KernelGame::MyKernelGame->thiefCountdown, 0) << "her turn is still due once moves are added";
  EXPECT_FALSE(KernelGame::ControlTouch) << "the board waits for the offer's answer";
}

TEST_F(Settle, ReachingTheTargetEndsTheLevel) {
  LevelEntry entry;
  entry.show = "0:0:10:0:0:0";
  entry.condition = "1:3";  // three vegetables of kind 1: the line itself
  playTheLine(entry);
  EXPECT_FALSE(KernelGame::MyKernelGame->levelRunning);
  EXPECT_FALSE(KernelGame::ControlTouch) << "a won level is not handed back";
}

TEST_F(Settle, AWaitingBombGoesFirst) {
  LevelEntry entry;
  entry.show = "0:0:10:0:0:0";
  KernelGame* field = openAsWritten({"31 41 51 21", "41 51 16 31", "21 11 21 41"}, entry);
  field->PushBackBomb(KernelGame::getPepperItem(1, 2), -1);
  KernelGame::ControlTouch = false;
  field->doDownActionKernel();
  EXPECT_TRUE(field->bombQueue.empty());
  EXPECT_EQ(field->bombChain, 1);
  EXPECT_FALSE(KernelGame::ControlTouch) << "the bomb's refill settles later";
  advance(5.0);
  EXPECT_TRUE(KernelGame::ControlTouch);
  EXPECT_EQ(field->bombChain, 0) << "the chain ends when the board rests";
}

}  // namespace

namespace {

using Rows = std::vector<std::string>;

// Lines left standing on the board (placed by the level file) whose resolution
// is handed to a member that cannot take it. Whatever starts the next step, the
// board must come back to the player.
struct StandingLineCase {
  const char* name;
  Rows rows;
  int row, col;                      // the drag that starts it, or the bomb that goes off
  char dir;                          // w, a, s, d: a drag; 'b': a bomb; 'r': a reshuffle; ' ': a refill
  int grownRow = -1, grownCol = -1;  // where the grown centre ends up, if one must grow
};

const StandingLineCase kStandingLines[] = {
    // The swap makes a vertical line through a member of a standing cross, so
    // both swapped cells hand their match to that member.
    {"a_swap_into_a_standing_cross",
     {"31 11 51 11 41 51", "41 41 11 11 11 31", "51 51 11 11 51 41", "41 31 41 51 31 51"},
     3,
     1,
     'd',
     1,
     2},  // the grown centre falls one row
    // The crossing vegetable lies under an obstacle that lets it join lines but
    // keeps the whole-board pass from visiting it.
    {"a_plus_centred_under_obstacle_90_at_a_refill",
     {"21 11    31 41", "11 11/90 11 21", "31 11    41 51", "41 21    51 31"},
     0,
     0,
     ' '},
    {"an_L_with_its_corner_under_obstacle_95_at_a_refill",
     {"11/95 11 11 21", "11    21 31 41", "11    31 41 51", "21    41 51 31"},
     0,
     0,
     ' '},
    {"a_swap_line_beside_a_plus_under_obstacle_90",
     {"21 11    31 41 51", "11 11/90 11 21 31", "31 11    41 51 21", "41 21    51 31 51"},
     0,
     3,
     'w'},
    // A bomb with no vegetable of its kind to strike, beside a plus under obstacle 90.
    {"a_bomb_beside_a_plus_under_obstacle_90",
     {"21 11    31 41 21", "11 11/90 11 21 31", "31 11    41 56 21", "41 21    31 31 41"},
     1,
     3,
     'b'},
    // Chained arms (visited, but not moved by a reshuffle) round a centre under
    // obstacle 90; every free vegetable is a 21, so the reshuffle changes no kind.
    {"a_reshuffle_beside_a_plus_of_chained_arms",
     {"21    11/86 21    31/90 21", "11/86 11/90 11/86 21    31/90", "21    11/86 21    31/90 21",
      "31/90 21    31/90 21    31/90"},
     0,
     0,
     'r'},
};

class StandingLines : public BoardTest, public ::testing::WithParamInterface<StandingLineCase> {};

TEST_P(StandingLines, TheBoardIsHandedBack) {
  const StandingLineCase& c = GetParam();
  LevelEntry entry;
  entry.show = "10:0:10:0:0:0";  // new vegetables are 1 or 21
  KernelGame* field = openAsWritten(c.rows, entry);
  if (c.dir == ' ') {
    KernelGame::ControlTouch = false;
    field->FillPepper();
  } else if (c.dir == 'r') {
    field->ReSetPeppers();
  } else if (c.dir == 'b') {
    field->PushBackBomb(KernelGame::getPepperItem(c.row, c.col), -1);
    KernelGame::ControlTouch = false;
    field->doDownActionKernel();
  } else {
    drag(c.row, c.col, c.dir);
    EXPECT_FALSE(KernelGame::ControlTouch);
  }
  advance(5.0);
  EXPECT_TRUE(KernelGame::ControlTouch);
  if (c.grownRow >= 0) {
    EXPECT_GT(KernelGame::getPepperItem(c.grownRow, c.grownCol)->grade, 1) << "the crossing was resolved";
  }
  EXPECT_EQ(KernelGame::Game_Moves, c.dir == ' ' || c.dir == 'b' || c.dir == 'r' ? 20 : 19)
      << "a move is spent by a swap only";
}

INSTANTIATE_TEST_SUITE_P(Boards, StandingLines, ::testing::ValuesIn(kStandingLines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
