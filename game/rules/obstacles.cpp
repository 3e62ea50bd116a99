// Hits on stones, ice and chains. The code changes and removals are here; hit
// animations, broken-obstacle counting and sounds are completed by the level-rules task.
#include "engine/core/actions.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"

void KernelGame::removeObstacle(int row, int col) {
  ObstacleBox* o = getObstacleItem(row, col);
  if (!o) return;
  ObstacleBox_Arr[cellIndex(row, col)] = nullptr;
  o->removeFromParent();
}

void KernelGame::doObstacle_Center(int row, int col, bool destroy) {
  ObstacleBox* o = getObstacleItem(row, col);
  if (!o) return;
  if (o->code >= 60 && o->code <= 69) doObstacle_StoneClear(row, col, destroy);
  else if (o->code >= 70 && o->code <= 79) doObstacle_IceClear(row, col, destroy);
  else if (o->code == 86) doObstacle_ChainClear(row, col);
}

void KernelGame::doObstacle_StoneClear(int row, int col, bool destroy) {
  ObstacleBox* o = getObstacleItem(row, col);
  if (!o || o->code < 60 || o->code > 69) return;
  if (destroy || o->code == 66) removeObstacle(row, col);
  else if (o->code == 68 || o->code == 67) o->ReSetObstacleWithType(o->code - 1);
}

void KernelGame::doObstacle_IceClear(int row, int col, bool destroy) {
  ObstacleBox* o = getObstacleItem(row, col);
  if (!o) return;
  if (destroy || o->code == 76) {
    removeObstacle(row, col);
    --Contingent_IceNumber;
  } else if (o->code == 77) {
    o->ReSetObstacleWithType(76);
  }
}

void KernelGame::doObstacle_ChainClear(int row, int col) {
  if (!getObstacleItem(row, col)) return;
  removeObstacle(row, col);
  --Contingent_IronNumber;
}

void KernelGame::GetBombPepperArounddoStoneClear(PepperBox* p) {
  if (!p) return;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      if ((dr || dc) && inGrid(p->row + dr, p->col + dc)) doObstacle_StoneClear(p->row + dr, p->col + dc, false);
}
