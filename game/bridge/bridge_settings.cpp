/*
 * Fetches the saved level afresh on each call and keeps no copy.
 */
#include "game/bridge/bridge_settings.h"

#include "game/progress/settings.h"

int bridgeMaxLevel() { return readSetting(SaveKey::MaxLevel); }
