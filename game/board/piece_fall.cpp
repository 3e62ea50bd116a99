/*
 * Turns a path of cell steps into one chain of timed moves, and computes those moves' total time
 * from the same constants.
 */
#include "game/board/piece_fall.h"

namespace {

constexpr float kFirstMove = 0.9f * 0.13f;
constexpr float kSpeedUp = 0.9f;
constexpr float kCell = 78.f;

}  // namespace

ActionChain* PieceFall::create(const Path& path, float squash, std::function<void()> landed) {
  ActionChain* fall = ActionChain::create();
  float step = kFirstMove;
  for (const auto& [dr, dc] : path) {
    // Pairs hold row first, so the second value drives x.
    fall->moveBy(step, engine::Vec2(dc * kCell, dr * kCell));
    step *= kSpeedUp;
  }
  // The two 5-point moves cancel out, leaving the vegetable where its path ended.
  fall->moveByAndScaleTo(0.1f, engine::Vec2(0, -5), 1 + squash, 0.85f + squash);
  fall->moveByAndScaleTo(0.08f, engine::Vec2(0, 5), 1.f, 1.f);
  if (landed) fall->call(std::move(landed));
  return fall;
}

// Must mirror the timing in create(): two steps give 0.117 + 0.1053 = 0.2223 s.
float PieceFall::movesSeconds(std::size_t steps) {
  float step = kFirstMove;
  float total = 0.f;
  for (std::size_t i = 0; i < steps; ++i) {
    total += step;
    step *= kSpeedUp;
  }
  return total;
}
