#include "game/progress/level_start_link.h"

#include "game/app/game_start_layer.h"
#include "game/board/kernel_game.h"
#include "game/progress/settings.h"

void openLevelStartForMaxLevel(engine::Scene* mapScene) {
    const int level = readSetting(SaveKey::MaxLevel);
    KernelGame::curr_Level = level;
    if (mapScene) mapScene->addChild(GameStartLayer::create(level), GameStartLayer::kZOrder, LevelStartDialogTag);
}
