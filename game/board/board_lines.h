#pragma once
// The lines of the whole board at once: every cell that stands in a line of
// three or more of one kind along its row or its column, found in one walk
// over the board. Made for a whole-board pass (which asks it of every cell)
// and for the settle step, whose check for a standing line hands the same
// table to the resolution that follows at once.
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"

// The whole-board pass visits a cell only if it holds no obstacle or a chain.
inline bool visitedByBoardPass(int row, int col) {
  ObstacleBox* o = KernelGame::ObstacleBox_Arr[KernelGame::cellIndex(row, col)];
  return !o || isChainCode(o->code);
}

// What countAxis finds from each cell, found in one walk over the board
// instead of one walk per cell: most cells stand in no line.
class BoardLines {
 public:
  BoardLines() {
    const int rows = KernelGame::Row_InMap, cols = KernelGame::Col_InMap;
    int kinds[KernelGame::kCells];
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) kinds[KernelGame::cellIndex(r, c)] = joiningKind(KernelGame::cellIndex(r, c));
    // Every three cells in a row of one kind, along rows (step 1) and along columns.
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c + 2 < cols; ++c) markThree(kinds, KernelGame::cellIndex(r, c), 1);
    for (int r = 0; r + 2 < rows; ++r)
      for (int c = 0; c < cols; ++c) markThree(kinds, KernelGame::cellIndex(r, c), KernelGame::kGrid);
  }
  // A line of three or more runs through the cell (what ValidationItem(row, col, false)
  // tells of a cell whose vegetable may join a line).
  bool inLine(int row, int col) const { return inLine_[KernelGame::cellIndex(row, col)]; }
  // A line stands in a cell the whole-board pass visits (ValidationAll(false)).
  bool anyStanding() const;

 private:
  // The kind of the vegetable in the cell when it may join a line (no obstacle,
  // or the chain and the codes above it), else -1.
  static int joiningKind(int cell) {
    PepperBox* p = KernelGame::PepperBox_Arr[cell];
    if (!p) return -1;
    ObstacleBox* o = KernelGame::ObstacleBox_Arr[cell];
    if (o && !letsMatch(o->code)) return -1;
    return p->kind();
  }
  void markThree(const int* kinds, int first, int step) {
    const int kind = kinds[first];
    if (kind < 0 || kinds[first + step] != kind || kinds[first + 2 * step] != kind) return;
    inLine_[first] = inLine_[first + step] = inLine_[first + 2 * step] = true;
  }
  bool inLine_[KernelGame::kCells] = {};
};

