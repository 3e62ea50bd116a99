// Hits on stones, ice and chains: what one hit does to each, what is shown,
// counted and heard, and the stones a bomb shakes loose.
#include "engine/core/actions.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"
#include "game/rules/rule_events.h"

using namespace engine;

namespace {
void tellHit(int row, int col, int before) {
  // Reads the cell again, so this must be called after the hit has been applied; a cell that was
  // cleared reports 0.
  ObstacleBox* now = KernelGame::getObstacleItem(row, col);
  ruleEvent("obstacle", {{"row", row}, {"col", col}, {"code", before}, {"now", now ? now->code : 0}});
}
}  // namespace

void KernelGame::removeObstacle(int row, int col) {
  ObstacleBox* o = getObstacleItem(row, col);
  if (!o) return;
  // The slot is emptied before the node is detached, so lookups no longer find it. Callers must
  // read its code and position first, because the pointer may be dead afterwards.
  ObstacleBox_Arr[cellIndex(row, col)] = nullptr;
  o->removeFromParent();
}

// Sends the hit to the handler for the obstacle's family and ignores an empty cell or a code of no
// known family. Chains take no destroy flag, since a single hit removes them.
void KernelGame::doObstacle_Center(int row, int col, bool destroy) {
  ObstacleBox* o = getObstacleItem(row, col);
  if (!o) return;
  if (isStoneCode(o->code))
    doObstacle_StoneClear(row, col, destroy);
  else if (isIceCode(o->code))
    doObstacle_IceClear(row, col, destroy);
  else if (isChainCode(o->code))
    doObstacle_ChainClear(row, col);
}

void KernelGame::doObstacle_StoneClear(int row, int col, bool destroy) {
  ObstacleBox* o = getObstacleItem(row, col);
  if (!o || !isStoneCode(o->code)) return;
  // Kept because the obstacle may be removed below, while the report still needs its old code.
  const int before = o->code;
  // Every broken stone counts as a three-layer stone, whatever layer it was on.
  if (destroy || before == kStoneOneLayer) {
    CollectTargetCenter(kStoneThreeLayers, o->getPosition(), 0.6f);
    removeObstacle(row, col);
    AudioSystem::PlaySound_StoneBroken_True();
  } else if (before == kStoneThreeLayers || before == kStoneTwoLayers) {
    // Relies on the stone codes going down by one per layer: three layers become two, and two
    // become one.
    o->ReSetObstacleWithType(before - 1);
  }
  playFramesOnce(this, "stone_eff2%d.png", 1, 5, 0.1f, getPoint(row, col), 100);
  tellHit(row, col, before);
}

void KernelGame::doObstacle_IceClear(int row, int col, bool destroy) {
  ObstacleBox* o = getObstacleItem(row, col);
  if (!o || !isIceCode(o->code)) return;
  const int before = o->code;
  if (destroy || before == kIceOneLayer) {
    // Unlike stones, ice is counted under the code it had, so two-layer ice destroyed in one go
    // counts as two-layer ice.
    CollectTargetCenter(before, o->getPosition(), 0.6f);
    removeObstacle(row, col);
    AudioSystem::PlaySound_IceBroken();
    // Falls when the ice leaves the board, not when it merely loses a layer.
    --Contingent_IceNumber;
  } else if (before == kIceTwoLayers) {
    o->ReSetObstacleWithType(kIceOneLayer);
  }
  playFramesOnce(this, "Ice_eff%d.png", 1, 4, 0.1f, getPoint(row, col) + Vec2(0, 20), 6);
  tellHit(row, col, before);
}

void KernelGame::doObstacle_ChainClear(int row, int col) {
  ObstacleBox* o = getObstacleItem(row, col);
  if (!o || !isChainCode(o->code)) return;
  playFramesOnce(this, "chain_eff%d.png", 1, 5, 0.1f, getPoint(row, col), 100);
  removeObstacle(row, col);
  --Contingent_IronNumber;
  tellHit(row, col, 86);
}

void KernelGame::GetBombPepperArounddoStoneClear(PepperBox* p) {
  if (!p) return;
  // Visits the eight neighbours and skips the centre and cells outside the grid. The stone handler
  // itself turns away empty cells and other obstacles, and without the destroy flag a three-layer
  // stone is left with two layers.
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      if ((dr || dc) && inGrid(p->row + dr, p->col + dc)) doObstacle_StoneClear(p->row + dr, p->col + dc, false);
}
