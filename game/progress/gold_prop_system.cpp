/*
 * Copies ten counters between memory and the settings store, and finds a counter by its prop id.
 * Changes stay in memory until a save, and a load overwrites them with what was stored.
 */
#include "game/progress/gold_prop_system.h"

#include "game/progress/prop_table.h"
#include "game/progress/settings.h"

GoldPropSystem* GoldPropSystem::getInstance() {
  static GoldPropSystem* instance = [] {
    GoldPropSystem* created = new GoldPropSystem();
    // Loading inside the initialiser, which runs once, means no caller meets the zeros the fields
    // start with.
    created->LoadGoldPropSystemData();
    return created;
  }();
  return instance;
}

void GoldPropSystem::LoadGoldPropSystemData() {
  goldCount = readSetting(SaveKey::Gold);
  hammerCount = readSetting(SaveKey::Hammer);
  bombCount = readSetting(SaveKey::Bomb);
  jarCount = readSetting(SaveKey::Jar);
  wandCount = readSetting(SaveKey::Wand);
  torchCount = readSetting(SaveKey::Torch);
  potionsCount = readSetting(SaveKey::Potions);
  crossCount = readSetting(SaveKey::Cross);
  lifeBottleCount = readSetting(SaveKey::LifeBottle);
  lifeHeartCount = readSetting(SaveKey::LifeHeart);
}

void GoldPropSystem::SaveGoldPropSystemData() {
  writeSetting(SaveKey::Gold, goldCount);
  writeSetting(SaveKey::Hammer, hammerCount);
  writeSetting(SaveKey::Bomb, bombCount);
  writeSetting(SaveKey::Jar, jarCount);
  writeSetting(SaveKey::Wand, wandCount);
  writeSetting(SaveKey::Torch, torchCount);
  writeSetting(SaveKey::Potions, potionsCount);
  writeSetting(SaveKey::Cross, crossCount);
  writeSetting(SaveKey::LifeBottle, lifeBottleCount);
  writeSetting(SaveKey::LifeHeart, lifeHeartCount);
  flushSettings();
}

int* GoldPropSystem::countOfProp(int propId) {
  const PropInfo* prop = propInfo(propId);
  // The table gives a pointer to a member, and the address returned lies in this instance, so
  // writing through it changes the inventory itself.
  return prop ? &(this->*(prop->count)) : nullptr;
}
