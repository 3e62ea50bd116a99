#pragma once
// What the play field asks of the screen that shows it. The screen sets these
// before the field is built (KernelGame::create); a field without a screen (the
// headless level opener, the board tests) leaves them empty and does without.
#include <functional>

namespace engine {
class Node;
}

struct PlayScreenHooks {
  // Shows a node above the play field on the screen (the target banner, the shop).
  std::function<void(engine::Node* node, int z)> show;
  // The back key: opens or closes the screen's settings menu.
  std::function<void()> backKey;
  // A won level's bonus sequence begins: the screen fades its controls out.
  std::function<void()> bonusHandOver;
};
