#pragma once
// Turning touches on the board into swaps: select the pressed vegetable, and a
// drag of more than 15 points towards a neighbour swaps the two.
//
//   BoardTouch touch;                 // one per play screen
//   touch.began(p); touch.moved(p + Vec2(20, 0)); touch.ended(p + Vec2(20, 0));
//   BoardTouch::install(shared, field); // or: a one-by-one listener on the field that calls the three
//
// The play screen sets the hooks: while its settings panel is open a touch only
// closes it; while a prop is armed the board ignores drags and the prop acts
// when the touch ends.
#include <functional>
#include <memory>

#include "engine/core/geometry.h"

class KernelGame;
namespace engine {
class Node;
}

struct BoardTouch {
  engine::Vec2 touchStart;
  int selectedRow = -1, selectedCol = -1;  // (-1, -1): none
  int targetRow = -1, targetCol = -1;
  bool pressed = false;
  bool settingsOpen = false;
  bool refusalTold = false;  // this touch's refusal is in the trace already

  std::function<void()> closeSettings;          // the play screen's settings panel
  std::function<bool()> propArmed;              // a tool-bar prop is armed
  std::function<void(engine::Vec2)> usePropAt;  // the armed prop acts where the touch ended

  void began(engine::Vec2 p);
  void moved(engine::Vec2 p);
  void ended(engine::Vec2 p);

  // A one-by-one touch listener on `node` (the play field) routing to `touch`;
  // the listener keeps the drag state alive.
  static void install(const std::shared_ptr<BoardTouch>& touch, engine::Node* node);

 private:
  bool armed() const { return propArmed && propArmed(); }
  // Tells that the touch at `pt` did nothing (board_events.h).
  void refuse(const char* reason, engine::Vec2 pt);
};
