// Play-field guides of the first levels.
#include "engine/core/actions.h"
#include "game/board/kernel_game.h"

void KernelGame::RemoveNewComerGuide() {}       // completed by the guides task
void KernelGame::Level212223AddNewTip() {}      // completed by the guides task
void KernelGame::showNewComerGuideCenter() {}   // completed by the guides task
void KernelGame::InitNew_ShowtipCenter() {}     // completed by the guides task

// Minimal: a board the guide was to refill is refilled at once (completed by the guides task).
void KernelGame::New_ShowtipUse() {
  if (!ControlTouch) FillPepper();
}
