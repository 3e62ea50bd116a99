// Play-field guides of the first levels.
#include "engine/core/actions.h"
#include "game/board/kernel_game.h"

void KernelGame::RemoveNewComerGuide() {}       // completed by the guides task
void KernelGame::Level212223AddNewTip() {}      // completed by the guides task
// Not built yet: the guides' steps. Until they are, the guide start ends at
// once, so the tip code a guide level's map sets does not hold the board.
void KernelGame::showNewComerGuideCenter() { tipNumber = 0; }
void KernelGame::InitNew_ShowtipCenter() { tipNumber = 0; }

// Minimal: a board the guide was to refill is refilled at once (completed by the guides task).
void KernelGame::New_ShowtipUse() {
  if (!ControlTouch) FillPepper();
}
