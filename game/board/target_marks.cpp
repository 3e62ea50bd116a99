// Marks that preview where an armed prop would act.
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/play_tags.h"

using namespace engine;

namespace {

// The mark is a child node found by its tag, so no separate list of marked pieces has to be kept
// in step.
bool marked(Node* n) { return n && n->getChildByTag(playTags::kTipMark); }

// Loops until no child with the tag is left, so doubled marks go as well; null is allowed because
// cells may be empty.
void unmark(Node* n) {
  if (!n) return;
  while (Node* m = n->getChildByTag(playTags::kTipMark)) n->removeChild(m);
}

}  // namespace

void KernelGame::RemoveAllGameTipEff() {
  for (int r = 0; r < Row_InMap; ++r)
    for (int c = 0; c < Col_InMap; ++c) {
      unmark(PepperBox_Arr[cellIndex(r, c)]);
      unmark(ObstacleBox_Arr[cellIndex(r, c)]);
    }
}

// Finds the cell under point, then updates the whole grid in one pass: marks that still apply
// stay, stale ones go. Tool 0 marks one obstacle or vegetable, tool 3 one vegetable, and other
// tools each matching vegetable of the touched kind. Point (-1, -1) with tool -1 clears
// everything, as does a point that hits nothing.
void KernelGame::ShowTip_Eff(Vec2 point, int tool) {
  if (point == Vec2(-1, -1) && tool == -1) {
    RemoveAllGameTipEff();
    return;
  }
  int hitRow = -1, hitCol = -1;
  bool onObstacle = false;
  // Only tool 0 looks for obstacles, and it does so first; a hit sets hitRow, which skips the
  // vegetable search below.
  for (int r = 0; r < Row_InMap && hitRow < 0 && tool == 0; ++r)
    for (int c = 0; c < Col_InMap; ++c) {
      ObstacleBox* o = ObstacleBox_Arr[cellIndex(r, c)];
      if (o && o->code > 0 && o->getBoxRect().containsPoint(point)) {
        hitRow = r;
        hitCol = c;
        onObstacle = true;
        break;
      }
    }
  for (int r = 0; r < Row_InMap && hitRow < 0; ++r)
    for (int c = 0; c < Col_InMap; ++c) {
      PepperBox* p = PepperBox_Arr[cellIndex(r, c)];
      if (p && p->getBoxRect().containsPoint(point)) {
        hitRow = r;
        hitCol = c;
        break;
      }
    }
  if (hitRow < 0) {
    RemoveAllGameTipEff();
    return;
  }
  // Can be null only for tool 0, when the obstacle hit has no vegetable in its cell.
  PepperBox* touched = PepperBox_Arr[cellIndex(hitRow, hitCol)];

  for (int r = 0; r < Row_InMap; ++r)
    for (int c = 0; c < Col_InMap; ++c) {
      PepperBox* p = PepperBox_Arr[cellIndex(r, c)];
      ObstacleBox* o = ObstacleBox_Arr[cellIndex(r, c)];
      bool here = r == hitRow && c == hitCol;
      if (tool == 0) {
        if (!here) {
          unmark(p);
          unmark(o);
        } else if (onObstacle || (o && o->code > 0)) {
          if (!marked(o)) o->AddToolTipEff();
        } else if (p && !marked(p)) {
          p->AddToolTipEff();
        }
      } else if (tool == 3) {
        if (!here) {
          unmark(p);
        } else if (p && !marked(p)) {
          p->AddToolTipEff();
        }
      } else {
        // The last digit of typeCode must be below 7, so 6 is marked and 7 is not. A vegetable
        // under an obstacle is left out even if it is the touched one.
        bool same = p && touched && p->kind() == touched->kind() && p->typeCode % 10 < 7 && !o;
        if (!same) {
          unmark(p);
        } else if (!marked(p)) {
          p->AddToolTipEff();
        }
      }
    }
}
