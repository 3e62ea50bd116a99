// The guide levels played from a fresh save by a random player through the
// driver's runner, several seeds each: whatever the guide shows, the player
// does one of the things it allows (a go button or a tap on the shade, the
// demonstration board's play button, the guided tool and a lifted cell, the
// thief's lock-paw button) or a random swap that the gate lets through and
// that makes a line. No settled board may leave the player nothing to do,
// no wait for the board may run out, and every run gives the whole guide and
// reaches the level's end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/layer.h"
#include "engine/store/settings_store.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"
#include "game/progress/save_keys.h"
#include "game/progress/settings.h"
#include "game/progress/write_back.h"
#include "game/rules/guide_parts.h"
#include "game/sim/live_game.h"
#include "game/sim/runner.h"
#include "game/sim/trace.h"

namespace {

constexpr int kGuideLevels[] = {1, 4, 6, 7, 9, 11, 12, 13, 15, 17, 18, 19, 21, 22, 23};
constexpr int kSeeds = 3;
constexpr int kMaxActions = 400;
// Once the guide is over the moves are cut to this, so that the run reaches
// its end soon: what follows the guide is ordinary play.
constexpr int kMovesAfterGuide = 2;

struct Swap {
  int row, col;
  char dir;
};

// The swaps the gate lets through that the board would act on: both pieces
// lifted above the guide's shade (all of them without a guide), neither held
// by an obstacle, and a line made (a potions piece always acts).
std::vector<Swap> playableSwaps(KernelGame* field) {
  std::vector<Swap> out;
  const int tip = field->tipNumber;
  for (int r = 0; r < KernelGame::Row_InMap; ++r)
    for (int c = 0; c < KernelGame::Col_InMap; ++c)
      for (const Swap s : {Swap{r, c, 'd'}, Swap{r, c, 'w'}}) {
        const int r2 = s.dir == 'w' ? r + 1 : r, c2 = s.dir == 'd' ? c + 1 : c;
        PepperBox* a = KernelGame::getPepperItem(r, c);
        PepperBox* b = KernelGame::getPepperItem(r2, c2);
        if (!a || !b || a->getLocalZOrder() <= tip || b->getLocalZOrder() <= tip) continue;
        if (KernelGame::getObstacleItem(r, c) || KernelGame::getObstacleItem(r2, c2)) continue;
        bool acts = a->typeCode == kCatalystCode || b->typeCode == kCatalystCode;
        if (!acts) {
          field->ChangeBoxWithBox(a, b);
          acts = field->ValidationItem(a->row, a->col, false) || field->ValidationItem(b->row, b->col, false);
          field->ChangeBoxWithBox(a, b);
        }
        if (acts) out.push_back(s);
      }
  return out;
}

const sim::UiWidget* widget(const sim::UiState& ui, const std::string& name) {
  for (const sim::UiWidget& w : ui.widgets)
    if (w.name == name && w.enabled && w.touchable) return &w;
  return nullptr;
}

// The tool a prop guide lifts above its shade, by its button's name, else "".
std::string guidedTool() {
  static const char* const kNames[4] = {"tool_hammer", "tool_wand", "tool_jar", "tool_torch"};
  for (int i = 0; i < 4; ++i)
    if (KernelGame::tools_Arr[i] && KernelGame::tools_Arr[i]->getLocalZOrder() == 200) return kNames[i];
  return "";
}

class Player {
 public:
  Player(int level, unsigned seed) : level_(level), random_(seed), trace_(sink_), game_(std::make_unique<sim::LiveGame>(trace_)) {
    // A fresh save of a player who has just reached the level, in a new run
    // of the program (the guides' run-long state starts over).
    guide::run() = guide::RunState();
    save_ = std::string(testing::TempDir()) + "/guide-soak-" + std::to_string(getpid()) + ".db";
    removeSave();
    auto& store = engine::SettingsStore::instance();
    EXPECT_TRUE(store.open(save_));
    store.setInt("maxlevel", level);
    EXPECT_TRUE(store.flush());
    progressReloadAfterRestart();  // the inventory and lives as this save has them
    store.close();
    sim::LiveSetup setup;
    setup.save = save_;
    setup.level = level;
    setup.seed = seed;
    setup.boosters.potions = level == 21;
    setup.boosters.bomb = level == 22;
    setup.boosters.cross = level == 23;
    std::string why;
    int status = 0;
    opened_ = game_->open(setup, &why, &status);
    EXPECT_TRUE(opened_) << why;
    runner_ = std::make_unique<sim::Runner>(*game_, trace_, errors_);
  }

  ~Player() {
    runner_.reset();
    game_.reset();
    removeSave();
  }

  // Plays to the level's end; false (with a failure) when it cannot.
  bool play() {
    if (!opened_) return false;
    run("settle 60");
    for (int i = 0; i < kMaxActions; ++i) {
      if (runner_->stopped()) return fail("the runner stopped: " + errors_.str());
      KernelGame* field = KernelGame::MyKernelGame;
      if (!field) return fail("no play field");
      if (!field->levelRunning || field->getChildByName("OutOfMove")) return guideWasGiven();
      if (!act(field)) return false;
      run("settle 60");
    }
    return fail("no level end after " + std::to_string(kMaxActions) + " actions");
  }

 private:
  void removeSave() {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((save_ + suffix).c_str());
  }

  bool act(KernelGame* field) {
    const sim::UiState ui = game_->ui();
    for (const char* name : {"thief_intro_lockpaw", "tip_play"})
      if (widget(ui, name)) return press(name);
    for (const sim::UiLayer& layer : ui.layers)
      if (layer.name == "ThiefIntroLayer") return run("wait 0.5");  // its button is still fading in
    if (widget(ui, "guide_go")) {
      // The go button, or a tap on the shade, which does the same where the step allows it.
      if (random_() % 3 == 0) return run("tap 400 640") && run("wait 0.3");
      return press("guide_go");
    }
    if (field->guideWaitsForPlayer()) return run("tap 400 300") && run("wait 0.5");
    const std::string tool = guidedTool();
    if (!tool.empty() && !field->getChildByTag(guide::kLayerTag)) return press(tool);
    if (!tool.empty() && widget(ui, tool) && dynamic_cast<engine::Layer*>(field->getChildByTag(guide::kLayerTag)))
      return press(tool);
    if (propStepWaits(field)) return tapLiftedCell(field);
    if (field->tipNumber == 0 && !field->getChildByTag(guide::kLayerTag) && !cut_) {
      KernelGame::Game_Moves = std::min(KernelGame::Game_Moves, kMovesAfterGuide);
      cut_ = true;
    }
    const std::vector<Swap> swaps = playableSwaps(field);
    if (swaps.empty()) return fail("the board takes touches but nothing on it can be played");
    const Swap s = swaps[random_() % swaps.size()];
    return run("swap " + std::to_string(s.row) + " " + std::to_string(s.col) + " " + s.dir);
  }

  // What a level's guide stores once it has been given in full.
  bool guideWasGiven() {
    bool given = true;
    if (level_ == 19)
      given = !readSetting(SaveKey::IsOneQuXiao);
    else if (level_ != 6)
      given = readSetting(SaveKey::ShowTip, level_);
    if (level_ >= 21) given = given && !readSetting(SaveKey::BoosterTipPending, level_);
    return given || fail("the level ended with its guide not given in full");
  }

  // The prop-use step: its bubble is the step's own node, with no shade.
  static bool propStepWaits(KernelGame* field) {
    engine::Node* step = field->getChildByTag(guide::kLayerTag);
    return step && !dynamic_cast<engine::Layer*>(step) && field->tipNumber > 0;
  }

  bool tapLiftedCell(KernelGame* field) {
    const auto& cells = field->tipCells[field->tipNumber % 10];
    if (cells.empty()) return fail("the prop step lifts no cell");
    const auto [r, c] = cells[random_() % cells.size()];
    const engine::Vec2 at = field->convertToWorldSpace(field->getPoint(r, c));
    return run("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
  }

  bool press(const std::string& name) { return run("press " + name) && run("wait 0.3"); }

  bool run(const std::string& line) {
    history_ += line + "\n";
    if (!runner_->runLine(line, ++lineNo_)) return fail("\"" + line + "\" failed: " + errors_.str());
    return true;
  }

  bool fail(const std::string& why) {
    ADD_FAILURE() << "level " << level_ << ": " << why << "\nscript so far:\n" << history_;
    return false;
  }

  std::string save_;
  int level_;
  std::mt19937 random_;
  std::ostringstream sink_, errors_;
  sim::TraceWriter trace_;
  std::unique_ptr<sim::LiveGame> game_;
  std::unique_ptr<sim::Runner> runner_;
  bool opened_ = false;
  bool cut_ = false;
  int lineNo_ = 0;
  std::string history_;
};

class GuideSoak : public ::testing::TestWithParam<int> {};

TEST_P(GuideSoak, RandomPlayAlwaysHasAMoveAndReachesTheEnd) {
  const int level = GetParam();
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    Player player(level, seed);
    EXPECT_TRUE(player.play()) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(GuideLevels, GuideSoak, ::testing::ValuesIn(kGuideLevels),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

}  // namespace
