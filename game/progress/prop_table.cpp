/*
 * Holds the prop rows and finds one by id, tool slot or booster, returning a pointer into the
 * table or null.
 */
#include "game/progress/prop_table.h"

// propInfo computes the row from the id, so the rows must stay in id order without gaps.
const PropInfo PropTable[8] = {
    {21, "hammer", &GoldPropSystem::hammerCount, 150, "chuizi", 0, 0},
    {22, "torch", &GoldPropSystem::torchCount, 200, "huoba", 3, 0},
    {23, "wand", &GoldPropSystem::wandCount, 150, "mofabang", 1, 0},
    {24, "potions", &GoldPropSystem::potionsCount, 100, "yaoping", -1, 1},
    {25, "cross", &GoldPropSystem::crossCount, 100, "shizijia", -1, 3},
    {26, "jar", &GoldPropSystem::jarCount, 200, "pingzi", 2, 0},
    {27, "bomb", &GoldPropSystem::bombCount, 100, "zhadan", -1, 2},
    {28, "lives", &GoldPropSystem::lifeBottleCount, 200, "shengmingyaoping", -1, 0},
};

// Id 23 gives index 23 - 21 = 2, the wand.
const PropInfo* propInfo(int propId) {
  if (propId < FirstPropId || propId > LastPropId) return nullptr;
  return &PropTable[propId - FirstPropId];
}

const PropInfo* propOfToolSlot(int slot) {
  // Without this test -1 would match the potions, the first row outside the tool bar.
  if (slot < 0) return nullptr;
  for (const PropInfo& prop : PropTable)
    if (prop.toolSlot == slot) return &prop;
  return nullptr;
}

const PropInfo* propOfBooster(int booster) {
  // Zero marks rows without a booster, so it would otherwise find the hammer.
  if (booster <= 0) return nullptr;
  for (const PropInfo& prop : PropTable)
    if (prop.booster == booster) return &prop;
  return nullptr;
}

std::string propEventText(const PropInfo& prop, int count, int amount) {
  return std::string(prop.eventName) + ", " + std::to_string(count) + ", " + std::to_string(amount);
}
