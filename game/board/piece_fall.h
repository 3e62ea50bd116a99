#pragma once
// How a vegetable falls into its cell after a refill: one straight move per
// step of its path, each 0.9 times as long as the one before (the fall
// speeds up), then the landing bounce - down 5 points while it squashes,
// back up while it takes its own shape again - and an optional call-back.
//
// It is one chain of plain steps (a refill starts one per moving vegetable,
// thousands a game), which plays exactly as the sequence of a MoveBy per
// step, two Spawns of a MoveBy and a ScaleTo, and a CallFunc would.
//
//   piece->runAction(PieceFall::create(path, 0.03f, nullptr));  // path of (row step, column step)
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "game/board/action_chain.h"

struct PieceFall {
  using Path = std::vector<std::pair<float, float>>;
  // The first move lasts 0.117 s; `squash` (0 to 0.09) widens the landing
  // bounce: 1 + squash wide, 0.85 + squash high. `landed` runs at the end.
  static ActionChain* create(const Path& path, float squash, std::function<void()> landed);
  // How long the moves of a path of `steps` last, in seconds (the bounce
  // adds 0.18 s).
  static float movesSeconds(std::size_t steps);
};
