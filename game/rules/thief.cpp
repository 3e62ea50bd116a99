// The thief and the friendly character.
#include "engine/core/actions.h"
#include "game/board/kernel_game.h"

void KernelGame::initRole() {}                 // completed by the thief task
void KernelGame::initWitchPieces() {}          // completed by the thief task
void KernelGame::initWitchButtons() {}         // completed by the thief task
void KernelGame::GoodPersonAni(int, int) {}    // completed by the thief task
void KernelGame::witchGetReady(bool) {}        // completed by the thief task
void KernelGame::WitchGiddy(int) {}            // completed by the thief task
void KernelGame::Person_GameWinShowAni() {}    // completed by the thief task
void KernelGame::useParticle() {}              // completed by the thief task
void KernelGame::thiefWinLoop() {}             // completed by the thief task

// Minimal turn: the countdown starts again and the board settles (completed by the thief task).
void KernelGame::ShowWitchAction() {
  thiefCountdown = 1;
  FillPepper();
}
