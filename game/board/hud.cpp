// The play field's heads-up display and play-screen hooks.
#include "engine/core/actions.h"
#include "game/board/kernel_game.h"

void KernelGame::initUi() {}               // completed by the play-screen task
void KernelGame::initLeftTop() {}          // completed by the play-screen task
void KernelGame::RefreshMoveLab() {}       // completed by the play-screen task
void KernelGame::update(float) {}          // completed by the play-screen task
void KernelGame::startBonusHandOver() {}   // completed by the play-screen task
void KernelGame::initBackKey() {}          // completed by the play-screen task
