// The end of a level: out-of-moves dialog and level-complete banner.
#include "engine/core/actions.h"
#include "game/board/kernel_game.h"

void KernelGame::showOutOfMove() {}       // completed by the level-end task
void KernelGame::showLevelComplete() {}   // completed by the level-end task
void KernelGame::ShowGameWin_MoveReward() {}   // completed by the level-end task
