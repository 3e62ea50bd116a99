// Resolving matches: merging into the centre, growth, score, bombs, chains.
#include <set>

#include "engine/core/render.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "tests/board/board_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// Vegetables among the play field's children: the board's own and the flying copies.
size_t vegetables(KernelGame* field) {
  size_t n = 0;
  for (engine::Node* child : field->getChildren())
    if (dynamic_cast<PepperBox*>(child)) ++n;
  return n;
}

class Resolution : public BoardTest {
 protected:
  // Resolves the match through (row, col) as a swap would.
  void resolveAt(int row, int col) { ASSERT_TRUE(KernelGame::MyKernelGame->ValidationItem(row, col, true)); }
};

struct GrowthCase {
  const char* name;
  std::string line;  // the bottom row; the match is resolved at column 0
  int grade;         // the centre's grade after the growth step
  int score;
  bool queuedAsBomb;
};

TEST_F(Resolution, TheCentreTakesTheSumOfTheGradesMinusOne) {
  const GrowthCase cases[] = {
      {"three_grade_1", "11 11 11 41", 2, 200, false},
      {"grade_2_and_two_grade_1", "12 11 11 41", 3, 400, false},
      {"four_grade_1", "11 11 11 11", 3, 400, false},
      {"three_grade_3_caps_at_6", "13 13 13 41", 6, 0, true},
  };
  for (const GrowthCase& c : cases) {
    openAsWritten({"31 41 51 31", "41 51 31 41", c.line});
    resolveAt(0, 0);
    EXPECT_EQ(KernelGame::Game_Score, c.score) << c.name;
    EXPECT_EQ(KernelGame::MyKernelGame->bombQueue.size(), c.queuedAsBomb ? 1u : 0u) << c.name;
    advance(0.2);
    EXPECT_EQ(KernelGame::getPepperItem(0, 0)->grade, c.grade) << c.name;
  }
}

TEST_F(Resolution, MembersLeaveAtOnceAndTheirCopiesFlyToTheCentre) {
  KernelGame* field = openAsWritten({"31 41 51 31", "41 51 31 41", "11 11 11 41"});
  size_t before = vegetables(field);
  resolveAt(0, 1);
  EXPECT_EQ(board()[2], "-- 11 -- 41");
  EXPECT_EQ(vegetables(field), before - 2 + 2) << "two copies replace the two members";
  advance(0.2);
  EXPECT_EQ(vegetables(field), before - 2) << "the copies are removed on arrival";
}

// The sparkles where the members stood and the sparkles of the growing
// centre are drawn together over the vegetables: one batch after theirs.
TEST_F(Resolution, TheLinesSparklesAreDrawnWithTheCentresOverTheVegetables) {
  KernelGame* field = openAsWritten({"31 41 51 31", "41 51 31 41", "11 11 11 41"});
  resolveAt(0, 1);
  advance(0.3);  // the centre has grown; the members' sparkles still fly
  std::set<const engine::Texture*> vegetables;
  for (engine::Node* child : field->getChildren())
    if (auto* p = dynamic_cast<PepperBox*>(child)) vegetables.insert(p->getTexture().get());
  engine::RenderQueue q;
  field->visit(q, engine::AffineTransform(), engine::DrawState());
  std::vector<std::size_t> sparkles;
  std::size_t lastVegetables = 0;
  for (std::size_t i = 0; i < q.batches().size(); ++i) {
    const engine::RenderBatch& b = q.batches()[i];
    if (b.blend == engine::BlendMode::Additive) sparkles.push_back(i);
    if (vegetables.count(b.texture)) lastVegetables = i;
  }
  ASSERT_EQ(sparkles.size(), 1u);
  EXPECT_GT(sparkles[0], lastVegetables);
  EXPECT_GT(q.batches()[sparkles[0]].quadCount, 20u) << "the members' and the centre's sparkles";
}

TEST_F(Resolution, PauseTimeFollowsTheShapeOfTheMatch) {
  struct Case {
    const char* name;
    std::string line;
    float pauseBefore, pauseAfter;
  };
  const Case cases[] = {
      {"plain_three_leaves_it", "11 11 11 41", 0.5f, 0.5f},
      {"four_after_nothing", "11 11 11 11", 0.f, 0.4f},
      {"four_after_a_long_pause", "11 11 11 11", 0.5f, 0.9f},
  };
  for (const Case& c : cases) {
    openAsWritten({"31 41 51 31", "41 51 31 41", c.line});
    KernelGame::PauseTime = c.pauseBefore;
    resolveAt(0, 0);
    EXPECT_FLOAT_EQ(KernelGame::PauseTime, c.pauseAfter) << c.name;
  }
}

TEST_F(Resolution, ARefillFollowsPauseTimePlus04Seconds) {
  LevelEntry entry;
  entry.show = "0:0:0:0:0:10";
  openAsWritten({"31 41 21 31", "41 21 31 41", "11 11 11 11"}, entry);
  resolveAt(0, 0);  // a four: PauseTime 0.4, refill 0.8 s later
  advance(0.79);
  EXPECT_EQ(cell(0, 1), "--");
  advance(0.01);
  EXPECT_NE(cell(0, 1), "--");
}

TEST_F(Resolution, ACatalystMemberFliesNoCopyButIsCleared) {
  LevelEntry entry;
  entry.condition = "5:99";  // a slot for another kind: no collect icons fly
  KernelGame* field = openAsWritten({"31 41 51 31", "41 51 31 41", "01 01 01 41"}, entry);
  KernelGame::getPepperItem(0, 1)->SetPepperToToolsWithType(9);
  size_t before = vegetables(field);
  resolveAt(0, 0);
  EXPECT_EQ(board()[2], "1 -- -- 41");
  EXPECT_EQ(vegetables(field), before - 2 + 1) << "only the plain member gets a flying copy";
}

TEST_F(Resolution, AChainedMemberBreaksItsChainAndIsCleared) {
  openAsWritten({"31 41 51 31", "41 51 31 41", "11 11/86 11 41"});
  KernelGame::Contingent_IronNumber = 1;
  resolveAt(0, 0);
  EXPECT_EQ(board()[2], "11 -- -- 41");
  EXPECT_EQ(KernelGame::Contingent_IronNumber, 0);
}

TEST_F(Resolution, ClearingAGrade6UnderIceThatAHitCannotChangeStops) {
  // Ice 78 takes hits without changing; its bomb vegetable stays instead of being hit for ever.
  KernelGame* field = openAsWritten({"31 41", "16/78 41"});
  field->doClearPeppAcion(KernelGame::getPepperItem(0, 0), true, true, 0.8f);
  EXPECT_EQ(cell(0, 0), "16/78");
}

TEST_F(Resolution, ClearingAGrade6VegetableLeavesTheBombQueue) {
  KernelGame* field = openAsWritten({"31 41", "16 41"});
  PepperBox* bomb = KernelGame::getPepperItem(0, 0);
  field->PushBackBomb(bomb, -1);
  field->PushBackBomb(bomb, -1);
  EXPECT_EQ(field->bombQueue.size(), 1u) << "no vegetable twice";
  field->doClearPeppAcion(bomb, true, true, 0.8f);
  EXPECT_TRUE(field->bombQueue.empty());
  EXPECT_EQ(cell(0, 0), "--");
  EXPECT_EQ(takeSounds(), (std::vector<std::string>{"PepperBomb.mp3"}));
}

TEST_F(Resolution, ABombPieceAtTheCentreBecomesAVegetableOfTheNewGrade) {
  openAsWritten({"31 41 51 31", "41 51 31 41", "11 11 11 41"});
  PepperBox* centre = KernelGame::getPepperItem(0, 0);
  centre->SetPepperToToolsWithType(17);
  resolveAt(0, 0);
  advance(0.2);
  EXPECT_FALSE(centre->bombToolFlag);
  EXPECT_EQ(centre->typeCode, 11) << "grade 0 + 1 + 1 - 1";
}

}  // namespace
