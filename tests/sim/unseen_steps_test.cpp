// The whole game played twice through the driver's runner, once with the
// frame-end steps nobody sees skipped and once stepping every frame: bomb
// chains and falls on a crowded 9 x 9 board, grade-5 pieces breathing, a
// thief level, a guide level. After every settle and in the middle of each
// turn, every node of the running scene must look the same bit for bit
// (read first through a different path each time), and the traces must be
// the same.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/sim/live_game.h"
#include "game/sim/runner.h"
#include "game/sim/trace.h"
#include "tests/engine_core/node_looks.h"

namespace {

struct Level {
  const char* name;
  std::string content;  // a content root searched first; empty: the shipped content only
  int level;
  std::uint64_t seed;
  int turns;
};

const Level kLevels[] = {
    {"bomb chains and falls on a crowded board", ALLOTMENT_SOURCE_DIR "/bench/sim", 1, 7, 10},
    {"a thief level", ALLOTMENT_TEST_DIR "/fixtures/thief", 1, 3, 2},
    {"a guide level", "", 1, 5, 5},
};

// A swap that makes a line on the board as the trace shows it (bottom row
// first), the first one found after `skip` others; "" when there is none.
std::string lineMakingSwap(const sim::BoardState& b, int skip) {
  auto at = [&](int r, int c) -> const sim::CellState& { return b.cells[static_cast<std::size_t>(r * b.cols + c)]; };
  auto kind = [&](int r, int c) { return at(r, c).type / 10; };
  auto movable = [&](int r, int c) { return at(r, c).hasPiece && !at(r, c).hasObstacle; };
  auto lineAt = [&](int k, int r, int c, int skipR, int skipC) {
    auto run = [&](int dr, int dc) {
      int n = 0;
      for (int rr = r + dr, cc = c + dc; rr >= 0 && rr < b.rows && cc >= 0 && cc < b.cols; rr += dr, cc += dc) {
        if ((rr == skipR && cc == skipC) || !movable(rr, cc) || kind(rr, cc) != k) break;
        ++n;
      }
      return n;
    };
    return run(0, 1) + run(0, -1) >= 2 || run(1, 0) + run(-1, 0) >= 2;
  };
  std::vector<std::string> found;
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c)
      for (const auto& [d, dr, dc] : {std::tuple{'d', 0, 1}, std::tuple{'w', 1, 0}}) {
        const int r2 = r + dr, c2 = c + dc;
        if (r2 >= b.rows || c2 >= b.cols || !movable(r, c) || !movable(r2, c2)) continue;
        if (lineAt(kind(r, c), r2, c2, r, c) || lineAt(kind(r2, c2), r, c, r2, c2))
          found.push_back("swap " + std::to_string(r) + " " + std::to_string(c) + " " + d);
      }
  return found.empty() ? "" : found[static_cast<std::size_t>(skip) % found.size()];
}

// What a play saw: a first line that says whether any node owed steps when
// looked at, then one line per look, then the trace.
struct Seen {
  std::string looks;
  std::size_t owing = 0;
  std::string text(const std::string& trace) const {
    return std::string(owing ? "owing\n" : "none owing\n") + looks + "--- trace\n" + trace;
  }
};

class Play {
 public:
  Play(const Level& level, bool skip) : trace_(traceText_), game_(std::make_unique<sim::LiveGame>(trace_)) {
    save_ = std::string(testing::TempDir()) + "/unseen-steps-" + std::to_string(getpid()) + ".db";
    std::remove(save_.c_str());
    sim::LiveSetup setup;
    if (*level.content.c_str()) setup.content = {level.content};
    setup.level = level.level;
    setup.seed = level.seed;
    setup.clock = 1798027200;  // 2026-12-23 12:00:00
    setup.save = save_;
    std::string why;
    int status = 0;
    opened_ = game_->open(setup, &why, &status);
    EXPECT_TRUE(opened_) << why;
    engine::Director::getInstance()->getActionManager()->setSkipUnseenSteps(skip);
    runner_ = std::make_unique<sim::Runner>(*game_, trace_, errors_);
  }
  ~Play() {
    engine::Director::getInstance()->getActionManager()->setSkipUnseenSteps(true);
    runner_.reset();
    game_.reset();
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((save_ + suffix).c_str());
  }

  std::string play(const Level& level) {
    if (!opened_) return "not opened";
    int turns = 0;
    if (run("settle 60")) {
      look("opened");
      while (turns < level.turns && act(turns)) ++turns;
    }
    runner_->finish();
    return "turns " + std::to_string(turns) + "\n" + seen_.text(traceText_.str());
  }

 private:
  bool act(int turn) {
    const sim::UiState ui = game_->ui();
    for (const sim::UiWidget& w : ui.widgets) {
      if (w.name == "guide_go" && w.enabled && w.touchable) return run("press guide_go") && run("wait 0.3") && settle();
    }
    const std::string swap = lineMakingSwap(game_->board(), turn * 7);
    if (swap.empty() || !run(swap)) return false;
    for (int i = 0; i < 3; ++i) {
      if (!run("wait 0.05")) return false;
      look("mid-turn");
    }
    return settle();
  }
  bool settle() {
    if (!run("settle 60")) return false;
    look("settled");
    return true;
  }
  bool run(const std::string& line) { return runner_->runLine(line, ++lineNo_); }

  // Every node of the running scene: first read through one path, deepest
  // nodes first (so that no parent was brought up to date by a look at it),
  // then all of it.
  void look(const char* when) {
    const engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    std::vector<const engine::Node*> nodes;
    collect(scene, nodes);
    const unsigned path = looks_++;
    std::string first;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
      if (engine::Director::getInstance()->getActionManager()->owesSteps(*it)) ++seen_.owing;
      first += enginetest::readBy(path, *it);
    }
    seen_.looks += std::string(when) + " first: " + first + "\n";
    for (const engine::Node* n : nodes) seen_.looks += std::string(when) + ": " + enginetest::looksOf(n) + "\n";
  }
  static void collect(const engine::Node* n, std::vector<const engine::Node*>& out) {
    out.push_back(n);
    for (const engine::Node* c : n->getChildren()) collect(c, out);
  }

  std::ostringstream traceText_, errors_;
  sim::TraceWriter trace_;
  std::unique_ptr<sim::LiveGame> game_;
  std::unique_ptr<sim::Runner> runner_;
  std::string save_;
  bool opened_ = false;
  int lineNo_ = 0;
  unsigned looks_ = 0;
  Seen seen_;
};

class UnseenStepsInPlay : public ::testing::TestWithParam<int> {};

// Each play runs in a copy of this process, so both start from the same
// engine state.
std::string playLevel(const Level& level, bool skip) {
  return enginetest::playInACopyOfThisProcess([&] { return Play(level, skip).play(level); });
}

TEST_P(UnseenStepsInPlay, EveryNodeLooksTheSameAsWhenEveryFrameSteps) {
  const Level& level = kLevels[GetParam()];
  SCOPED_TRACE(level.name);
  const std::string every = playLevel(level, false);
  const std::string skipping = playLevel(level, true);
  const std::string played = "turns " + std::to_string(level.turns) + "\n";
  ASSERT_EQ(every.rfind(played + "none owing\n", 0), 0u) << every.substr(0, 200);
  ASSERT_EQ(skipping.rfind(played + "owing\n", 0), 0u) << "no step was skipped: " << skipping.substr(0, 200);
  EXPECT_EQ(enginetest::firstDifference(skipping.substr(played.size() + 6), every.substr(played.size() + 11)), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, UnseenStepsInPlay, ::testing::Range(0, static_cast<int>(std::size(kLevels))));

}  // namespace
