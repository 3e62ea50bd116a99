// Boosters bought before a level (bomb, potions, mana cross): handed over by
// the level start and put on the board as booster pieces when it is built.
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "game/rules/rule_events.h"

namespace {

struct BoosterPiece {
  bool* bought;
  int lastDigit;   // 7 bomb piece (kind kept), 9 catalyst piece, 8 cross piece (kind kept)
  int guideLevel;  // the level whose guide points at the piece
  int guideRow, guideCol;
};

// A cell that can take a booster: on the board, no obstacle, an ordinary vegetable of grade 1 to 5.
bool takesBooster(int row, int col) {
  if (!KernelGame::inGrid(row, col) || KernelGame::getObstacleItem(row, col)) return false;
  PepperBox* p = KernelGame::getPepperItem(row, col);
  return p && !p->isTools() && p->typeCode % 10 >= 1 && p->typeCode % 10 <= 5;
}

// The draw of the booster cell: random cells (never the bottom row nor the
// first column) until one can take it. A board where the draw cannot succeed
// (one row or column, or no such vegetable off the bottom row and first
// column) would draw for ever; after this many draws the first cell that can
// take it in scan order is used.
constexpr int kMaxDraws = 4000;

bool drawBoosterCell(int& row, int& col) {
  for (int i = 0; i < kMaxDraws; ++i) {
    row = static_cast<int>(engine::random31() % KernelGame::Row_InMap) + 1;
    col = static_cast<int>(engine::random31() % KernelGame::Col_InMap) + 1;
    if (takesBooster(row, col)) return true;
  }
  for (row = 0; row < KernelGame::Row_InMap; ++row)
    for (col = 0; col < KernelGame::Col_InMap; ++col)
      if (takesBooster(row, col)) return true;
  return false;
}

}  // namespace

void KernelGame::setBoughtBoosters(bool bomb, bool potions, bool cross) {
  Buy_BombPrower = bomb;
  Buy_CatalystPrower = potions;
  Buy_CrossPrower = cross;
}

void KernelGame::initMapTools() {
  if (Row_InMap < 1 || Col_InMap < 1) return;
  const BoosterPiece pieces[3] = {
      {&Buy_BombPrower, 7, 22, 3, 2}, {&Buy_CatalystPrower, 9, 21, 5, 2}, {&Buy_CrossPrower, 8, 23, 4, 3}};
  for (const BoosterPiece& b : pieces) {
    if (!*b.bought) continue;
    int row = -1, col = -1;
    const bool guided = curr_Level == b.guideLevel && tipNumber > 0 && takesBooster(b.guideRow, b.guideCol);
    if (guided) {
      row = b.guideRow;
      col = b.guideCol;
    } else if (!drawBoosterCell(row, col)) {
      engine::log::warn("booster %d: no vegetable on the board can take it", b.lastDigit);
      continue;
    }
    PepperBox* p = getPepperItem(row, col);
    const int code = b.lastDigit == 9 ? 9 : p->kind() * 10 + b.lastDigit;
    p->SetPepperToToolsWithType(code);
    ruleEvent("booster", {{"type", code}, {"row", row}, {"col", col}});
  }
}
