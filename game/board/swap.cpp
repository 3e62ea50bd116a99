// Swapping two neighbouring vegetables: the gate, the ordinary swap with its
// swap-back, and the catalyst swap.
#include "engine/core/action.h"
#include "engine/core/actions.h"
#include "game/app/audio_system.h"
#include "game/board/board_events.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"
#include "game/board/play_tags.h"

using namespace engine;

namespace {

// Moves p to `to` in `t` seconds, swelling to 1.5 and back on the way (no swell when t is the catalyst's).
FiniteTimeAction* swapMove(Vec2 to, float t, bool swell) {
  if (!swell) return MoveTo::create(t, to);
  return Spawn::create(MoveTo::create(t, to),
                       Sequence::create(ScaleTo::create(t / 2, 1.5f), ScaleTo::create(t / 2, 1.f)));
}

// Ice, a chain or another obstacle holds one of the two vegetables: the swap
// is refused before anything moves or is spent.
bool refusedByObstacle(const PepperBox* a, const PepperBox* b) {
  for (const PepperBox* p : {a, b})
    if (const ObstacleBox* held = KernelGame::getObstacleItem(p->row, p->col)) {
      refuseSwap(obstacleRefusal(held->code), a->row, a->col, b->row, b->col);
      return true;
    }
  return false;
}

}  // namespace

PepperBox* KernelGame::getBox2ByDirection(PepperBox* p, char dir) {
  if (!p) return nullptr;
  switch (dir) {
    case 'w': return getPepperItem(p->row + 1, p->col);
    case 's': return getPepperItem(p->row - 1, p->col);
    case 'a': return getPepperItem(p->row, p->col - 1);
    case 'd': return getPepperItem(p->row, p->col + 1);
    default: return nullptr;
  }
}

void KernelGame::ChangeBoxWithBox(PepperBox* a, PepperBox* b) {
  if (!a || !b || a == b) return;
  std::swap(a->row, b->row);
  std::swap(a->col, b->col);
  PepperBox_Arr[cellIndex(a->row, a->col)] = a;
  PepperBox_Arr[cellIndex(b->row, b->col)] = b;
}

void KernelGame::SwapCenter(PepperBox* a, PepperBox* b) {
  if (!a || !b) return;
  if (a->getLocalZOrder() <= tipNumber || b->getLocalZOrder() <= tipNumber) {
    refuseSwap("guide", a->row, a->col, b->row, b->col);
    return;
  }
  if (getChildByTag(playTags::kDemoBoard) || (getParent() && getParent()->getChildByTag(playTags::kDemoBoard))) {
    refuseSwap("demo", a->row, a->col, b->row, b->col);
    return;
  }
  GoodPersonAni(1, 0);
  guandianVisibleFalse();
  if (a->typeCode != kCatalystCode && b->typeCode != kCatalystCode) {
    SwapPepperBox(a, b);
    return;
  }
  // Like any swap, a catalyst swap cannot move a vegetable held by ice, a chain
  // or another obstacle (an iced cell left without its vegetable could never be
  // filled again); it is refused before the gate spends anything. A catalyst
  // swap with a cross partner spends its move and then does nothing; with a
  // bomb partner it goes ahead in either order (see SwapCatalyst).
  if (refusedByObstacle(a, b)) return;
  cascadeCount = 0;
  spendMove(true);
  RemoveNewComerGuide();
  SwapCatalyst(a, b);
}

void KernelGame::spendMove(bool catalyst) {
  --Game_Moves;
  if (thiefCountdown > 0) --thiefCountdown;
  if (thiefCountdown == 0 && Witch_show) witchGetReady(catalyst);
  RefreshMoveLab();
}

// Swaps move pieces between their cells' points, not from where they stand:
// a piece may still be in the last frames of its landing bounce when the
// board is handed back, and that height must not become its new place.
Vec2 KernelGame::cellPoint(const PepperBox* p) const { return getPoint(p->row, p->col); }

void KernelGame::SwapPepperBox(PepperBox* a, PepperBox* b) {
  if (refusedByObstacle(a, b)) return;
  ControlTouch = false;
  stopHintTimer();
  const Vec2 pa = cellPoint(a), pb = cellPoint(b);
  Ref<PepperBox> ka(a), kb(b);
  a->runAction(swapMove(pb, 0.24f, true));
  b->runAction(
      Sequence::create(swapMove(pa, 0.24f, true), CallFunc::create([this, ka, kb] { afterSwap(ka.get(), kb.get()); })));
  ChangeBoxWithBox(a, b);
  AudioSystem::PlaySound_Swap();
}

void KernelGame::afterSwap(PepperBox* a, PepperBox* b) {
  bool lineA = ValidationItem(a->row, a->col, false);
  bool lineB = ValidationItem(b->row, b->col, false);
  if (!lineA && !lineB) {
    refuseSwap("no_line", b->row, b->col, a->row, a->col);
    swapBack(a, b);
    return;
  }
  bool resolvedA = ValidationItem(a->row, a->col, true);
  bool resolvedB = ValidationItem(b->row, b->col, true);
  // Both cells may hand their match to a member of a line that already stood on
  // the board; then the whole board is resolved, or the board refills and settles,
  // so that it never stays locked after an accepted swap.
  if (!resolvedA && !resolvedB && !resolveLinesThenRefill()) FillPepper();
  cascadeCount = 0;
  spendMove(false);
}

void KernelGame::swapBack(PepperBox* a, PepperBox* b) {
  const Vec2 pa = cellPoint(a), pb = cellPoint(b);
  Ref<PepperBox> ka(a);
  a->runAction(Sequence::create(swapMove(pb, 0.24f, true), CallFunc::create([this, ka] {
                                  ControlTouch = true;
                                  startHintTimer(6.0f);
                                })));
  b->runAction(swapMove(pa, 0.24f, true));
  AudioSystem::PlaySound_Swap();
  ChangeBoxWithBox(a, b);
}

void KernelGame::SwapCatalyst(PepperBox* a, PepperBox* b) {
  // A cross piece takes no potions, whichever piece was dragged; a bomb piece
  // does in both orders (the potions then grow the bomb's kind).
  if (isCrossPiece(a->typeCode) || isCrossPiece(b->typeCode)) {
    refuseSwap("catalyst_partner", a->row, a->col, b->row, b->col);
    return;
  }
  if (getObstacleItem(a->row, a->col) || getObstacleItem(b->row, b->col)) return;
  ControlTouch = false;
  PepperBox* catalyst = a->typeCode == kCatalystCode ? a : b;
  PepperBox* other = catalyst == a ? b : a;
  const int row = catalyst->row, col = catalyst->col;  // where the other piece will stand
  const Vec2 pa = cellPoint(a), pb = cellPoint(b);
  Ref<PepperBox> kc(catalyst), ko(other);
  a->runAction(swapMove(pb, 0.2f, false));
  b->runAction(Sequence::create(swapMove(pa, 0.2f, false), CallFunc::create([this, kc, row, col] {
                                  doToolsCenterWithId(4, row, col);
                                  removePepper(kc.get());
                                  after(0.2f, [this] { FillPepper(); });
                                })));
  ChangeBoxWithBox(a, b);
}
