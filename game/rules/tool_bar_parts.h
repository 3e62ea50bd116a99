#pragma once
// The tool bar under the board: four slots (hammer, magic wand, glass jar,
// fire torch), each a button with its count, its "+" button, its lock and its
// base. The play field owns one; the nodes are its children.
//
// Stable names, for the driver's `press` and the guides:
//   "tool_hammer", "tool_wand", "tool_jar", "tool_torch"   the tool buttons
//   "add_hammer", "add_wand", "add_jar", "add_torch"       their "+" buttons
namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine
namespace engine::ui {
class Button;
}

struct ToolSlot {
  int propId;        // the inventory's prop id (21 hammer, 23 wand, 26 jar, 22 torch)
  const char* name;  // "hammer": button "tool_hammer", pictures "btn_hammer.png", "grayBtn_hammer.png"
  int unlockLevel;   // usable from this level on (see toolSlotUnlocked)
  const char* hint;  // the hint panel's text while the tool is armed
};

inline constexpr ToolSlot kToolSlots[4] = {
    {21, "hammer", 9, "Hammers can clear any kinds \nof vegetable and obstacles."},
    {23, "wand", 12, "This item can Grade +1 up for \nall the same kinds of vegetable."},
    {26, "jar", 15, "This item is used to collect \nthe same kinds of vegetable."},
    {22, "torch", 16, "This item is used to upgrade \nthe vegetable to 6th"},
};

// Slot unlocked with the highest level reached `maxLevel` while playing `level`:
// below the highest level, or on the unlock level itself when it is the highest.
inline bool toolSlotUnlocked(int slot, int maxLevel, int level) {
  const int u = kToolSlots[slot].unlockLevel;
  return u < maxLevel || (u == maxLevel && level == maxLevel);
}

struct ToolBarParts {
  engine::ui::Button* button[4] = {};  // the tool buttons as made (tools_Arr holds them as nodes)
  engine::Label* count[4] = {};
  engine::ui::Button* add[4] = {};
  engine::Sprite* lock[4] = {};
  engine::Sprite* base[4] = {};
  bool unlocked[4] = {};
  int countsAtTouch[4] = {};  // the inventory counts when a tool button was last touched
  int countShown[4] = {};     // the count each label's text spells (only the tool bar sets it)
  // What the last refresh saw: each slot's button node and inventory count.
  // Only the tool bar sets its widgets' states, so while these stay the same
  // the widgets still show them.
  bool refreshed = false;
  engine::Node* buttonSeen[4] = {};
  int countSeen[4] = {};
};
