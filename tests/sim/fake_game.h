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

  int64_t lock_us = 710000;        // how long an accepted swap keeps the board busy
  bool never_settles = false;      // a swap locks the board for good
  bool frozen = false;             // the clock does not move (a stopped frame loop)
  std::vector<int64_t> steps;      // every advance_us call, in order
  std::vector<std::string> inputs; // every input, as text

  int64_t now_us() const override { return now_; }

  void advance_us(int64_t dt) override {
    steps.push_back(dt);
    if (frozen) return;
    int64_t end = now_ + dt;
    // Call-backs fire at their due times, inside the step.
    if (busy_until_ > now_ && busy_until_ <= end && !never_settles) {
      now_ = busy_until_;
      trace_.sound(now_, "toubaoshi.mp3");
      locked_ = false;
    }
    now_ = end;
  }

  void touch(sim::TouchPhase phase, double x, double y) override {
    inputs.push_back(std::to_string(static_cast<int>(phase)) + " " + std::to_string(x) + " " + std::to_string(y));
    if (phase == sim::TouchPhase::Began) {
      start_x_ = x, start_y_ = y;
      trace_.sound(now_, "Btn_click.mp3");
    } else if (phase == sim::TouchPhase::Moved && !locked_ &&
               (std::fabs(x - start_x_) > 15 || std::fabs(y - start_y_) > 15)) {
      trace_.sound(now_, "Swap.mp3");
      locked_ = true;
      --moves_;
      busy_until_ = now_ + lock_us;
    }
  }

  void key_back() override { inputs.push_back("back"); trace_.scene(now_, "back"); }
  void host_message(const std::string& json) override { inputs.push_back(json); trace_.host(now_, "echo " + json); }

  bool cell_centre(int row, int col, double* x, double* y, std::string* why) const override {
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
  bool can_restart = true;
  std::vector<SavedKey> background() override {
    inputs.push_back("background");
    return {{"User_goldNumber", "100"}, {"Today", "59"}};
  }
  void foreground() override { inputs.push_back("foreground"); }
  bool restart(std::string* why) override {
    inputs.push_back("restart");
    if (!can_restart) *why = "the level cannot be opened again";
    return can_restart;
  }

 private:
  sim::TraceWriter& trace_;
  int64_t now_ = 0;
  int64_t busy_until_ = 0;
  bool locked_ = false;
  int moves_ = 20;
  double start_x_ = 0, start_y_ = 0;
};

}  // namespace simtest
