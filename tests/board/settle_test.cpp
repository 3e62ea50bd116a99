// The settle step: what the board does once the refill has come to rest.
#include <algorithm>

#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "tests/board/board_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// Dragging (1, 2) down makes 11 11 11 in the bottom row; new vegetables (21) make no line.
const Rows kOneLine = {"31 41 51 21",
                       "41 51 11 31",
                       "11 11 21 41"};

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
}

TEST_F(Settle, ReachingTheTargetEndsTheLevel) {
  LevelEntry entry;
  entry.show = "0:0:10:0:0:0";
  entry.condition = "1:3";   // three vegetables of kind 1: the line itself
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
