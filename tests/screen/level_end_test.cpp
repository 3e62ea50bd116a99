// The end of a level on the play screen: bonus time, the completion banner,
// the win, out-of-moves and fail dialogs, and what they save.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/widget.h"
#include "game/app/interface_scene.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/five_stars_layer.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/settings.h"
#include "game/rules/game_end_layer.h"
#include "game/rules/out_of_move.h"
#include "game/rules/rule_events.h"
#include "game/rules/you_are_so_cool.h"
#include "tests/screen/screen_fixture.h"

using namespace engine;

namespace {

// Dragging (1, 2) down makes 11 11 11 in the bottom row.
const std::vector<std::string> kOneLine = {"31 41 51 21",  //
                                           "41 51 11 31",  //
                                           "11 11 21 41"};

// A rule event with the time it was raised, in seconds on the director's clock, so a test can
// measure the gap between two events.
struct Timed {
  double t;
  std::string name;
  std::vector<std::pair<std::string, int>> fields;
};

// Shared ground for the level end tests: a tiny level is opened from rows of cell codes, one drag
// is played through the real touch path, and the tests then look at the scene tree, the recorded
// rule events and the saved settings. Time moves only through advance(), so waits are in game
// seconds.
class LevelEnd : public ScreenTest {
 protected:
  // SDKUtil is a singleton, so its win and fail counts and video flag would carry over from the
  // test before without the reset.
  void SetUp() override {
    ScreenTest::SetUp();
    SDKUtil::getInstance()->resetForNewRun();
    setRuleObserver([this](const RuleEvent& e) {
      rules_.push_back({Director::getInstance()->nowMicros() / 1e6, e.name, e.fields});
    });
  }
  // The observer captures this fixture, so it is taken off before the fixture goes away; an event
  // raised later would write into a dead rules_.
  void TearDown() override {
    setRuleObserver(nullptr);
    ScreenTest::TearDown();
  }

  // A level whose target is the one line of kOneLine.
  static LevelEntry oneLineLevel(int moves) {
    LevelEntry entry;
    entry.show = "10:10:10:10:10:10";
    // Three vegetables of kind 1, the cells written as 11: the single line formed by the drag
    // meets the target exactly.
    entry.condition = "1:3";
    entry.moves = moves;
    entry.star = "10:20:30";
    return entry;
  }
  // Opens level `level` of copies of `entry` (its map written as well).
  GameScene* openLevel(const LevelEntry& entry, int level = 1, const std::vector<std::string>& rows = kOneLine) {
    std::ofstream(dir_ + "/level" + std::to_string(level) + ".tmx") << tmxFor(rows);
    GameScene* screen = open(rows, entry, level);
    advance(KernelGame::delayTime + 0.1);  // the target banner has gone
    return screen;
  }
  // Row 0 is the bottom row and y grows upwards, so 's' moves towards row 0. Any letter other than
  // w, s and a means right. The three touches share id 0 and no time passes between them.
  void drag(int row, int col, char dir) {
    KernelGame* field = KernelGame::MyKernelGame;
    const Vec2 from = field->convertToWorldSpace(field->getPoint(row, col));
    const Vec2 step = dir == 'w' ? Vec2(0, 20) : dir == 's' ? Vec2(0, -20) : dir == 'a' ? Vec2(-20, 0) : Vec2(20, 0);
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    d->injectTouchBegan(0, from);
    d->injectTouchMoved(0, from + step);
    d->injectTouchEnded(0, from + step);
  }
  // The widget of that name on the running scene, pressed and released.
  bool press(const std::string& name) {
    // The search covers the whole running scene, not just the top dialog. A missing or hidden
    // widget gives false without a tap, which callers turn into a failure with ASSERT_TRUE.
    auto* w = ui::findNode<ui::Widget>(Director::getInstance()->getRunningScene(), name);
    if (!w || !w->isVisible()) return false;
    tap(w->convertToWorldSpace(Vec2(w->getContentSize().width / 2, w->getContentSize().height / 2)));
    return true;
  }
  // Null when the node is not in the tree; a node that is found may still be hidden, which press()
  // checks for itself.
  static Node* onScreen(const std::string& name) {
    return ui::findNode(Director::getInstance()->getRunningScene(), name);
  }
  // The pointer leads into rules_, and a later event may make the vector grow and move. Use it at
  // once, or copy the entry before advancing the clock.
  const Timed* firstRule(const std::string& name) const {
    for (const Timed& e : rules_)
      if (e.name == name) return &e;
    return nullptr;
  }
  // Plays kOneLine's line and lets the level end run until the win dialog.
  void winAndWaitForTheDialog() {
    // Some tests have played the line already and call this for the wait; the drag is then simply
    // sent again after the level has ended. The wait is at most 900 x 0.1 = 90 s. A failed ASSERT
    // leaves this helper only, not the calling test.
    drag(1, 2, 's');
    for (int i = 0; i < 900 && !onScreen("GameEndLayer"); ++i) advance(0.1);
    ASSERT_NE(onScreen("GameEndLayer"), nullptr);
  }

  std::vector<Timed> rules_;
};

// The single move is spent on the winning line, so the level ends with 0 moves and neither bonus
// event may be raised.
TEST_F(LevelEnd, WinningOnTheLastMoveSkipsTheBonusAndOpensTheWinDialog) {
  openLevel(oneLineLevel(1));
  drag(1, 2, 's');
  advance(3.0);
  EXPECT_FALSE(KernelGame::MyKernelGame->levelRunning);
  EXPECT_EQ(onScreen("LevelComplete"), nullptr) << "no bonus banner without moves left";
  EXPECT_EQ(firstRule("bonus_time"), nullptr);
  winAndWaitForTheDialog();
  EXPECT_EQ(firstRule("grand_clearance"), nullptr) << "no moves to turn into a bonus";
  EXPECT_FALSE(KernelGame::ControlTouch);
}

TEST_F(LevelEnd, WinningWithTenMovesLeftGrowsTenVegetablesThenClearsTheBoard) {
  // Eleven moves less the winning drag leave ten for the bonus. The dragged 11 at (2, 2) drops
  // into row 1 beside two others.
  openLevel(oneLineLevel(11), 1, {"31 41 51 21 31", "41 51 11 31 41", "11 11 21 41 51", "21 31 41 51 21"});
  drag(2, 2, 's');
  for (int i = 0; i < 2000 && !firstRule("bonus_time"); ++i) advance(0.005);
  ASSERT_NE(firstRule("bonus_time"), nullptr);
  // A copy, since the events recorded while the clock runs on may move the vector's storage.
  const Timed bonus = *firstRule("bonus_time");
  EXPECT_EQ(bonus.fields[0].second, 10);
  // Advances to a moment counted from the bonus event itself, by subtracting the present time. The
  // overshoot of the polling loop and of earlier steps therefore does not add up.
  auto until = [&](double sinceBonus) { advance(bonus.t + sinceBonus - Director::getInstance()->nowMicros() / 1e6); };
  // The moves count down one every 0.15 s from the start of bonus time.
  until(0.01);
  EXPECT_EQ(KernelGame::Game_Moves, 9);
  // The first move goes at 0 s and the tenth at 9 x 0.15 = 1.35 s, which brings the count from 10
  // to 0.
  until(0.15 * 9 + 0.01);
  EXPECT_EQ(KernelGame::Game_Moves, 0);
  until(1.85 + 0.01);  // the last one has landed
  int topGrade = 0;
  // Each remaining move should have left one vegetable of grade 6. Cells without a vegetable give
  // null and are passed over.
  for (int r = 0; r < KernelGame::Row_InMap; ++r)
    for (int c = 0; c < KernelGame::Col_InMap; ++c)
      if (PepperBox* v = KernelGame::getPepperItem(r, c)) topGrade += v->grade == 6;
  EXPECT_EQ(topGrade, 10);
  EXPECT_EQ(firstRule("grand_clearance"), nullptr);
  until(2.5 + 0.01);
  ASSERT_NE(firstRule("grand_clearance"), nullptr);
  // The tolerance can be this tight because the event carries the time it was raised, not the time
  // the test noticed it.
  EXPECT_NEAR(firstRule("grand_clearance")->t - bonus.t, 2.5, 1e-6);
  winAndWaitForTheDialog();
}

TEST_F(LevelEnd, TheWinDialogSavesTheResultAndGivesTheLifeBack) {
  // Three lives of five leave room for the returned one, hence the 4 expected below.
  writeSetting(SaveKey::Life, 3);
  writeSetting(SaveKey::MaxLife, 5);
  openLevel(oneLineLevel(1));
  winAndWaitForTheDialog();
  const int stars = KernelGame::GetStarNumber;
  // Without this check the comparisons below could pass with zero stars on both sides.
  EXPECT_GT(stars, 0);
  EXPECT_EQ(readSetting(SaveKey::LevelStars, 1), stars);
  EXPECT_EQ(readSetting(SaveKey::TotalStars), stars);
  EXPECT_EQ(readSetting(SaveKey::LevelScore, 1), KernelGame::Game_Score);
  EXPECT_EQ(readSetting(SaveKey::Life), 4);
  EXPECT_EQ(readSetting(SaveKey::LivesSpent), 1);
  EXPECT_EQ(SDKUtil::getInstance()->winCount, 1);
  EXPECT_TRUE(SDKUtil::getInstance()->lastLevelWon);
}

TEST_F(LevelEnd, AReplayWithFewerStarsKeepsTheBestStarsButABetterScore) {
  // For per-level keys the middle argument is the level: level 1 has 3 stars. Its stored score of
  // 1 is low enough for this replay to beat.
  writeSetting(SaveKey::LevelStars, 1, 3);
  writeSetting(SaveKey::TotalStars, 7);
  writeSetting(SaveKey::LevelScore, 1, 1);
  writeSetting(SaveKey::Life, 5);
  writeSetting(SaveKey::MaxLife, 5);
  LevelEntry entry = oneLineLevel(1);
  entry.star = "10:100000:200000";  // one star this time
  openLevel(entry);
  winAndWaitForTheDialog();
  EXPECT_EQ(KernelGame::GetStarNumber, 1);
  EXPECT_EQ(readSetting(SaveKey::LevelStars, 1), 3);
  EXPECT_EQ(readSetting(SaveKey::TotalStars), 7);
  EXPECT_EQ(readSetting(SaveKey::LevelScore, 1), KernelGame::Game_Score);
  EXPECT_EQ(readSetting(SaveKey::Life), 5) << "at the maximum the returned life is not added";
}

// One button of the win dialog and what it should leave in InterFaceScene's statics, which carry
// the choice over to the map.
struct NextCase {
  int level;
  const char* button;
  int nextLevel;
  bool popBegin;
};

class LevelEndNext : public LevelEnd, public ::testing::WithParamInterface<NextCase> {};

TEST_P(LevelEndNext, TheWinDialogSendsThePlayerToTheMap) {
  const NextCase& c = GetParam();
  writeSetting(SaveKey::MaxLevel, 5);
  writeSetting(SaveKey::Comment, true);  // rated already: level 120 goes straight to the win dialog
  openLevel(oneLineLevel(1), c.level);
  winAndWaitForTheDialog();
  advance(2.0);  // the next button grows in after 1.2 s
  ASSERT_TRUE(press(c.button));
  advance(0.1);
  EXPECT_EQ(InterFaceScene::NextLevel, c.nextLevel);
  EXPECT_EQ(InterFaceScene::IsPopBegin, c.popBegin);
  EXPECT_EQ(Director::getInstance()->getRunningScene()->getName(), "InterFaceScene");
}

// From level 1 both buttons lead to level 2, but only "btn" sets IsPopBegin. At level 120 the
// number stays at 120 and neither button sets it.
INSTANTIATE_TEST_SUITE_P(Buttons, LevelEndNext,
                         ::testing::Values(NextCase{1, "btn", 2, true}, NextCase{1, "Button_3", 2, false},
                                           NextCase{120, "btn", 120, false}, NextCase{120, "Button_3", 120, false}));

TEST_F(LevelEnd, TheRatingPromptTakesOverOnEveryFifthLevelFromTenUntilRated) {
  const struct {
    int level;
    bool rated, rating;
  } cases[] = {{5, false, false}, {9, false, false},  {10, false, true}, {11, false, false},
               {15, false, true}, {120, false, true}, {10, true, false}};
  for (const auto& c : cases) {
    // shouldAsk takes only the level, so the rated state reaches it through the saved setting.
    // Level 5 is a multiple of five but below ten; level 10 appears both unrated and rated.
    writeSetting(SaveKey::Comment, c.rated);
    EXPECT_EQ(FiveStarsLayer::shouldAsk(c.level), c.rating) << c.level << " " << c.rated;
  }
}

// ---- out of moves ----------------------------------------------------------

class OutOfMoves : public LevelEnd {
 protected:
  void runOutOfMoves(int gold, int maxLevel = 5) {
    writeSetting(SaveKey::MaxLevel, maxLevel);
    // Only the count in memory is set, not the saved gold, so the saved value later shows whether
    // a purchase was written.
    GoldPropSystem::getInstance()->goldCount = gold;
    LevelEntry entry = oneLineLevel(1);
    // The line clears kind 1, while the target asks for 99 of kind 0, so the only move is spent
    // with the target unmet.
    entry.condition = "0:99";
    openLevel(entry);
    drag(1, 2, 's');
    for (int i = 0; i < 60 && !onScreen("OutOfMove"); ++i) advance(0.1);
    ASSERT_NE(onScreen("OutOfMove"), nullptr);
    ASSERT_FALSE(KernelGame::ControlTouch);
  }
};

// A moves value of 0 does double duty in the test: it also means that the dialog stays open, touch
// stays off and the saved gold stays at 100.
struct BuyCase {
  int gold;
  const char* button;
  int moves;  // after the press; 0: the shop opened instead
  int goldAfter;
};

class OutOfMovesBuy : public OutOfMoves, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(OutOfMovesBuy, MovesForGoldOrTheShop) {
  const BuyCase& c = GetParam();
  runOutOfMoves(c.gold);
  ASSERT_TRUE(press(c.button));
  advance(0.1);
  EXPECT_EQ(KernelGame::Game_Moves, c.moves);
  EXPECT_EQ(GoldPropSystem::getInstance()->goldCount, c.goldAfter);
  EXPECT_EQ(readSetting(SaveKey::Gold), c.moves ? c.goldAfter : 100) << "a purchase is saved at once";
  EXPECT_EQ(onScreen("OutOfMove") != nullptr, c.moves == 0) << "without gold the dialog stays under the shop";
  EXPECT_EQ(KernelGame::ControlTouch, c.moves > 0);
}

// Five moves cost 40 and fifteen cost 80. Each price is tried with the exact sum and with one gold
// less, and 100 - 40 = 60 checks the change.
INSTANTIATE_TEST_SUITE_P(Gold, OutOfMovesBuy,
                         ::testing::Values(BuyCase{39, "btn_outMove1", 0, 39}, BuyCase{40, "btn_outMove1", 5, 0},
                                           BuyCase{80, "btn_outMove2", 15, 0}, BuyCase{79, "btn_outMove2", 0, 79},
                                           BuyCase{100, "btn_outMove1", 5, 60}));

TEST_F(OutOfMoves, ClosingLeadsToTheFailDialogAndTheLevelStaysOver) {
  runOutOfMoves(100);
  ASSERT_TRUE(press("btnCom_close"));
  advance(0.6);
  EXPECT_EQ(onScreen("OutOfMove"), nullptr);
  ASSERT_NE(onScreen("GameFailLayer"), nullptr);
  EXPECT_FALSE(KernelGame::ControlTouch);
  EXPECT_EQ(KernelGame::Game_Moves, 0);
  EXPECT_EQ(SDKUtil::getInstance()->failCount, 1);
  // A deliberately different number: the 1 expected after the press can then only come from retry
  // setting it anew.
  InterFaceScene::NextLevel = 7;
  writeSetting(SaveKey::Navigation, 1);
  ASSERT_TRUE(press("btn"));
  advance(0.1);
  EXPECT_EQ(InterFaceScene::NextLevel, 1) << "retry goes back to the level last started";
  EXPECT_TRUE(InterFaceScene::IsPopBegin);
  EXPECT_EQ(Director::getInstance()->getRunningScene()->getName(), "InterFaceScene");
}

TEST_F(OutOfMoves, TheBackKeyClosesTheOfferThenLeavesTheFailDialog) {
  runOutOfMoves(100);
  backKey();
  advance(0.6);
  ASSERT_NE(onScreen("GameFailLayer"), nullptr);
  EXPECT_EQ(GameScene::mySelf->settingsOpen, false) << "the key closed the dialog, not opened the menu";
  // The flag is static, so it is cleared first; the check at the end then shows that the back key,
  // unlike retry, does not set it.
  InterFaceScene::IsPopBegin = false;
  backKey();
  advance(0.1);
  EXPECT_EQ(Director::getInstance()->getRunningScene()->getName(), "InterFaceScene");
  EXPECT_FALSE(InterFaceScene::IsPopBegin);
}

struct VideoCase {
  int maxLevel;
  bool usedOnThisField;
  bool asked;
};

class OutOfMovesVideo : public OutOfMoves, public ::testing::WithParamInterface<VideoCase> {};

// Repeats the steps of runOutOfMoves because the video flag has to be set between opening the
// level and the losing drag, where nothing done at opening can change it.
TEST_P(OutOfMovesVideo, OfferedOnlyPastLevelFourAndOncePerLevel) {
  const VideoCase& c = GetParam();
  writeSetting(SaveKey::MaxLevel, c.maxLevel);
  // With no gold, the five moves gained at the end cannot come from a purchase.
  GoldPropSystem::getInstance()->goldCount = 0;
  LevelEntry entry = oneLineLevel(1);
  entry.condition = "0:99";
  openLevel(entry);
  SDKUtil::getInstance()->extraMovesVideoUsed = c.usedOnThisField;
  drag(1, 2, 's');
  for (int i = 0; i < 60 && !onScreen("OutOfMove"); ++i) advance(0.1);
  ASSERT_NE(onScreen("OutOfMove"), nullptr);
  auto* video = ui::findNode<ui::Widget>(onScreen("OutOfMove"), "WHT_videoBtn");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->isVisible(), c.asked);
  if (!c.asked) return;
  // The test plays the SDK's part, reporting 1 for "Video_Step" before the press and the video's
  // result after it. That result takes the moves from 0 to 5, marks the video as used and turns
  // touch back on.
  SDKUtil::getInstance()->getRewardResult("Video_Step", 1);
  ASSERT_TRUE(press("WHT_videoBtn"));
  SDKUtil::getInstance()->getVideoResult("Video_Step", 1);
  advance(0.1);
  EXPECT_EQ(KernelGame::Game_Moves, 5);
  EXPECT_TRUE(SDKUtil::getInstance()->extraMovesVideoUsed);
  EXPECT_TRUE(KernelGame::ControlTouch);
}

// Highest level 4 gets no offer and 5 does, which pins the boundary; the last case has the level
// but has already used its video.
INSTANTIATE_TEST_SUITE_P(Offers, OutOfMovesVideo,
                         ::testing::Values(VideoCase{4, false, false}, VideoCase{5, false, true},
                                           VideoCase{5, true, false}));

}  // namespace
