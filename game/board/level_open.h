#pragma once
// Opening a level without the play screen: the level record goes into the
// statics (as the play screen's constructor does), the play field is built in
// a bare scene, a dead start board is reshuffled, board touches are routed to
// the swap, and the scene runs. The random source is left as the caller seeded it.
//
//   OpenedLevel lv = openLevel(3);
//   if (!lv.ok()) fprintf(stderr, "%s\n", lv.error.c_str());   // "level3.tmx: level 3: ..."
//   engine::Director::getInstance()->advance(1.0);
#include <memory>
#include <string>

#include "game/board/board_touch.h"

class KernelGame;
class PepperBox;
namespace engine {
class Scene;
}

struct OpenedLevel {
  engine::Scene* scene = nullptr;     // held by the Director once running
  KernelGame* field = nullptr;        // KernelGame::MyKernelGame
  std::shared_ptr<BoardTouch> touch;  // the drag state; keep it while the level runs
  std::string error;                  // why the level was refused; empty when opened
  bool ok() const { return error.empty(); }
};

// Checks the level's record and map; a refused level is not started.
OpenedLevel openLevel(int level);

// The steps of the play screen after it built the field: reshuffle a board that
// starts without a move, then clear the input lock.
void startPlayField(KernelGame* field);

// The first swap (bottom row first, left to right; right before up) of two
// vegetables free to move that makes a line, tried in the tables and undone:
// what a scripted player, a benchmark or a test plays next. False if none.
bool findLineSwap(KernelGame* field, PepperBox*& a, PepperBox*& b);
