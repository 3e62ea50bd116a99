#pragma once
// GoldPropSystem: the player's gold and props, kept in memory for the whole
// run and written back to the settings store by SaveGoldPropSystemData().
//
// One instance, created and loaded by the first getInstance() and never freed.
// Callers read and change the counters directly; nothing here clamps them, so
// test before subtracting (more than 199 gold before spending 200). Economy
// screens save right after a change; uses in play and from the backpack are
// only saved by the next save of the inventory (entering the background, the
// next purchase).
//
//   GoldPropSystem* inventory = GoldPropSystem::getInstance();
//   if (inventory->goldCount > 199) {
//       inventory->goldCount -= 200;
//       inventory->SaveGoldPropSystemData();
//   }

class GoldPropSystem {
 public:
  static GoldPropSystem* getInstance();

  // Writes the ten counters in the order gold, hammer, bomb, jar, wand,
  // torch, potions, cross, life bottle, one-life item, then flushes.
  void SaveGoldPropSystemData();

  // Reads the ten counters from the store (a new player: 100 gold, 3 of each
  // of the seven props, no life bottle, no one-life item). getInstance()
  // does this once; a restart of the application in the headless driver
  // does it again.
  void LoadGoldPropSystemData();

  // The counter of prop id 21 to 28, or null for any other id.
  int* countOfProp(int propId);

  int goldCount = 0;
  int hammerCount = 0;      // prop 21
  int wandCount = 0;        // prop 23
  int jarCount = 0;         // prop 26
  int torchCount = 0;       // prop 22
  int potionsCount = 0;     // prop 24
  int bombCount = 0;        // prop 27
  int crossCount = 0;       // prop 25
  int lifeBottleCount = 0;  // prop 28
  int lifeHeartCount = 0;   // the backpack's one-life item; nothing grants it

 private:
  GoldPropSystem() = default;
};
