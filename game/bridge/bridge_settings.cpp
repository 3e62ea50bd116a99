#include "game/bridge/bridge_settings.h"

#include "engine/store/settings_store.h"

int bridgeMaxLevel() { return engine::SettingsStore::instance().getInt("maxlevel", 1); }
