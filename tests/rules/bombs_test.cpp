// The bomb queue, one explosion, the chain and the grand clearance.
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "game/progress/daily_task_system.h"
#include "tests/rules/rules_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// Packs type, row and column into one number, so a bomb of type 26 at row 0, column 1 reads 2601.
// Row and column must stay below 10.
std::vector<int> queueCodes(KernelGame* field) {
  std::vector<int> out;
  for (const auto& b : field->bombQueue) out.push_back(b->typeCode * 100 + b->row * 10 + b->col);
  return out;
}

// In the board strings the first digit is the kind and the second the grade; grade 6 is a bomb.
TEST_F(RulesTest, TheQueueInsertsANewBombByKindAndKeepsEachBombOnce) {
  KernelGame* field = openAsWritten({"16 26 36 26"});
  PepperBox* a = KernelGame::getPepperItem(0, 0);  // kind 1
  PepperBox* b = KernelGame::getPepperItem(0, 1);  // kind 2
  PepperBox* c = KernelGame::getPepperItem(0, 2);  // kind 3
  PepperBox* d = KernelGame::getPepperItem(0, 3);  // kind 2
  // -1 appends at the back; 0 inserts at the front, or behind the leading bombs of the same kind.
  field->PushBackBomb(a, -1);
  field->PushBackBomb(b, 0);  // head of another kind: to the very front
  EXPECT_EQ(queueCodes(field), (std::vector<int>{2601, 1600}));
  field->PushBackBomb(d, 0);  // behind the leading run of its own kind
  EXPECT_EQ(queueCodes(field), (std::vector<int>{2601, 2603, 1600}));
  // Only this call adds an entry. The next two push bombs that are already queued, and those keep
  // their places whichever end is asked for.
  field->PushBackBomb(c, -1);
  field->PushBackBomb(a, 0);
  field->PushBackBomb(c, -1);
  EXPECT_EQ(queueCodes(field), (std::vector<int>{2601, 2603, 1600, 3602}));
}

TEST_F(RulesTest, ABombMadeByTheHeadGoesToTheFrontOfTheRest) {
  KernelGame* field = openAsWritten({"16 15 26 31 41"});
  field->PushBackBomb(KernelGame::getPepperItem(0, 0), -1);
  field->PushBackBomb(KernelGame::getPepperItem(0, 2), -1);
  // The head leaves the queue and scores at once, while its meteor is still in flight. The 15
  // beside it becomes a 16 on landing and goes ahead of the waiting 26, since the head then is of
  // another kind.
  field->doBombQueueStep();
  EXPECT_EQ(KernelGame::Game_Score, 1100);
  EXPECT_EQ(field->bombChain, 1);
  advance(0.1);  // the meteor (one cell, 0.065 s) has landed; the bomb has gone after its swell
  EXPECT_EQ(cell(0, 0), "--");
  EXPECT_EQ(queueCodes(field), (std::vector<int>{1601, 2602}));
}

TEST_F(RulesTest, EachBombOfAChainScoresMoreUpToTheNinth) {
  const struct {
    // 1000 + 100 for each bomb of the chain including this one: with 8 before it, the ninth scores
    // 1900.
    int chain;
    int points;
  } cases[] = {{0, 1100}, {1, 1200}, {8, 1900}};
  for (const auto& c : cases) {
    KernelGame* field = openAsWritten({"16 21 31"});
    field->bombChain = c.chain;
    field->PushBackBomb(KernelGame::getPepperItem(0, 0), -1);
    field->doBombQueueStep();
    EXPECT_EQ(KernelGame::Game_Score, c.points) << c.chain;
    EXPECT_EQ(field->bombChain, c.chain + 1) << c.chain;
    EXPECT_EQ(countSounds("PepperBomb.mp3"), 0) << "the bomb goes off after its 0.1 s swell";
    advance(0.1);
    EXPECT_EQ(countSounds("PepperBomb.mp3"), 1) << c.chain;
    // Empties the recorded sounds, so the count in the next case starts from zero.
    takeSounds();
  }
}

TEST_F(RulesTest, ABombHitsTheStonesAroundItButNotTheIce) {
  KernelGame* field = openAsWritten({"31 /68 51", "/66 16 21/77", "41 51 31"});
  // No other vegetable of kind 1 is on this board, so no meteor flies and the changes come from
  // the blast alone. The /68 above drops to /67, the /66 on the left disappears, and the iced
  // 21/77 on the right stays as it was.
  field->PushBackBomb(KernelGame::getPepperItem(1, 1), -1);
  field->doBombPepperAction(KernelGame::getPepperItem(1, 1));
  EXPECT_TRUE(field->bombQueue.empty()) << "the bomb leaves the queue at once";
  advance(0.1);
  EXPECT_EQ(board(), Rows({"31 /67 51", "-- -- 21/77", "41 51 31"}));
}

TEST_F(RulesTest, AfterTheMeteorsTheBombRefillsTheBoard) {
  LevelEntry entry;
  entry.show = "0:0:0:0:0:10";
  KernelGame* field = openAsWritten({"16 21 31 41 11"}, entry);  // meteor to (0, 4): 4 cells, 0.26 s
  field->PushBackBomb(KernelGame::getPepperItem(0, 0), -1);
  field->doBombQueueStep();
  // The refill is due 0.26 + 0.35 = 0.61 s after the step. The test looks at 0.59 s and at 0.63 s,
  // so a delay that is off by more than 0.02 s fails.
  advance(0.26 + 0.35 - 0.02);
  EXPECT_EQ(cell(0, 0), "--");
  advance(0.04);
  EXPECT_NE(cell(0, 0), "--") << "refilled max(0.15, longest flight) + 0.35 s later";
}

TEST_F(RulesTest, TheTenthBombSetsOffTheGrandClearance) {
  KernelGame* field = openAsWritten({"31 41 51 21/77 26/76", "16 12 13 11 41"});
  // Nine bombs are taken as already exploded, which makes the next step the tenth without playing
  // the chain through.
  field->bombChain = 9;
  field->PushBackBomb(KernelGame::getPepperItem(0, 0), -1);
  field->PushBackBomb(KernelGame::getPepperItem(1, 4), -1);
  // The tenth step clears the queue and the chain count together, so the second queued bomb goes
  // with the clearance and does not start a chain of its own.
  field->doBombQueueStep();
  EXPECT_EQ(countSounds("10Bomb_4.mp3") + countSounds("10Bomb_1.mp3"), 0) << "no chain sound";
  EXPECT_NE(firstEvent("grand_clearance").name, "");
  // firstEvent gives an event with an empty name when none was recorded.
  EXPECT_EQ(firstEvent("bomb").name, "") << "the tenth bomb is not exploded singly";
  EXPECT_TRUE(field->bombQueue.empty());
  EXPECT_EQ(field->bombChain, 0);
  // The 16 and the iced 26 count alike: 2 * 2000.
  EXPECT_EQ(KernelGame::Game_Score, 4000) << "2000 for each grade-6 vegetable, at once";
  EXPECT_EQ(countSounds("PepperBomb.mp3"), 1) << "one bomb sound for the whole clearance";
  advance(0.5);
  // The 12 adds 200 and the 13 adds 400, which makes 4600; the three uncovered kinds of the top
  // row are grade 1 and add nothing.
  EXPECT_EQ(KernelGame::Game_Score, 4000 + 200 + 400 + 3 * 0) << "grades 2 and 3 after their jumps";
  EXPECT_EQ(board(), Rows({"31 41 51 21/77 --", "-- -- -- 11 41"}))
      << "grade 1 stays; under ice only grade 6 goes (its ice breaks)";
}

TEST_F(RulesTest, AGrandClearanceOfGrade1VegetablesOnlyRefills) {
  KernelGame* field = openAsWritten({"11 21 11", "41 11 51"});
  // Calls the clearance directly, with no bomb and no chain, to show that it ends properly when it
  // finds nothing to take.
  field->doFinalBigBombAction();
  advance(0.7);
  EXPECT_EQ(board(), Rows({"11 21 11", "41 11 51"}));
  EXPECT_EQ(KernelGame::Game_Score, 0);
  EXPECT_EQ(field->bigBombSoundState, 0) << "reset when the clearance's refill starts";
}

TEST_F(RulesTest, TheRingsComeWithTheThirdBombAndTheJewelWithTheFourth) {
  // Each effect is checked one bomb before it starts and at its start. The count is of bombs
  // before this one, so 2 means the third bomb and 3 the fourth.
  const struct {
    int chain;  // bombs already exploded in this chain
    bool rings, jewel;
  } cases[] = {{0, false, false}, {1, false, false}, {2, true, false}, {3, true, true}};
  for (const auto& c : cases) {
    KernelGame* field = openAsWritten({"16 21 31"});
    field->bombChain = c.chain;
    field->PushBackBomb(KernelGame::getPepperItem(0, 0), -1);
    field->doBombQueueStep();
    EXPECT_EQ(field->getChildByTag(-87211) != nullptr, c.rings) << c.chain;
    EXPECT_EQ(field->getChildByTag(-87212) != nullptr, c.rings) << c.chain;
    EXPECT_EQ(field->rules.colorJewel != nullptr, c.jewel) << c.chain;
  }
}

TEST_F(RulesTest, FromTheThirdBombOfAChainTheRingsAndTheJewelShow) {
  KernelGame* field = openAsWritten({"16 21 31"});
  field->bombChain = 3;
  field->PushBackBomb(KernelGame::getPepperItem(0, 0), -1);
  field->doBombQueueStep();
  EXPECT_NE(field->getChildByTag(-87211), nullptr);
  EXPECT_NE(field->getChildByTag(-87212), nullptr);
  ASSERT_NE(field->rules.colorJewel, nullptr);
  // Clears the rings along with the jewel and sets the jewel pointer to null, so nothing keeps
  // pointing at a removed node.
  field->ClearColor_Jewel();
  EXPECT_EQ(field->getChildByTag(-87211), nullptr);
  EXPECT_EQ(field->rules.colorJewel, nullptr);
}

}  // namespace

namespace {

TEST_F(RulesTest, TenQueuedBombsChainThroughTheSettleStepsIntoTheGrandClearance) {
  LevelEntry entry;
  entry.show = "0:0:0:0:10:10";
  KernelGame* field = openAsWritten({"06 16 26 36 06", "41 51 41 51 41", "16 26 36 06 16", "51 41 51 41 51"}, entry);
  // Queues the ten bombs row by row, each at the back. The rows between them hold only grade 1, so
  // they add none.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c)
      if (KernelGame::getPepperItem(r, c)->grade == 6) field->PushBackBomb(KernelGame::getPepperItem(r, c), -1);
  ASSERT_EQ(field->bombQueue.size(), 10u);
  // Input is shut off as it is during a move. The settle step started next has to work through the
  // queue by itself and open input again at the end.
  KernelGame::ControlTouch = false;
  field->doDownActionKernel();
  advance(30.0);

  std::vector<int> chain;
  int bombPoints = 0;
  bool clearanceAfterNinth = false;
  // The events are in order of time, so the size of `chain` when the clearance arrives tells how
  // many single bombs came before it. The tenth bomb leaves no "bomb" event, which is why the list
  // ends at 9.
  for (const RuleEvent& e : events_) {
    if (e.name == "bomb") chain.push_back(field_(e, "chain"));
    if (e.name == "grand_clearance") clearanceAfterNinth = chain.size() == 9;
    // Picks out scores in the range of single bombs, 1100 to 1900; the 2000 points for each bomb
    // in the clearance fall outside it.
    if (e.name == "score" && field_(e, "points") >= 1100 && field_(e, "points") <= 1900)
      bombPoints += field_(e, "points");
  }
  EXPECT_EQ(chain, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(clearanceAfterNinth);
  EXPECT_EQ(bombPoints, 13500) << "1100 + 1200 + ... + 1900";
  EXPECT_TRUE(field->bombQueue.empty());
  EXPECT_EQ(field->bombChain, 0);
  EXPECT_TRUE(field->acceptsInput());
}

}  // namespace

namespace {

TEST_F(RulesTest, ABombThatLeftTheBoardBeforeItsTurnIsPassedOver) {
  KernelGame* field = openAsWritten({"16 21 26 31"});
  PepperBox* gone = KernelGame::getPepperItem(0, 0);
  field->PushBackBomb(gone, -1);
  field->PushBackBomb(KernelGame::getPepperItem(0, 2), -1);
  // The queue holds plain pointers and removing a vegetable does not take its entry out, so the
  // step must check that the head is still on the board before exploding it.
  field->removePepper(gone);  // taken some other way, its queue entry left behind
  // One call is enough: it drops the stale entry and goes on to the bomb at column 2. The dropped
  // one does not count, so the chain is 1.
  field->doBombQueueStep();
  RuleEvent bomb = firstEvent("bomb");
  EXPECT_EQ(field_(bomb, "col"), 2);
  EXPECT_EQ(field_(bomb, "chain"), 1);
  EXPECT_TRUE(field->bombQueue.empty());
  EXPECT_EQ(KernelGame::Game_Score, 1100) << "only the bomb on the board scores";
}

}  // namespace

namespace {

struct BombMeteorCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<std::string> after;  // once the meteors have landed, before the refill
  // Bombs waiting after the landing. The exploded one has left, so this is 1 only where a grade 5
  // grew into a bomb.
  size_t queued;
};

class BombMeteors : public RulesTest, public ::testing::WithParamInterface<BombMeteorCase> {};

TEST_P(BombMeteors, LandOnEveryOtherVegetableOfTheBombsKind) {
  const BombMeteorCase& c = GetParam();
  KernelGame* field = openAsWritten(c.rows);
  // The exploding bomb is taken from the first cell, so each case must begin with a 16.
  field->PushBackBomb(KernelGame::getPepperItem(0, 0), -1);
  field->doBombQueueStep();
  advance(0.3);  // three cells of flight: 0.195 s; the refill comes 0.35 s after the last landing
  EXPECT_EQ(board(), c.after);
  EXPECT_EQ(field->bombQueue.size(), c.queued);
}

// A meteor raises its target by one grade: 12 to 13, 14 to 15. Ice takes the hit for its
// vegetable, 77 to 76, while a chain does not. Bombs already on the board are neither changed nor
// queued, so the second 16 in the last case stays and the queue is empty.
INSTANTIATE_TEST_SUITE_P(
    Boards, BombMeteors,
    ::testing::Values(BombMeteorCase{"grow_below_grade_6", {"16 12 21 14"}, {"-- 13 21 15"}, 0},
                      BombMeteorCase{"ice_takes_the_hit_instead", {"16 12/77 21"}, {"-- 12/76 21"}, 0},
                      BombMeteorCase{"a_chained_vegetable_grows_under_its_chain", {"16 12/86 21"}, {"-- 13/86 21"}, 0},
                      BombMeteorCase{"a_grade_5_becomes_the_next_bomb", {"16 21 15"}, {"-- 21 16"}, 1},
                      BombMeteorCase{"other_kinds_and_bombs_are_left", {"16 26 16 21"}, {"-- 26 16 21"}, 0}),
    [](const ::testing::TestParamInfo<BombMeteorCase>& i) { return std::string(i.param.name); });

TEST_F(RulesTest, TheTenthBombFinishesTheColourJewelAndCountsIt) {
  LevelEntry entry;
  entry.condition = "100:1";
  KernelGame* field = openAsWritten({"16 21 31"}, entry);
  // The daily counter belongs to a singleton that other tests may have raised, so only the
  // difference is checked.
  const int before = DailyTaskSystem::getInstance()->colorJewelsToday;
  field->bombChain = 8;
  field->PushBackBomb(KernelGame::getPepperItem(0, 0), -1);
  field->doBombQueueStep();  // the ninth bomb: the jewel grows
  ASSERT_NE(field->rules.colorJewel, nullptr);
  // Kept here because the clearance sets rules.colorJewel to null, and the last check still needs
  // the node.
  engine::Node* jewel = field->rules.colorJewel;
  EXPECT_EQ(KernelGame::MycollectTag[0][1], 1) << "a jewel of eight bombs counts nothing yet";
  // The chain is set to nine by hand, so no time has to pass between the two bombs.
  field->bombChain = 9;
  field->PushBackBomb(KernelGame::getPepperItem(0, 1), -1);
  // The queue holds a pointer, so the 21 can be made a bomb after it was queued, as long as that
  // happens before the step.
  KernelGame::getPepperItem(0, 1)->ResetPeppType_WithLevel(6);
  field->doBombQueueStep();  // the tenth: the grand clearance
  // The goal "100:1" starts at 1 and counts down, so 0 means that it is met.
  EXPECT_EQ(KernelGame::MycollectTag[0][1], 0) << "the finished jewel is collected";
  EXPECT_EQ(DailyTaskSystem::getInstance()->colorJewelsToday, before + 1);
  EXPECT_EQ(field->rules.colorJewel, nullptr);
  EXPECT_EQ(jewel->getParent(), field) << "the finished jewel stays on the play field";
}

}  // namespace
