#pragma once
// The props of the game, one row each: the vocabulary the shop, the backpack,
// the level start dialog and the tool bar of the play screen share.
//
//   const PropInfo* prop = propInfo(21);        // the hammer
//   std::string picture = std::string("btn_") + prop->name + ".png";
//   GoldPropSystem::getInstance()->*(prop->count) += 1;
//   std::string text = propEventText(*prop, 1, prop->price);   // "chuizi, 1, 150"

#include <string>

#include "game/progress/gold_prop_system.h"

struct PropInfo {
  int id;                      // 21 to 28
  const char* name;            // as in "btn_%s.png"
  int GoldPropSystem::*count;  // its counter in the inventory
  int price;                   // unit price in gold
  const char* eventName;       // first word of its analytics texts
  int toolSlot;                // slot 0 to 3 of the play screen's tool bar, -1 when none
  int booster;                 // booster 1 to 3 of the level start dialog, 0 when none
};

inline constexpr int FirstPropId = 21;
inline constexpr int LastPropId = 28;
inline constexpr int ToolSlotCount = 4;
inline constexpr int BoosterCount = 3;

// The eight rows, ids 21 to 28 in order.
extern const PropInfo PropTable[8];

// The row of a prop id, null for an id outside 21 to 28.
const PropInfo* propInfo(int propId);
// The prop of tool-bar slot 0 to 3 (hammer, wand, jar, torch), null otherwise.
const PropInfo* propOfToolSlot(int slot);
// The prop of level-start booster 1 to 3 (potions, bomb, cross), null otherwise.
const PropInfo* propOfBooster(int booster);

// The analytics text "<event name>, <count>, <amount>", e.g. "chuizi, 1, 150".
std::string propEventText(const PropInfo& prop, int count, int amount);
