// The move search (is there a swap that makes a line of three?) and the idle hint.
#include "engine/core/action.h"
#include "engine/core/actions.h"
#include "game/board/board_effects.h"
#include "game/board/board_events.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"
#include "game/board/play_tags.h"

using namespace engine;

namespace {

// Whether a vegetable in (row, col) may stand in a line: no obstacle, or the chain and above.
bool cellLetsMatch(int row, int col) {
  ObstacleBox* o = KernelGame::ObstacleBox_Arr[KernelGame::cellIndex(row, col)];
  return !o || letsMatch(o->code);
}

// The vegetable at (row, col), if it may be moved by a swap (no obstacle, or a code above the chain's).
PepperBox* movable(int row, int col) {
  PepperBox* p = KernelGame::getPepperItem(row, col);
  if (!p) return nullptr;
  ObstacleBox* o = KernelGame::ObstacleBox_Arr[KernelGame::cellIndex(row, col)];
  return (!o || letsMove(o->code)) ? p : nullptr;
}

// The vegetable at (row, col), if it may stand in a line.
PepperBox* stands(int row, int col) {
  PepperBox* p = KernelGame::getPepperItem(row, col);
  return (p && cellLetsMatch(row, col)) ? p : nullptr;
}

constexpr int kDirs[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};  // up, down, left, right

}  // namespace

bool KernelGame::isNotRestartBox(PepperBox* p1, PepperBox* p2, int typeCode, bool show) {
  if (!p2 || ObstacleBox_Arr[cellIndex(p2->row, p2->col)]) return false;
  int kind = typeCode / 10;
  for (const auto& d : kDirs) {
    PepperBox* n = movable(p2->row + d[0], p2->col + d[1]);
    if (!n || n == p1 || n->kind() != kind) continue;
    if (show) hint.swapIn = n;
    return true;
  }
  return false;
}

int KernelGame::isNotRestart(int typeCode, int r, int c, int dr, int dc, bool show) {
  int kind = typeCode / 10;
  PepperBox* x = getPepperItem(r, c);
  // A line along the direction: X, P1 and a neighbour of P2 swapped into P2's cell.
  PepperBox* p1 = stands(r + dr, c + dc);
  if (p1 && p1->kind() == kind) {
    PepperBox* p2 = movable(r + 2 * dr, c + 2 * dc);
    hint.swapIn = nullptr;
    if (p2 && isNotRestartBox(p1, p2, typeCode, show)) {
      if (show) showHintMove(1, x, p1, hint.swapIn);
      return 1;
    }
  }
  // A line across the direction: X swapped with T lines up with T's two side cells.
  if (movable(r, c) && movable(r + dr, c + dc)) {
    int tr = r + dr, tc = c + dc;
    PepperBox* s1 = dr == 0 ? stands(tr + 1, tc) : stands(tr, tc + 1);
    PepperBox* s2 = dr == 0 ? stands(tr - 1, tc) : stands(tr, tc - 1);
    if (s1 && s2 && s1->kind() == kind && s2->kind() == kind) {
      if (show) showHintMove(2, x, s1, s2);
      return 2;
    }
  }
  return 0;
}

int KernelGame::validationBoxs() {
  for (int r = 0; r < Row_InMap; ++r)
    for (int c = 0; c < Col_InMap; ++c) {
      PepperBox* p = PepperBox_Arr[cellIndex(r, c)];
      if (!p || !cellLetsMatch(r, c)) continue;
      for (const auto& d : kDirs)
        if (isNotRestart(p->typeCode, r, c, d[0], d[1], false)) return 0;
    }
  return 1;
}

void KernelGame::update_Showtip(float) {
  for (int r = 0; r < Row_InMap; ++r)
    for (int c = 0; c < Col_InMap; ++c) {
      PepperBox* p = PepperBox_Arr[cellIndex(r, c)];
      if (!p || !cellLetsMatch(r, c)) continue;
      for (const auto& d : kDirs)
        if (isNotRestart(p->typeCode, r, c, d[0], d[1], true)) return;
    }
}

void KernelGame::startHintTimer(float period) {
  hint.period = period;
  schedule([this](float dt) { update_Showtip(dt); }, period, "hint");
}

void KernelGame::stopHintTimer() {
  hint.period = 0.f;
  unschedule("hint");
}

// Case 1: X and P1 rock, N (the piece to swap in) rocks with a pause in each swing.
// Case 2: X and the two side pieces rock. Each hides its guide dot when done.
void KernelGame::showHintMove(int kase, PepperBox* x, PepperBox* a, PepperBox* b) {
  if (boardDetailWanted()) boardEvent("hint", {BoardField::pieceCells("cells", {x, a, b})});
  auto dotFor = [](PepperBox* p) -> Sprite* {
    return p && inGrid(p->row, p->col) ? guandianBox_Arr[cellIndex(p->row, p->col)] : nullptr;
  };
  auto rock = [&](PepperBox* p, bool pauseInSwing) {
    if (!p) return;
    if (Sprite* dot = dotFor(p)) dot->setVisible(true);
    FiniteTimeAction* swing =
        pauseInSwing ? static_cast<FiniteTimeAction*>(Sequence::create(
                           RotateTo::create(0.4f, 30.f), RotateTo::create(0.4f, -30.f), RotateTo::create(0.2f, 0.f)))
                     : Sequence::create(RotateTo::create(0.4f, 30.f), RotateTo::create(0.4f, -30.f));
    WeakRef<PepperBox> weak(p);
    Action* act = Sequence::create(ScaleTo::create(0.5f, 1.2f), Repeat::create(swing, 3), RotateTo::create(0.2f, 0.f),
                                   ScaleTo::create(0.2f, 1.f), CallFunc::create([weak, dotFor] {
                                     if (Sprite* dot = dotFor(weak.get())) dot->setVisible(false);
                                   }));
    act->setTag(playTags::kHintAction);
    p->runAction(act);
  };
  rock(x, false);
  rock(a, false);
  rock(b, kase == 1);
  if (!x || !a || !b) return;
  // Case 1: N goes into the cell beyond P1; case 2: X goes into the cell between the two side pieces.
  if (kase == 1)
    showHintMarks({x, a, b}, b, getPoint(2 * a->row - x->row, 2 * a->col - x->col));
  else
    showHintMarks({x, a, b}, x, getPoint((a->row + b->row) / 2, (a->col + b->col) / 2));
}
