// The move search, the idle hint and the reshuffle of a dead board.
#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "game/board/play_tags.h"
#include "tests/board/board_fixture.h"

namespace {

using Rows = std::vector<std::string>;

struct SearchCase {
  const char* name;
  Rows rows;
  int row, col, dr, dc;  // X and the direction tried
  int result;            // 0 none, 1 along, 2 across
};

const SearchCase kSearch[] = {
    // X, P1 beside it, a different piece after P1 and a same-kind one above that piece.
    {"along_the_direction", {"41 51 11", "11 11 21"}, 0, 0, 0, 1, 1},
    {"across_the_direction", {"41 11 51", "11 21 31", "51 11 41"}, 1, 0, 0, 1, 2},
    {"nothing_to_gain", {"41 51 31", "11 21 31", "51 41 21"}, 1, 0, 0, 1, 0},
    {"the_piece_to_swap_in_is_iced", {"41 51 11/77", "11 11 21"}, 0, 0, 0, 1, 0},
    {"the_piece_to_swap_in_is_chained", {"41 51 11/86", "11 11 21"}, 0, 0, 0, 1, 0},
    {"a_chained_piece_may_stand_in_the_line", {"41 51 11", "11 11/86 21"}, 0, 0, 0, 1, 1},
    {"a_chained_side_piece_may_stand_across", {"41 11/86 51", "11 21 31", "51 11 41"}, 1, 0, 0, 1, 2},
};

class MoveSearch : public BoardTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(MoveSearch, FindsTheMoveThroughX) {
  const SearchCase& c = GetParam();
  KernelGame* field = openAsWritten(c.rows);
  PepperBox* x = KernelGame::getPepperItem(c.row, c.col);
  EXPECT_EQ(field->isNotRestart(x->typeCode, c.row, c.col, c.dr, c.dc, false), c.result);
}

INSTANTIATE_TEST_SUITE_P(Boards, MoveSearch, ::testing::ValuesIn(kSearch),
                         [](const auto& info) { return std::string(info.param.name); });

class DeadBoard : public BoardTest {};

const Rows kDead = {"11 21 31", "21 31 41", "31 41 51"};

TEST_F(DeadBoard, TheDeadBoardTest) {
  KernelGame* field = openAsWritten(kDead);
  EXPECT_EQ(field->validationBoxs(), 1);
  // A swap that would make a line of four still counts: it contains a line of three.
  openAsWritten({"41 51 11 11", "11 11 21 31"});
  EXPECT_EQ(KernelGame::MyKernelGame->validationBoxs(), 0);
}

TEST_F(DeadBoard, TheHintRocksTheThreeVegetablesOfAMoveAndShowsTheirDots) {
  KernelGame* field = openAsWritten({"41 51 11", "11 11 21"});
  advance(6.0);  // the hint timer's first call
  for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 2}}) {
    PepperBox* p = KernelGame::getPepperItem(r, c);
    EXPECT_EQ(p->getNumberOfRunningActionsByTag(playTags::kHintAction), 1u) << r << "," << c;
    EXPECT_TRUE(KernelGame::guandianBox_Arr[KernelGame::cellIndex(r, c)]->isVisible());
  }
  EXPECT_EQ(KernelGame::getPepperItem(0, 2)->getNumberOfRunningActionsByTag(playTags::kHintAction), 0u);
  advance(3.3);  // X and P1: 0.5 + 3 x 0.8 + 0.2 + 0.2 s
  EXPECT_FALSE(KernelGame::guandianBox_Arr[KernelGame::cellIndex(0, 0)]->isVisible());
  EXPECT_TRUE(KernelGame::guandianBox_Arr[KernelGame::cellIndex(1, 2)]->isVisible()) << "N swings 0.6 s longer";
  (void)field;
}

// The glow under each vegetable of the hinted move and the arrow from the one
// to move towards its cell: N down into P2's cell, or X across into T's.
struct HintMarksCase {
  const char* name;
  Rows rows;
  std::pair<int, int> from, to;  // the cells the arrow joins
  float rotation;                // clockwise degrees: 0 right, 90 down
};

class HintMarks : public BoardTest, public ::testing::WithParamInterface<HintMarksCase> {};

TEST_P(HintMarks, GlowUnderTheMoveAndPointItsWayUntilATouchOrTheirEnd) {
  const HintMarksCase& k = GetParam();
  KernelGame* field = openAsWritten(k.rows);
  auto marks = [field] {
    std::vector<engine::Node*> out;
    for (engine::Node* n : field->getChildren())
      if (n->getTag() == playTags::kHintMark) out.push_back(n);
    return out;
  };
  advance(6.0);
  const std::vector<engine::Node*> shown = marks();
  ASSERT_EQ(shown.size(), 4u) << "three glows and an arrow";
  const engine::Node* arrow = shown.back();
  const engine::Vec2 from = field->getPoint(k.from.first, k.from.second), to = field->getPoint(k.to.first, k.to.second);
  EXPECT_NEAR(arrow->getRotation(), k.rotation, 0.01f);
  // Between the two cells, on the line that joins them.
  const engine::Vec2 at = arrow->getPosition();
  EXPECT_GE(at.x, std::min(from.x, to.x) - 0.5f);
  EXPECT_LE(at.x, std::max(from.x, to.x) + 0.5f);
  EXPECT_GE(at.y, std::min(from.y, to.y) - 0.5f);
  EXPECT_LE(at.y, std::max(from.y, to.y) + 0.5f);

  drag(k.from.first, k.from.second, 'd', 0.f);  // a touch that swaps nothing
  EXPECT_TRUE(marks().empty()) << "a touch takes them away with the rocking";
  advance(6.1);  // the timer, which a touch leaves running, shows the move again
  EXPECT_EQ(marks().size(), 4u);
  advance(3.9);  // left alone the marks go by themselves
  EXPECT_TRUE(marks().empty());
}

const HintMarksCase kHintMarks[] = {
    {"the_piece_to_swap_in_goes_down", {"41 51 11", "11 11 21"}, {1, 2}, {0, 2}, 90.f},
    {"x_goes_across_between_its_two_sides", {"41 11 51", "11 21 31", "51 11 41"}, {1, 0}, {1, 1}, 0.f},
};
INSTANTIATE_TEST_SUITE_P(Moves, HintMarks, ::testing::ValuesIn(kHintMarks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeadBoard, WithNoMoveTheHintShowsNothing) {
  openAsWritten(kDead);
  advance(6.0);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(KernelGame::getPepperItem(r, c)->getNumberOfRunningActions(), 0u);
}

TEST_F(DeadBoard, AReshuffleBlocksTouchesFor09SecondsAndKeepsObstacles) {
  KernelGame* field = openAsWritten({"11 21 31/77", "21 31 41", "31 41 51"});
  engine::Scene* scene = level_.scene;
  size_t before = scene->getChildrenCount();
  field->ReSetPeppers();
  EXPECT_EQ(scene->getChildrenCount(), before + 2) << "the blocking layer and its timer";
  EXPECT_EQ(takeSounds(), (std::vector<std::string>{"switch.mp3"}));
  drag(1, 1, 'd');
  EXPECT_EQ(takeSounds(), (std::vector<std::string>{})) << "the blocking layer swallows the touch";
  EXPECT_EQ(cell(2, 2), "31/77") << "a vegetable under an obstacle stays";
  engine::Node* blocker = nullptr;
  for (engine::Node* n : scene->getChildren())
    if (n->getLocalZOrder() == 100) blocker = n;
  ASSERT_NE(blocker, nullptr);
  engine::Ref<engine::Node> keep(blocker);
  advance(0.89);
  EXPECT_EQ(blocker->getParent(), scene);
  advance(0.01);
  EXPECT_EQ(blocker->getParent(), nullptr) << "removed after 0.9 s";
}

TEST_F(DeadBoard, AShuffledBoardHoldingALineIsResolvedWithTheInputLocked) {
  // Two kinds on a 4 x 4 board: almost every shuffle makes a line; seed 7 does.
  KernelGame* field = openAsWritten({"11 21 11 21", "21 11 21 11", "11 21 11 21", "21 11 21 11"});
  field->ReSetPeppers();
  ASSERT_TRUE(field->ValidationAll(false)) << "choose a seed whose shuffle lines up";
  advance(0.8);
  EXPECT_FALSE(KernelGame::ControlTouch);
  EXPECT_GT(KernelGame::Game_Score, 0);
}

TEST_F(DeadBoard, ADeadBoardAfterTheSettleStepIsReshuffled) {
  KernelGame* field = openAsWritten(kDead);
  field->FillPepper();  // nothing to fill: straight to the settle step
  advance(0.001);
  EXPECT_TRUE(KernelGame::ControlTouch);
  EXPECT_EQ(takeSounds(), (std::vector<std::string>{"toubaoshi.mp3", "switch.mp3"}));
}

TEST_F(DeadBoard, ABoardNoShuffleCanHelpGetsVegetablesChangedSoAMoveExists) {
  // Every vegetable a different kind: no arrangement has a move. After the
  // first reshuffle the board is changed instead of shuffled for ever.
  KernelGame* field = openAsWritten({"01 11 21", "31 41 51"});
  field->ReSetPeppers();
  advance(0.8 + 0.01);
  EXPECT_EQ(field->validationBoxs(), 0);
  EXPECT_FALSE(field->ValidationAll(false));
  takeSounds();
  advance(5.0);
  EXPECT_EQ(takeSounds(), (std::vector<std::string>{})) << "no more reshuffles";
}

// A board some arrangement of which has a move is only ever reshuffled: the
// level keeps the vegetables it had, however many shuffles it takes.
TEST_F(DeadBoard, ABoardAShuffleCanHelpKeepsItsVegetables) {
  const Rows dead = {"11 21 31 11 11"};  // dead as it stands; 11 11 21 11 31 has a move
  for (long seed = 1; seed <= 24; ++seed) {
    engine::randomSeed(seed);
    KernelGame* field = openAsWritten(dead);
    ASSERT_EQ(field->validationBoxs(), 1);
    field->ReSetPeppers();
    advance(60.0);
    EXPECT_EQ(field->validationBoxs(), 0) << "seed " << seed;
    std::string kinds;
    for (int c = 0; c < 5; ++c) kinds += cell(0, c).substr(0, 1);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, "11123") << "seed " << seed << ": " << board()[0];
  }
}

// Whether some arrangement of the free vegetables has a move, against trying
// every arrangement (vegetables under obstacles stay where they are).
TEST_F(DeadBoard, AnArrangementWithAMoveIsFoundExactlyWhenOneExists) {
  const Rows boards[] = {
      {"11 21 31 11 11"},
      {"11 21 31 41 51"},
      {"11 11 21 21 31 31"},
      {"11 11/76 11 11"},
      {"11/86 21 11 11 31"},
      {"11/76 21 11 11 31"},
      {"11 21 31", "21 31 11"},
      {"11 21 41", "21 31 51", "31 41 11"},
      {"11 21/86 11", "21 31 41", "31 /68 51"},
      {"11 /68 11", "21 11 31", "41 /0 51"},
  };
  for (const Rows& rows : boards) {
    KernelGame* field = openAsWritten(rows);
    std::vector<PepperBox*> free;
    std::vector<int> codes;
    for (int r = 0; r < KernelGame::Row_InMap; ++r)
      for (int c = 0; c < KernelGame::Col_InMap; ++c)
        if (PepperBox* p = KernelGame::getPepperItem(r, c); p && !KernelGame::getObstacleItem(r, c)) {
          free.push_back(p);
          codes.push_back(p->kind());
        }
    const bool found = KernelGame::anyArrangementHasMove();
    std::sort(codes.begin(), codes.end());
    bool some = false;
    do {
      for (size_t i = 0; i < free.size(); ++i) free[i]->changeKind(codes[i]);
      some = field->validationBoxs() == 0;
    } while (!some && std::next_permutation(codes.begin(), codes.end()));
    EXPECT_EQ(found, some) << ::testing::PrintToString(rows);
  }
}

TEST_F(DeadBoard, ADeadStartBoardIsReshuffledBeforeTheFirstTouch) {
  open(kDead);
  EXPECT_EQ(takeSounds(), (std::vector<std::string>{})) << "open() drops the sounds of set-up";
  // The shuffle already happened inside open(); its animation is running.
  EXPECT_GT(KernelGame::getPepperItem(0, 0)->getNumberOfRunningActions(), 0u);
}

class Determinism : public BoardTest {};

TEST_F(Determinism, SameSeedSameBoardAndSameTurn) {
  auto play = [this](long seed) {
    engine::randomSeed(seed);
    open(std::vector<std::string>(9, ". . . . . . . . ."));
    std::vector<std::string> start = board();
    // Drag every cell right until one swap is accepted, then let the board settle.
    for (int r = 0; r < 9 && KernelGame::ControlTouch; ++r)
      for (int c = 0; c < 8 && KernelGame::ControlTouch; ++c) {
        drag(r, c, 'd');
        advance(0.3);
        if (KernelGame::Game_Moves < 20) break;
        advance(0.3);
      }
    advance(10.0);
    std::vector<std::string> end = board();
    end.insert(end.end(), start.begin(), start.end());
    end.push_back(std::to_string(KernelGame::Game_Score));
    return end;
  };
  std::vector<std::string> a = play(1234), b = play(1234), c = play(99);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace

namespace {

class FrameSizes : public BoardTest {};

TEST_F(FrameSizes, OneLongFrameAndSixHundredShortOnesGiveTheSameTurn) {
  auto play = [this](bool longFrame) {
    engine::randomSeed(5);
    openAsWritten({"31 41 51 21 11", "41 51 11 31 21", "11 11 21 41 51", "21 31 41 51 11", "31 41 51 11 21"});
    drag(3, 2, 's');
    if (longFrame) {
      engine::Director::getInstance()->frame(10.0);
    } else {
      advance(10.0);
    }
    std::vector<std::string> out = board();
    for (const std::string& s : takeSounds()) out.push_back(s);
    out.push_back(std::to_string(KernelGame::Game_Score) + " " + std::to_string(KernelGame::ControlTouch));
    return out;
  };
  std::vector<std::string> a = play(true), b = play(false);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.back(), "200 1") << "the line was resolved and the board handed back";
}

}  // namespace

namespace {

class NoMoveAtAll : public BoardTest {};

TEST_F(NoMoveAtAll, ABoardTooSmallForAnyMoveStopsReshuffling) {
  // Two cells: no arrangement and no change of kinds can ever make a line.
  KernelGame* field = openAsWritten({"11 21"});
  field->ReSetPeppers();
  advance(10.0);
  std::vector<std::string> s = takeSounds();
  EXPECT_EQ(std::count(s.begin(), s.end(), "switch.mp3"), 1) << "no arrangement can help: it gives up at once";
  EXPECT_TRUE(KernelGame::ControlTouch);
  EXPECT_TRUE(field->acceptsInput());
}

}  // namespace

namespace {

class RepairAlong : public BoardTest {};

TEST_F(RepairAlong, AOneRowBoardGetsAMoveAlongTheRow) {
  KernelGame* field = openAsWritten({"01 11 21 31 41"});
  ASSERT_EQ(field->validationBoxs(), 1);
  EXPECT_TRUE(field->repairDeadBoard());
  EXPECT_EQ(field->validationBoxs(), 0);
  EXPECT_FALSE(field->ValidationAll(false));
}

}  // namespace
