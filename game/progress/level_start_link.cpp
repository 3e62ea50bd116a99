/*
 * Reads the stored level at call time and passes it to the map.
 */
#include "game/progress/level_start_link.h"

#include "game/app/map_dialogs.h"
#include "game/progress/settings.h"

void openLevelStartForMaxLevel() { MapDialogs::openLevelStart(readSetting(SaveKey::MaxLevel)); }
