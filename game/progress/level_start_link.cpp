#include "game/progress/level_start_link.h"

#include "game/board/kernel_game.h"
#include "game/progress/settings.h"

void openLevelStartForMaxLevel(engine::Scene* mapScene) {
    KernelGame::curr_Level = readSetting(SaveKey::MaxLevel);
    (void)mapScene;  // not built yet: the level start dialog (GameStartLayer) opened here
}
