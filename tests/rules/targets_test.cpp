// Collect slots, shape recognition, score, stars and the five-more-moves offer.
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/res/label.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "game/progress/daily_task_system.h"
#include "game/progress/gold_prop_system.h"
#include "game/rules/score.h"
#include "tests/rules/rules_fixture.h"

namespace {

using Rows = std::vector<std::string>;
using Slots = std::vector<std::array<int, 2>>;

// Each entry of after is a slot's code and what it still needs. The codes are collected one after
// another without time passing, so MycollectTag has to be right at once, while collectTargets is
// compared after the icons have flown.
struct SlotCase {
  const char* name;
  int slots;
  std::string condition;
  std::vector<int> codes;  // collected in this order
  Slots after;
};

class Slot : public RulesTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(Slot, CountsTheCodesItAccepts) {
  const SlotCase& c = GetParam();
  LevelEntry entry;
  entry.conditionNumber = c.slots;
  entry.condition = c.condition;
  KernelGame* field = openAsWritten({"31 41 51"}, entry);
  for (int code : c.codes) field->CollectTargetCenter(code, {100, 100}, 0.8f);
  EXPECT_EQ(KernelGame::MycollectTag, c.after);
  advance(1.5);
  EXPECT_EQ(field->collectTargets, c.after) << "the display copy follows when the icons arrive";
}

// With "2:5,60:3" the code 26 takes slot 60 from 3 to 2 and the following 21 takes slot 2 from 5
// to 4, so one grade-6 vegetable counts once in each. A slot stops at zero: three stones against
// "68:2" leave 0. For kind 0 the codes are single digits; 1 and 5 count and 6 does not, which
// takes 3 to 1.
INSTANTIATE_TEST_SUITE_P(
    Codes, Slot,
    ::testing::Values(
        // A grade-6 vegetable is collected as its own code and then as grade 1 of its kind.
        SlotCase{"grade_6_counts_in_slot_60_and_in_its_kind", 2, "2:5,60:3", {26, 21}, {{{2, 4}}, {{60, 2}}}},
        SlotCase{"a_done_kind_slot_does_not_stop_slot_60", 2, "1:0,60:2", {16, 11}, {{{1, 0}}, {{60, 1}}}},
        SlotCase{"a_done_slot_stops_the_scan", 2, "3:0,60:2", {31}, {{{3, 0}}, {{60, 2}}}},
        SlotCase{"one_code_counts_in_several_slots", 2, "3:2,3:2", {32}, {{{3, 1}}, {{3, 1}}}},
        SlotCase{"grade_6_of_one_kind", 1, "26:2", {26, 21, 36}, {{{26, 1}}}},
        SlotCase{"kind_slot_ignores_grade_6", 1, "2:5", {26}, {{{2, 5}}}},
        SlotCase{"broken_stones", 1, "68:2", {68, 68, 68}, {{{68, 0}}}},
        SlotCase{"single_ice_in_slot_60", 1, "60:2", {76}, {{{60, 1}}}},
        SlotCase{"colour_jewels", 1, "100:1", {100}, {{{100, 0}}}},
        SlotCase{"kind_0", 1, "0:3", {1, 5, 6}, {{{0, 1}}}}),
    [](const ::testing::TestParamInfo<SlotCase>& i) { return std::string(i.param.name); });

// The flying icon of a plain vegetable waits for the vegetable's own flight
// (its delay less 0.3 s); every other icon leaves at once. Each flies 0.6 s.
TEST_F(RulesTest, TheSlotsDisplayFollowsWhenTheIconArrives) {
  // For a 31 with a delay of 0.8 s the icon waits 0.5 s and flies 0.6 s, arriving at 1.1 s. With a
  // delay of 0.2 s the wait would be negative and counts as none, so it arrives at 0.6 s.
  const struct {
    int code;
    float delay;
    size_t slot;
    double arrives;
  } cases[] = {{31, 0.8f, 0, 1.1}, {31, 0.2f, 0, 0.6}, {68, 0.6f, 1, 0.6}, {26, 0.8f, 2, 0.6}, {100, 0.6f, 3, 0.6}};
  for (const auto& c : cases) {
    LevelEntry entry;
    entry.conditionNumber = 4;
    entry.condition = "3:5,68:5,60:5,100:5";
    KernelGame* field = openAsWritten({"31 41 51"}, entry);
    field->CollectTargetCenter(c.code, {100, 100}, c.delay);
    EXPECT_EQ(KernelGame::MycollectTag[c.slot][1], 4) << c.code << " counts at once";
    // The display is read 0.03 s before the expected arrival and again 0.03 s after it, which pins
    // the moment to a window of 0.06 s.
    advance(c.arrives - 0.03);
    EXPECT_EQ(field->collectTargets[c.slot][1], 5) << c.code << " " << c.delay;
    EXPECT_EQ(countSounds("CollectTarget.mp3"), 0) << c.code;
    advance(0.06);
    EXPECT_EQ(field->collectTargets[c.slot][1], 4) << c.code << " " << c.delay;
    EXPECT_EQ(countSounds("CollectTarget.mp3"), 1) << c.code;
    // The next case again expects no sound before its icon arrives, so the sounds of this one are
    // dropped.
    takeSounds();
  }
}

TEST_F(RulesTest, AShapeLevelCountsNothing) {
  LevelEntry entry;
  entry.type = 2;
  entry.condition = "17";
  openAsWritten({"31 41 51"}, entry);
  // The slot is put in by hand and would accept the code 11. That it stays at 3 is therefore due
  // to the level type and not to a missing slot.
  KernelGame::MycollectTag = {{1, 3}};
  KernelGame::MyKernelGame->CollectTargetCenter(11, {0, 0}, 0.f);
  EXPECT_EQ(KernelGame::MycollectTag[0][1], 3);
}

// ---- shapes ----

using Cells = KernelGame::CellList;

// A target is a shape in the tens and a kind in the last digit, with 7 for any kind: 12 is a three
// of kind 2, 27 a four of any kind. The tens are 1 for a three, 2 for a four, 3 for a T, 4 for a
// five and 5 for an L or plus. The effect code is numbered differently: 12 and 22 are both fours.
struct ShapeCase {
  const char* name;
  int target;  // the shape asked for
  int code;    // the match's effect type code
  int kind;
  Cells cells;  // centre first
  Cells shape;  // the cells that form it; empty: not formed
};

class Shape : public RulesTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shape, IsRecognisedByItsRules) {
  const ShapeCase& c = GetParam();
  LevelEntry entry;
  entry.type = 2;
  entry.condition = std::to_string(c.target);
  KernelGame* field = openAsWritten({"31 41 51"}, entry);
  EXPECT_EQ(field->formShapeCells(c.code, c.kind, c.cells), c.shape);
}

// The two vertical fours cover the same cells and differ in their centre, which decides the three
// cells that are taken from them. Row 0 is the bottom, so kT has its bar on top and its stem
// pointing down.
const Cells kVerticalFourTop = {{3, 0}, {2, 0}, {1, 0}, {0, 0}};
const Cells kVerticalFourBottom = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
const Cells kRowFour = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
const Cells kRowFive = {{0, 2}, {0, 1}, {0, 3}, {0, 0}, {0, 4}};
const Cells kT = {{2, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 1}};
const Cells kLongL = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}};

// A longer match can serve as a smaller line, and the cells taken include the centre: the vertical
// four gives rows 3, 2, 1 when its centre is row 3 and rows 2, 1, 0 when it is row 0. Where a T or
// an L has a line both ways, the upright one is taken. A straight four or five does not serve as a
// T.
INSTANTIATE_TEST_SUITE_P(
    Rules, Shape,
    ::testing::Values(
        ShapeCase{"three_of_its_kind", 12, 1, 2, {{0, 1}, {0, 0}, {0, 2}}, {{0, 1}, {0, 0}, {0, 2}}},
        ShapeCase{"three_of_another_kind", 12, 1, 3, {{0, 1}, {0, 0}, {0, 2}}, {}},
        ShapeCase{"any_kind", 17, 1, 5, {{0, 1}, {0, 0}, {0, 2}}, {{0, 1}, {0, 0}, {0, 2}}},
        ShapeCase{"four_vertical_as_four", 27, 22, 3, kVerticalFourTop, kVerticalFourTop},
        ShapeCase{"four_horizontal_as_four", 21, 12, 1, kRowFour, kRowFour},
        ShapeCase{"four_vertical_as_three_centre_on_top", 17, 22, 3, kVerticalFourTop, {{3, 0}, {2, 0}, {1, 0}}},
        ShapeCase{
            "four_vertical_as_three_centre_at_the_bottom", 17, 22, 3, kVerticalFourBottom, {{2, 0}, {1, 0}, {0, 0}}},
        ShapeCase{"four_horizontal_as_three", 11, 12, 1, kRowFour, {{0, 2}, {0, 1}, {0, 0}}},
        ShapeCase{"four_is_not_a_t", 37, 12, 1, kRowFour, {}}, ShapeCase{"t_as_t", 37, 3, 4, kT, kT},
        ShapeCase{"t_is_not_an_l", 57, 3, 4, kT, {}},
        ShapeCase{"t_gives_its_upright_three", 17, 3, 4, kT, {{2, 1}, {1, 1}, {0, 1}}},
        ShapeCase{"l_gives_its_upright_four", 27, 5, 0, kLongL, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        ShapeCase{"five_as_five", 47, 4, 2, kRowFive, kRowFive}, ShapeCase{"five_is_not_a_t", 37, 4, 2, kRowFive, {}},
        ShapeCase{"five_as_three", 17, 4, 2, kRowFive, {{0, 2}, {0, 1}, {0, 0}}},
        ShapeCase{"five_as_four", 27, 4, 2, kRowFive, {{0, 3}, {0, 2}, {0, 1}, {0, 0}}}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

TEST_F(RulesTest, TwoShapesInOnePassCountOnce) {
  LevelEntry entry;
  entry.type = 2;
  entry.conditionNumber = 3;
  // The shapes are wanted in this order, and CompletePos is the index of the current one.
  entry.condition = "17:17:12";
  KernelGame* field = openAsWritten({"11 11 11", "21 21 21"}, entry);
  const Cells top = {{1, 1}, {1, 0}, {1, 2}}, bottom = {{0, 1}, {0, 0}, {0, 2}};
  // The guard lets one shape count per refill. Both lines of this pass would fit the target 17,
  // yet CompletePos moves by one until the guard is set again below.
  field->formGuard = true;
  EXPECT_TRUE(field->doEffActioncenter(KernelGame::getPepperItem(1, 1), 1, 1, top, true, 0.f));
  EXPECT_TRUE(field->doEffActioncenter(KernelGame::getPepperItem(0, 1), 1, 2, bottom, true, 0.f));
  EXPECT_EQ(KernelGame::CompletePos, 1);
  EXPECT_FALSE(KernelGame::Contingent_boolTarget) << "the next shape names no kind";
  field->formGuard = true;  // the next refill
  field->doEffActioncenter(KernelGame::getPepperItem(0, 1), 1, 2, bottom, true, 0.f);
  EXPECT_EQ(KernelGame::CompletePos, 2);
  EXPECT_TRUE(KernelGame::Contingent_boolTarget) << "shape 12 names kind 2";
  EXPECT_FALSE(field->isWin());
  advance(1.2);
  auto* left = field->getChildByTag<engine::Label>(399);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->getString(), "1") << "two previews have gone";
  EXPECT_EQ(countSounds("FormTarget.mp3"), 2);
}

TEST_F(RulesTest, TheLastShapeWinsAndNothingIsReadPastIt) {
  LevelEntry entry;
  entry.type = 2;
  entry.condition = "17";
  KernelGame* field = openAsWritten({"11 11 11"}, entry);
  const Cells line = {{0, 1}, {0, 0}, {0, 2}};
  field->formGuard = true;
  field->doEffActioncenter(KernelGame::getPepperItem(0, 1), 1, 1, line, true, 0.f);
  EXPECT_TRUE(field->isWin());
  // The guard is open again and the line would fit 17, so the end of the list is the one thing
  // left to stop a second count.
  field->formGuard = true;
  EXPECT_FALSE(field->doEffActioncenter(KernelGame::getPepperItem(0, 1), 1, 1, line, true, 0.f));
  EXPECT_EQ(KernelGame::CompletePos, 1);
}

// ---- score and stars ----

TEST(ScoreRing, FollowsItsFourBands) {
  const int stars[3] = {1000, 2000, 3000};
  // A score of 500 is halfway to the first star and lands midway between 12.5 and 43, at 27.75.
  // The ring does not rise evenly: from 1000 to 1500 it gains 4, from 1500 to 2000 it gains 15.5.
  const struct {
    int score;
    float percent;
  } cases[] = {{0, 12.5f},    {500, 27.75f}, {1000, 43.f},  {1500, 47.f},
               {2000, 62.5f}, {2500, 65.5f}, {3000, 80.5f}, {6000, 90.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(scoreRingPercent(c.score, stars), c.percent) << c.score;
  const int none[3] = {0, 0, 0};
  EXPECT_FLOAT_EQ(scoreRingPercent(100, none), 80.5f) << "invalid star scores divide by nothing";
}

// The scores add up to 1000, 1001, 3000, 3005 and 8005. A total equal to a star's score does not
// earn it, so 1000 gives no star and 3000 gives two.
TEST_F(RulesTest, AStarNeedsMoreThanItsScore) {
  LevelEntry entry;
  entry.star = "1000:2000:3000";
  KernelGame* field = openAsWritten({"31 41 51"}, entry);
  // The day's stars are kept in a singleton across boards, so the test looks at the increase.
  const int before = DailyTaskSystem::getInstance()->starsToday;
  field->AddGameScoreAction(1000);
  EXPECT_EQ(KernelGame::GetStarNumber, 0);
  field->AddGameScoreAction(1);
  EXPECT_EQ(KernelGame::GetStarNumber, 1);
  field->AddGameScoreAction(1999);
  EXPECT_EQ(KernelGame::GetStarNumber, 2) << "3000 passes the second star; the third needs more than 3000";
  field->AddGameScoreAction(5);
  EXPECT_EQ(KernelGame::GetStarNumber, 3);
  field->AddGameScoreAction(5000);
  EXPECT_EQ(KernelGame::GetStarNumber, 3) << "each star once";
  EXPECT_EQ(DailyTaskSystem::getInstance()->starsToday, before + 3);
  EXPECT_FLOAT_EQ(field->rules.scoreProgress, scoreRingPercent(KernelGame::Game_Score, KernelGame::Star_Score));
}

TEST_F(RulesTest, PraiseNeedsACascadeOfTwo) {
  KernelGame* field = openAsWritten({"31 41 51"});
  const std::vector<int> cascades = {0, 1, 2, 3, 4, 7};
  for (int n : cascades) field->ShowGoodAmazing(n);
  int praised = 0;
  for (const RuleEvent& e : events_) praised += e.name == "praise";
  // The cascades 0 and 1 get no praise; 2, 3, 4 and 7 get one event each.
  EXPECT_EQ(praised, 4);
}

// ---- five more moves ----

TEST_F(RulesTest, FiveMoreMovesCost32Gold) {
  // The price is met exactly by 32 gold and missed by one with 31. A refused purchase leaves gold
  // and moves alone and opens the shop.
  const struct {
    int gold;
    int goldAfter;
    int movesAfter;
    bool shop;
  } cases[] = {{32, 0, 10, false}, {31, 31, 5, true}, {100, 68, 10, false}};
  for (const auto& c : cases) {
    LevelEntry entry;
    entry.moves = 5;
    KernelGame* field = openAsWritten({"31 41 51"}, entry);
    engine::Node* screen = field->getParent();
    // Children are counted once the board is open and before the offer appears, so the offer adds
    // one and the shop another.
    const size_t children = screen->getChildrenCount();
    GoldPropSystem::getInstance()->goldCount = c.gold;
    field->ShowLeft5Moves();
    ASSERT_NE(field->rules.left5Button, nullptr);
    field->buyFiveMoves();
    EXPECT_EQ(GoldPropSystem::getInstance()->goldCount, c.goldAfter) << c.gold;
    EXPECT_EQ(KernelGame::Game_Moves, c.movesAfter) << c.gold;
    EXPECT_EQ(screen->getChildrenCount(), children + 1 + (c.shop ? 1 : 0)) << "the offer, and the shop when short";
  }
}

TEST_F(RulesTest, TheOfferStaysWhileMovesRunDownAndLeavesAtZero) {
  LevelEntry entry;
  entry.moves = 5;
  KernelGame* field = openAsWritten({"31 41 51"}, entry);
  field->ShowLeft5Moves();
  // The offer needs time to come in; its position is recorded after that, so that a later change
  // would mean it had started to leave.
  advance(0.5);
  const engine::Vec2 shown = field->rules.left5Button->getPosition();
  KernelGame::Game_Moves = 4;
  // With moves left this call just brings the number up to date; at zero it sends the offer away.
  // The button is hidden then and still exists, as the last check reads it.
  field->RemoveLeft5Moves();
  advance(0.5);
  EXPECT_EQ(field->rules.left5Button->getPosition(), shown);
  EXPECT_EQ(field->rules.left5Button->getChildByTag<engine::Label>(11)->getString(), "4");
  KernelGame::Game_Moves = 0;
  field->RemoveLeft5Moves();
  advance(0.5);
  EXPECT_FALSE(field->rules.left5Button->isVisible());
}

// Bought with one to four moves left, the offer stays where it is; its number
// must then show the moves the player now has, not those before the purchase.
TEST_F(RulesTest, AnOfferThatStaysAfterBuyingShowsTheMovesNowLeft) {
  LevelEntry entry;
  entry.moves = 5;
  KernelGame* field = openAsWritten({"31 41 51"}, entry);
  GoldPropSystem::getInstance()->goldCount = 100;
  field->ShowLeft5Moves();
  advance(0.5);
  // Three moves left plus the five bought make 8, and the label has to follow the purchase
  // although the offer itself does not move.
  KernelGame::Game_Moves = 3;
  field->RemoveLeft5Moves();
  field->buyFiveMoves();
  EXPECT_EQ(KernelGame::Game_Moves, 8);
  advance(0.5);
  ASSERT_TRUE(field->rules.left5Button->isVisible());
  EXPECT_EQ(field->rules.left5Button->getChildByTag<engine::Label>(11)->getString(), "8");
}

}  // namespace
