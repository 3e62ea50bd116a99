// The driver's "is the board at rest" answer, asked at every frame of a
// `settle`, keeps the guide's layers and the out-of-moves dialog in mind
// instead of looking them up among the play field's children. These plays
// compare it at every frame with the answer the look-ups give: a guide
// level stepped through, the level-18 thief guide, and a level that runs out
// of moves and buys five more.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/director.h"
#include "engine/store/settings_store.h"
#include "game/app/interface_target.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "game/progress/write_back.h"
#include "game/rules/guide_parts.h"
#include "game/sim/live_game.h"
#include "game/sim/runner.h"

namespace {

// What settled() answers, asked the slow way: every question a walk of the
// field's children.
bool lookedUpSettled() {
  const KernelGame* field = KernelGame::MyKernelGame;
  if (!field || !field->levelRunning) return true;
  if (field->getChildByName("OutOfMove")) return true;
  if (field->getChildByTag(guide::kThiefDimTag)) return true;
  if (const engine::Node* layer = field->getChildByTag(guide::kLayerTag)) {
    if (field->guides.tap) return true;
    const engine::Node* go = layer->getChildByName("guide_go");
    if (go && go->isVisible()) return true;
  }
  if (field->isScheduled("guides") && (field->tipNumber > 0 || KernelGame::curr_Level == 18)) return false;
  if (!field->acceptsInput()) return false;
  if (const engine::Node* screen = field->getParent())
    for (const engine::Node* child : screen->getChildren())
      if (child != field && (child->getLocalZOrder() == 100 || dynamic_cast<const InterFaceTarget*>(child)))
        return false;
  return true;
}

// The live game, checked after every frame.
class CheckedGame : public sim::GamePort {
 public:
  explicit CheckedGame(sim::TraceWriter& trace) : live(trace) {}

  int64_t nowUs() const override { return live.nowUs(); }
  void advanceUs(int64_t dt) override {
    live.advanceUs(dt);
    ++frames;
    const bool expected = lookedUpSettled();
    if (live.settled() != expected && mismatches++ == 0)
      ADD_FAILURE() << "at " << live.nowUs() << " us settled() says " << !expected;
    if (const KernelGame* field = KernelGame::MyKernelGame) {
      const bool guide = field->getChildByTag(guide::kLayerTag) || field->getChildByTag(guide::kThiefDimTag);
      guideFrames += guide;
      outOfMovesFrames += field->getChildByName("OutOfMove") != nullptr;
      waitingFrames += field->levelRunning && field->guideWaitsForPlayer();
    }
  }
  void touch(sim::TouchPhase phase, double x, double y) override { live.touch(phase, x, y); }
  void keyBack() override { live.keyBack(); }
  void hostMessage(const std::string& json) override { live.hostMessage(json); }
  bool cellCentre(int row, int col, double* x, double* y, std::string* why) const override {
    return live.cellCentre(row, col, x, y, why);
  }
  sim::BoardState board() const override { return live.board(); }
  bool settled() const override { return live.settled(); }
  sim::UiState ui() const override { return live.ui(); }
  bool aimPress(const std::string& name, int index, double* x, double* y, std::string* why) override {
    return live.aimPress(name, index, x, y, why);
  }
  bool pressTaken(std::string* why) override { return live.pressTaken(why); }

  sim::LiveGame live;
  int frames = 0, mismatches = 0, guideFrames = 0, outOfMovesFrames = 0, waitingFrames = 0;
};

struct Play {
  int level;
  const char* content;  // empty: the shipped content
  int actions;          // steps of the small player below, or 0: the script alone
  const char* script;
};

class SettledAtEveryFrame : public testing::TestWithParam<Play> {};

bool pressable(const sim::UiState& ui, const std::string& name) {
  for (const sim::UiWidget& w : ui.widgets)
    if (w.name == name && w.enabled && w.touchable) return true;
  return false;
}

// One step of a player who follows the guide: its go button, a tap where it
// waits for one, else a swap of two lifted pieces that makes a line.
std::string nextLine(CheckedGame& game) {
  const sim::UiState ui = game.ui();
  for (const char* name : {"guide_go", "thief_intro_lockpaw", "tip_play"})
    if (pressable(ui, name)) return std::string("press ") + name;
  KernelGame* field = KernelGame::MyKernelGame;
  if (!field || !field->levelRunning) return "wait 1";
  if (field->guideWaitsForPlayer()) return "tap 400 300";
  for (int r = 0; r < KernelGame::Row_InMap; ++r)
    for (int c = 0; c + 1 < KernelGame::Col_InMap; ++c) {
      PepperBox* a = KernelGame::getPepperItem(r, c);
      PepperBox* b = KernelGame::getPepperItem(r, c + 1);
      if (!a || !b || a->getLocalZOrder() <= field->tipNumber || b->getLocalZOrder() <= field->tipNumber) continue;
      field->ChangeBoxWithBox(a, b);
      const bool line = field->ValidationItem(a->row, a->col, false) || field->ValidationItem(b->row, b->col, false);
      field->ChangeBoxWithBox(a, b);
      if (line) return "swap " + std::to_string(r) + " " + std::to_string(c) + " d";
    }
  return "tap 400 640";
}

TEST_P(SettledAtEveryFrame, AgreesWithTheLookUps) {
  const Play& play = GetParam();
  guide::run() = guide::RunState();  // a new run of the program: the guides' run-long state starts over
  const std::string save = std::string(testing::TempDir()) + "/settled-" + std::to_string(getpid()) + ".db";
  std::remove(save.c_str());
  auto& store = engine::SettingsStore::instance();
  ASSERT_TRUE(store.open(save));
  store.setInt("maxlevel", play.level);
  ASSERT_TRUE(store.flush());
  progressReloadAfterRestart();
  store.close();

  std::ostringstream traceText, errors;
  sim::TraceWriter trace(traceText);
  auto game = std::make_unique<CheckedGame>(trace);
  sim::LiveSetup setup;
  setup.save = save;
  setup.level = play.level;
  setup.seed = 5;
  if (*play.content) setup.content = {std::string(ALLOTMENT_TEST_DIR) + "/" + play.content};
  std::string why;
  int status = 0;
  ASSERT_TRUE(game->live.open(setup, &why, &status)) << why;
  int lineNo = 0;
  std::istringstream script(play.script);
  {
    sim::Runner runner(*game, trace, errors);
    for (std::string line; std::getline(script, line);)
      ASSERT_TRUE(runner.runLine(line, ++lineNo)) << line << ": " << errors.str();
    runner.finish();
  }
  for (int i = 0; i < play.actions; ++i) {
    // A fresh runner for each step: one the game refuses ends only that step.
    sim::Runner runner(*game, trace, errors);
    runner.runLine(nextLine(*game), ++lineNo);
    sim::Runner(*game, trace, errors).runLine("settle 30", ++lineNo);
  }
  EXPECT_EQ(game->mismatches, 0);
  EXPECT_GT(game->frames, 100);
  if (play.actions) {
    EXPECT_GT(game->guideFrames, 0) << "the guide never came up";
    EXPECT_GT(game->waitingFrames, 0) << "the guide never waited for the player";
    EXPECT_LT(game->guideFrames, game->frames) << "the guide never went";
  } else {
    EXPECT_GT(game->outOfMovesFrames, 0) << "the dialog never came up";
    EXPECT_LT(game->outOfMovesFrames, game->frames) << "the dialog never went";
  }
  game.reset();
  std::remove(save.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Plays, SettledAtEveryFrame,
    testing::Values(Play{1, "", 12, "settle 60\n"}, Play{18, "", 12, "settle 60\n"},
                    Play{3, "fixtures/level_end", 0,
                         "wait 3\nswap 2 2 w\nsettle\npress btn_outMove1\nwait 0.5\nswap 1 2 s\nsettle\n"}));

}  // namespace
