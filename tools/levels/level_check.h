#pragma once
// The level validator: every rule the game's level loader enforces (it calls
// the loader's own checks) plus the rules of good content:
//   - every object code of a map is one the game knows;
//   - no cell is marked twice in the same table (the first object would win);
//   - the board background shows a tile exactly on the cells that are board;
//   - every board cell can be refilled: with the breakable obstacles gone, a
//     straight fall, a diagonal slide or an entry reaches it;
//   - every target can be reached: its kind can appear, its obstacles exist
//     in sufficient number, its shape is one of the five;
//   - star scores rise from the first star to the third.
//
//   engine::FileUtils::instance().setContentRoots({"build/debug/content"});
//   for (const LevelFault& f : checkAllLevels()) std::puts(f.text().c_str());
//
// It reads "target.plist" and "level%d.tmx" through the game's search paths.
#include <string>
#include <vector>

struct LevelFault {
  std::string file;  // "target.plist" or "level3.tmx"; empty when the message names it
  int level = 0;
  std::string message;  // what is wrong, in plain words
  // "level3.tmx: level 3: cell (2, 5) can never be refilled"
  std::string text() const;
};

// Faults of one level (1 to 120), in the order found.
std::vector<LevelFault> checkLevel(int level);
// Faults of every level of the table. Reads the table afresh, so the content
// roots may change between calls.
std::vector<LevelFault> checkAllLevels();
