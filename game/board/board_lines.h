#pragma once
// The lines of the whole board at once: every cell that stands in a line of
// three or more of one kind along its row or its column, found in one walk
// over the board. Made for a whole-board pass (which asks it of every cell)
// and for the settle step, whose check for a standing line hands the same
// table to the resolution that follows at once.
#include <cstdint>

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
// instead of one walk per cell: most cells stand in no line. Each row is a
// set of bits, one per column.
class BoardLines {
 public:
  BoardLines() {
    const int rows = KernelGame::Row_InMap, cols = KernelGame::Col_InMap;
    // Per row: which neighbouring cells hold the same joining kind, along the
    // row (bit c: columns c and c + 1) and up the column (bit c: rows r and r + 1).
    std::int8_t kinds[KernelGame::kGrid][KernelGame::kGrid];
    std::uint32_t alongRow[KernelGame::kGrid] = {}, upColumn[KernelGame::kGrid] = {};
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        const int cell = KernelGame::cellIndex(r, c);
        kinds[r][c] = static_cast<std::int8_t>(joiningKind(cell));
        if (visitedByBoardPass(r, c)) visited_[r] |= 1u << c;
      }
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        const int kind = kinds[r][c];
        if (kind < 0) continue;
        if (c + 1 < cols && kinds[r][c + 1] == kind) alongRow[r] |= 1u << c;
        if (r + 1 < rows && kinds[r + 1][c] == kind) upColumn[r] |= 1u << c;
      }
    // Three of a kind in a row begin where two neighbouring pairs do.
    for (int r = 0; r < rows; ++r) {
      const std::uint32_t three = alongRow[r] & (alongRow[r] >> 1);
      lines_[r] |= three | three << 1 | three << 2;
    }
    for (int r = 0; r + 2 < rows; ++r) {
      const std::uint32_t three = upColumn[r] & upColumn[r + 1];
      lines_[r] |= three;
      lines_[r + 1] |= three;
      lines_[r + 2] |= three;
    }
  }
  // A line of three or more runs through the cell (what ValidationItem(row, col, false)
  // tells of a cell whose vegetable may join a line).
  bool inLine(int row, int col) const { return (lines_[row] >> col) & 1u; }
  // The columns of the row whose cells the whole-board pass visits and that
  // stand in a line (bit c for column c).
  std::uint32_t standingIn(int row) const { return lines_[row] & visited_[row]; }
  // A line stands in a cell the whole-board pass visits (ValidationAll(false)).
  bool anyStanding() const {
    for (int r = 0; r < KernelGame::Row_InMap; ++r)
      if (standingIn(r)) return true;
    return false;
  }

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
  std::uint32_t lines_[KernelGame::kGrid] = {};
  std::uint32_t visited_[KernelGame::kGrid] = {};
};
