#pragma once
// The level table: one record per level, read once from "target.plist".
//
//   const CheckPointScene& rec = *CheckPointScene::level(level);   // 1 to 120
//   if (!rec.fault.empty()) ... the level is refused, rec.fault says why
//
// A record whose entry is malformed (more targets than it announces, more than
// six spawn weights or three star scores, a star score of 0, spawn weights that
// leave no kind to draw at the start of the level) keeps a fault text naming
// the file, the level and what is wrong; such a level cannot be started.
// The spawn-weight check needs the level map (ice and chains switch weights
// off), so it runs when the map is checked (KernelGame::checkLevel).
#include <array>
#include <string>
#include <vector>

#include "engine/res/value.h"

class CheckPointScene {
 public:
  static constexpr int kLevelCount = 120;
  // The fewest kinds the refill must be able to draw at the start of a level:
  // with fewer, a full board lines up whatever is drawn and refills for ever.
  // Board tests that want predictable refills on tiny boards lower it.
  static int minSpawnKinds;

  CheckPointScene(int targetType, int targetCount, std::vector<std::array<int, 2>> collectPairs,
                  std::vector<int> shapeTargets, int moves, std::array<int, 6> weights, bool witch,
                  std::array<int, 3> stars);

  int targetType = 1;                            // 1: collection targets; else shape targets
  int targetCount = 0;                           // "conditionnumber"
  std::vector<std::array<int, 2>> collectPairs;  // (code, count), targetCount entries (type 1)
  std::vector<int> shapeTargets;                 // shape x 10 + kind, targetCount entries (other types)
  int moves = 0;
  std::array<int, 6> weights{};  // the "show" numbers, kinds 0 to 5
  bool witch = false;
  std::array<int, 3> stars{};
  std::string fault;  // empty for a playable record

  // The record of one level (1 to 120; null outside), made when first asked
  // for from the table read (and checked whole) on the first call. Records
  // live until the table is read again.
  static const CheckPointScene* level(int level);
  // The 120 records, index = level - 1 (every one made).
  static const std::vector<CheckPointScene*>& getLevels();
  // Reads the table again (tests and the headless driver switch content roots).
  static void reloadLevels();

  // One record from its plist dictionary; the fault names file and level.
  static CheckPointScene* fromEntry(const engine::Value& entry, int level, const std::string& file = "target.plist");
  // "12:5,3" -> the fields between separators, each read as a decimal number
  // that stops at the first non-digit (leading blanks skipped, empty gives 0).
  static std::vector<int> splitNumbers(const std::string& text, const std::string& seps);
};
