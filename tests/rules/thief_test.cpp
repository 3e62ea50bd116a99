// The thief: which vegetables she steals, where her row goes, dizziness and
// driving her away; and the friendly character on levels without her.
#include <algorithm>

#include "engine/core/sprite.h"
#include "game/board/kernel_game.h"
#include "game/board/level_open.h"
#include "game/board/pepper_box.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/save_keys.h"
#include "game/progress/settings.h"
#include "tests/rules/rules_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// Of the six colon-separated entries in show only the last is nonzero, so a stolen cell is
// refilled with kind 5, which none of the boards written with this entry contains.
LevelEntry thiefLevel() {
  LevelEntry e;
  e.witch = true;
  e.show = "0:0:0:0:0:10";  // the refill brings kind 5 only
  return e;
}

// Adds to the rules fixture a known starting direction for the thief and a counter over the
// recorded rule events.
class ThiefTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // The direction is a static shared by the tests, and a case may leave it turned down, so it is
    // set before each test.
    ThiefParts::goingUp = true;
  }
  void TearDown() override {
    // DriveAway writes this key, and its level-19 case ends with it false. It is put back to true
    // so that the used-up free turn does not carry over.
    writeSetting(SaveKey::IsOneQuXiao, true);
    RulesTest::TearDown();
  }
  // Counts the recorded events whose name matches exactly. The count covers what has gathered in
  // events_ since it was last emptied, so a test that wants a count per move calls takeEvents()
  // first, as Dizziness does.
  int count(const std::string& name) const {
    return static_cast<int>(
        std::count_if(events_.begin(), events_.end(), [&](const RuleEvent& e) { return e.name == name; }));
  }
};

// In a cell the first digit is the kind and the second the grade, so 45 is kind 4, grade 5. A
// slash adds an obstacle, as in 23/77, a cell such as /68 holds an obstacle with no vegetable, and
// -- is empty.
struct StealCase {
  const char* name;
  Rows rows;  // top row first
  // Rows count from the bottom, although the strings are listed from the top: in a board of two
  // strings, row 0 is the second one.
  int row;    // her row when the turn starts
  bool goingUp;
  Rows afterSteal;  // once the stolen cells are empty, before the refill
  int stolen;
  int nextRow;
  bool nextGoingUp;
};

class Steals : public ThiefTest, public ::testing::WithParamInterface<StealCase> {};

// Runs one turn by calling ShowWitchAction directly and looks at it three times: right after the
// call, once the cells are empty, and after the refill.
TEST_P(Steals, TakeGrownFreeVegetablesAndMoveTheRowOn) {
  const StealCase& c = GetParam();
  KernelGame* field = openAsWritten(c.rows, thiefLevel());
  field->thiefRow = c.row;
  ThiefParts::goingUp = c.goingUp;
  // A countdown of 0 means her turn is due now, so no moves have to be played first.
  field->thiefCountdown = 0;
  field->ShowWitchAction();
  // Row and direction are compared before the clock advances: they are already settled when the
  // call returns, while the cells empty later.
  EXPECT_EQ(field->thiefRow, c.nextRow);
  EXPECT_EQ(ThiefParts::goingUp, c.nextGoingUp);
  // This moment lies between the theft and the refill. Looking much later would find the stolen
  // cells filled again, and the -- cells of the expected board would be missed.
  advance(0.45);
  EXPECT_EQ(board(), c.afterSteal);
  // The theft sound plays once for each stolen vegetable, so it also serves as a count; in the
  // first case, 12 and 45 go and it plays twice.
  EXPECT_EQ(countSounds("toubaoshi.mp3"), c.stolen);
  EXPECT_EQ(countSounds("StealPepper.mp3"), 1) << "her sound plays whether or not she took anything";
  advance(0.3);
  EXPECT_EQ(field->thiefCountdown, 1) << "her turn ends by counting down to the next move";
  for (const std::string& line : board())
    EXPECT_EQ(line.find("--"), std::string::npos) << "the refill fills every cell";
}

// At an edge she turns round but stays, so she works the same row again next turn. In the last
// case she starts on row 1, which holds only 68s, climbs to row 2, takes 12 and 22 there, and ends
// on row 2 facing down.
INSTANTIATE_TEST_SUITE_P(
    Rows, Steals,
    ::testing::Values(
        StealCase{"grown_vegetables_free_of_obstacles",
                  {"11 21 31 41", "12 23/77 34/86 45", "11 21 31 41"},
                  1,
                  true,
                  {"11 21 31 41", "-- 23/77 34/86 --", "11 21 31 41"},
                  2,
                  2,
                  true},
        StealCase{"a_row_of_first_grades_keeps_them",
                  {"12 22 12", "11 21 31", "22 12 22"},
                  1,
                  true,
                  {"12 22 12", "11 21 31", "22 12 22"},
                  0,
                  2,
                  true},
        StealCase{
            "the_top_row_turns_her_down_without_moving", {"12 22", "11 21"}, 1, true, {"-- --", "11 21"}, 2, 1, false},
        StealCase{
            "the_bottom_row_turns_her_up_without_moving", {"11 21", "12 22"}, 0, false, {"11 21", "-- --"}, 2, 0, true},
        StealCase{"a_row_without_vegetables_is_passed_over",
                  {"12 22", "/68 /68", "11 21"},
                  0,
                  true,
                  {"12 22", "/68 /68", "11 21"},
                  0,
                  2,
                  true},
        StealCase{"she_first_climbs_to_a_row_with_vegetables",
                  {"12 22", "/68 /68", "11 21"},
                  1,
                  true,
                  {"-- --", "/68 /68", "11 21"},
                  2,
                  2,
                  false}),
    [](const ::testing::TestParamInfo<StealCase>& i) { return std::string(i.param.name); });

struct DizzyCase {
  const char* name;
  int dizzyMoves;          // WitchGiddy during the first move (0: none)
  // The length of this list also sets how many moves are played.
  std::vector<bool> acts;  // whether she takes her turn after moves 1, 2, 3, 4
};

class Dizziness : public ThiefTest, public ::testing::WithParamInterface<DizzyCase> {};

// All vegetables written here are grade 1, so she takes nothing when she does act and the row
// stays usable from move to move. The spare move is on the right: swapping columns 6 and 7 lines
// up three kind-0 vegetables in columns 4 to 6.
TEST_P(Dizziness, DelaysHerTurnByItsMoves) {
  const DizzyCase& c = GetParam();
  // Each move swaps a catalyst piece: it costs a move and makes no line. The
  // kind-0 vegetables on the right keep a move on the board, so it is never reshuffled.
  KernelGame* field = openAsWritten({"11 21 31 41 01 01 21 01"}, thiefLevel());
  for (size_t move = 0; move < c.acts.size(); ++move) {
    // The last swap took the previous catalyst out of column 1, so a new one is put there before
    // each move.
    KernelGame::getPepperItem(0, 1)->SetPepperToToolsWithType(9);
    // Empties the events, so that the count below belongs to this move alone.
    takeEvents();
    drag(0, 1, 'a');
    // She is made dizzy after the drag but before the move has run out, so this move already uses
    // up one of the turns. With 2, the turns after moves 1 and 2 are lost and she acts again after
    // move 3.
    if (move == 0 && c.dizzyMoves > 0) {
      field->WitchGiddy(c.dizzyMoves);
      EXPECT_FALSE(field->thief.paw->isVisible()) << "a dizzy thief shows no paw";
    }
    advance(3.0);
    // Fatal, because the next drag would not count as a move on a board that takes no input.
    ASSERT_TRUE(field->acceptsInput()) << "move " << move + 1;
    // Asks for exactly one turn, so acting twice after one move fails as well.
    EXPECT_EQ(count("thief") == 1, c.acts[move]) << "after move " << move + 1;
  }
  // With four dizzy moves the paw is still hidden after the fourth move.
  EXPECT_EQ(field->thief.paw->isVisible(), c.acts.back()) << "her paw is out while she watches her row";
}

INSTANTIATE_TEST_SUITE_P(Counting, Dizziness,
                         ::testing::Values(DizzyCase{"awake_she_acts_after_every_move", 0, {true, true, true, true}},
                                           DizzyCase{
                                               "a_same_kind_effect_skips_two_turns", 2, {false, false, true, true}},
                                           DizzyCase{"a_tenth_bomb_skips_four_turns", 4, {false, false, false, false}}),
                         [](const ::testing::TestParamInfo<DizzyCase>& i) { return std::string(i.param.name); });

struct DriveAwayCase {
  const char* name;
  int gold;
  bool firstFree;  // "isonequxiao"
  int level;
  bool away;  // else the shop opens
  bool firstFreeAfter;
};

class DriveAway : public ThiefTest, public ::testing::WithParamInterface<DriveAwayCase> {};

// Covers both outcomes of the button: she leaves, or she stays and the shop opens. In both the
// gold must be unchanged, since 100 gold is a condition here and not a price.
TEST_P(DriveAway, CostsNothingButNeedsGoldOrTheFirstFreeUse) {
  const DriveAwayCase& c = GetParam();
  writeSetting(SaveKey::IsOneQuXiao, c.firstFree);
  KernelGame* field = openAsWritten({"11 21 31", "21 31 11"}, thiefLevel());
  // The level decides whether the free use is spent: at level 5 the key stays true after the use,
  // at level 19 it becomes false.
  KernelGame::curr_Level = c.level;
  GoldPropSystem::getInstance()->goldCount = c.gold;
  advance(2.0);  // the panel is in
  field->onClickQuXiaoKuangButton();
  EXPECT_EQ(KernelGame::Witch_show, !c.away);
  // Being driven away shows in the countdown too, which is lifted above kDrivenAway.
  EXPECT_EQ(field->thiefCountdown > ThiefParts::kDrivenAway, c.away);
  EXPECT_EQ(field->getChildByTag(ThiefParts::kPanelTag) == nullptr, c.away);
  EXPECT_EQ(GoldPropSystem::getInstance()->goldCount, c.gold) << "no gold is taken";
  EXPECT_EQ(field_(firstEvent("thief_away"), "away"), c.away ? 1 : 0);
  EXPECT_EQ(readSetting(SaveKey::IsOneQuXiao), c.firstFreeAfter);
  // The panel is gone as soon as the button has been handled, but the paw is looked for only after
  // this wait.
  advance(4.0);
  EXPECT_EQ(field->getChildByTag(ThiefParts::kPawTag) == nullptr, c.away) << "her paw goes with her";
  EXPECT_TRUE(field->acceptsInput());
}

// 100 and 99 gold stand on either side of the limit. The two free cases have 0 gold, so only the
// free use can have driven her away.
INSTANTIATE_TEST_SUITE_P(Gold, DriveAway,
                         ::testing::Values(DriveAwayCase{"with_100_gold", 100, false, 5, true, false},
                                           DriveAwayCase{"with_99_gold_the_shop_opens", 99, false, 5, false, false},
                                           DriveAwayCase{"the_first_use_is_free", 0, true, 5, true, true},
                                           DriveAwayCase{"level_19_uses_up_the_free_one", 0, true, 19, true, false}),
                         [](const ::testing::TestParamInfo<DriveAwayCase>& i) { return std::string(i.param.name); });

// An awake thief acts after every move, so two moves without a "thief" event show that she is
// gone. The events are not emptied in between, so the count spans the whole test.
TEST_F(ThiefTest, DrivenAwaySheNeverActsAgainNorGetsDizzy) {
  KernelGame* field = openAsWritten({"11 21 31 41 01"}, thiefLevel());
  field->doTool_SpecialKiller();
  advance(4.0);
  for (int move = 0; move < 2; ++move) {
    KernelGame::getPepperItem(0, 1)->SetPepperToToolsWithType(9);
    drag(0, 1, 'a');
    advance(3.0);
  }
  EXPECT_EQ(count("thief"), 0);
  // Taken just before WitchGiddy, so that the comparison shows the effect of that call alone.
  const int countdown = field->thiefCountdown;
  field->WitchGiddy(2);
  EXPECT_EQ(field->thiefCountdown, countdown);
}

TEST_F(ThiefTest, ALevelWithoutHerHasTheFriendlyCharacterAndNoPawPanelOrMarkers) {
  KernelGame* field = open({"11 21 31 41", "21 31 41 11", "11 21 11 41"});
  ASSERT_NE(KernelGame::good_person, nullptr);
  EXPECT_EQ(KernelGame::good_person->getName(), "friend");
  EXPECT_EQ(KernelGame::bad_person, nullptr);
  advance(2.0);
  EXPECT_EQ(field->getChildByTag(ThiefParts::kPawTag), nullptr);
  EXPECT_EQ(field->getChildByTag(ThiefParts::kPanelTag), nullptr);
  // A marker's tag is the base plus its column, and this board has four columns.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(field->getChildByTag(c + ThiefParts::kMarkerTagBase), nullptr);
  PepperBox *a = nullptr, *b = nullptr;
  ASSERT_TRUE(findLineSwap(field, a, b));
  // A real turn is played, because her absence only shows once a move has ended and her turn would
  // have come.
  field->SwapCenter(a, b);
  advance(4.0);
  EXPECT_EQ(count("thief"), 0);
}

TEST_F(ThiefTest, HerLevelShowsHerPawMarkersAndPanel) {
  KernelGame* field = openAsWritten({"11 21 31", "21 31/77 11", "/68 21 31"}, thiefLevel());
  ASSERT_NE(KernelGame::bad_person, nullptr);
  EXPECT_EQ(KernelGame::bad_person->getName(), "thief");
  ASSERT_NE(field->thief.paw, nullptr);
  EXPECT_TRUE(field->thief.paw->isVisible());
  EXPECT_EQ(field->thiefRow, 0) << "row 0 holds vegetables";
  // A stone cell (68, above 60) is marked too: only holes are not.
  for (int c = 0; c < 3; ++c) EXPECT_NE(field->getChildByTag(c + ThiefParts::kMarkerTagBase), nullptr) << c;
  // The panel slides in from above, so its height is checked only after it has had time to arrive.
  advance(2.0);
  engine::Node* panel = field->getChildByTag(ThiefParts::kPanelTag);
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->getPositionY(), 1238.f) << "the panel has come down";
}

// A whole thief level played to its last move by the scripted player: she
// acts, and no settled board ever keeps an empty cell.
TEST_F(ThiefTest, AWholeLevelPlayedToItsLastMove) {
  LevelEntry e;
  e.witch = true;
  e.moves = 8;
  KernelGame* field = open({". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . ."}, e);
  int moves = 0;
  // The limit of 8 keeps the loop finite even if moves were not being used up. A level that stops
  // early leaves the loop too, and the check for 8 moves below then fails.
  while (KernelGame::Game_Moves > 0 && field->levelRunning && moves < 8) {
    PepperBox *a = nullptr, *b = nullptr;
    ASSERT_TRUE(findLineSwap(field, a, b));
    field->SwapCenter(a, b);
    ++moves;
    // Waits in steps of 0.1 s, for at most 20 s, until the board takes input again.
    for (int i = 0; i < 200 && !field->acceptsInput(); ++i) advance(0.1);
    // After the last move the level is over and the board need not take input again, so this is
    // asked only while moves remain.
    if (KernelGame::Game_Moves > 0) {
      ASSERT_TRUE(field->acceptsInput()) << "move " << moves;
    }
    for (const std::string& line : board()) ASSERT_EQ(line.find("--"), std::string::npos) << "move " << moves;
  }
  EXPECT_EQ(moves, 8);
  // Only lower limits are asked, as the number of turns and thefts depends on how the board falls.
  EXPECT_GE(count("thief"), 4);
  EXPECT_GE(count("steal"), 1);
}

}  // namespace
