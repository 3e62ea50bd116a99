// Props and boosters in play.
#include "engine/core/actions.h"
#include "game/board/kernel_game.h"

void KernelGame::doToolsCenterWithId(int, int, int) {}   // completed by the props task
void KernelGame::initMapTools() {}                       // completed by the props task
void KernelGame::initTools() {}                          // completed by the props task
void KernelGame::refreshToolBar() {}                     // completed by the props task
void KernelGame::toolButtonPressed(int) {}               // completed by the props task
void KernelGame::useToolAt(engine::Vec2) {}              // completed by the props task
