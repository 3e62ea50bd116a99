// A small stand-in for the live game: a 3 x 3 board whose swaps lock input
// for a fixed time and play sounds on the way, and which remembers every
// clock step it was given. Enough to check what the runner does with time,
// inputs and the trace without the engine.
#pragma once

#include "game/sim/game_port.h"

#include <cmath>
#include <string>
#include <vector>

namespace simtest {

class FakeGame : public sim::GamePort {
 public:
  explicit FakeGame(sim::TraceWriter& trace) : trace_(trace) {}

  int64_t lockUs = 710000;          // how long an accepted swap keeps the board busy
  bool neverSettles = false;        // a swap locks the board for good
  bool frozen = false;              // the clock does not move (a stopped frame loop)
  std::vector<int64_t> steps;       // every advanceUs call, in order
  std::vector<std::string> inputs;  // every input, as text

  int64_t nowUs() const override { return now_; }

  void advanceUs(int64_t dt) override {
    steps.push_back(dt);
    if (frozen) return;
    int64_t end = now_ + dt;
    // Call-backs fire at their due times, inside the step.
    if (busyUntil_ > now_ && busyUntil_ <= end && !neverSettles) {
      now_ = busyUntil_;
      trace_.sound(now_, "toubaoshi.mp3");
      locked_ = false;
    }
    now_ = end;
  }

  void touch(sim::TouchPhase phase, double x, double y) override {
    inputs.push_back(std::to_string(static_cast<int>(phase)) + " " + std::to_string(x) + " " + std::to_string(y));
    if (phase == sim::TouchPhase::Began) {
      startX_ = x, startY_ = y;
      trace_.sound(now_, "Btn_click.mp3");
    } else if (phase == sim::TouchPhase::Moved && !locked_ &&
               (std::fabs(x - startX_) > 15 || std::fabs(y - startY_) > 15)) {
      trace_.sound(now_, "Swap.mp3");
      locked_ = true;
      --moves_;
      busyUntil_ = now_ + lockUs;
    }
  }

  void keyBack() override {
    inputs.push_back("back");
    trace_.scene(now_, "back");
  }
  void hostMessage(const std::string& json) override {
    inputs.push_back(json);
    trace_.host(now_, "echo " + json);
  }

  bool cellCentre(int row, int col, double* x, double* y, std::string* why) const override {
    if (row >= 3 || col >= 3) {
      *why = "cell (" + std::to_string(row) + ", " + std::to_string(col) + ") is outside the 3 x 3 board";
      return false;
    }
    *x = 100 + 78 * col + 39;
    *y = 200 + 78 * row + 39;
    return true;
  }

  sim::BoardState board() const override {
    sim::BoardState b;
    b.level = 1, b.rows = 3, b.cols = 3;
    for (int i = 0; i < 9; ++i) b.cells.push_back({true, 11 + 10 * (i % 3), 1, i == 4, 77});
    b.moves = moves_;
    b.collect = {{1, 5}};
    b.locked = locked_;
    return b;
  }

  bool settled() const override { return !locked_; }

  // The life cycle: each is remembered as an input; background "saves" two keys.
  bool canRestart = true;
  BackgroundSaves background() override {
    inputs.push_back("background");
    return {{{"User_goldNumber", "100"}, {"Today", "59"}}, backgroundWritten};
  }
  bool backgroundWritten = true;
  void foreground() override { inputs.push_back("foreground"); }
  bool restart(std::string* why) override {
    inputs.push_back("restart");
    if (!canRestart) *why = "the level cannot be opened again";
    return canRestart;
  }

 private:
  sim::TraceWriter& trace_;
  int64_t now_ = 0;
  int64_t busyUntil_ = 0;
  bool locked_ = false;
  int moves_ = 20;
  double startX_ = 0, startY_ = 0;
};

}  // namespace simtest
