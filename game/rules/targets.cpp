// Targets, score and stars. The logical counts are here; the displays (flying
// icons, labels, progress ring, praise, colour jewel, shape recognition) are
// completed by the level-rules task.
#include "engine/core/actions.h"
#include "game/app/interface_target.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"

void KernelGame::CollectTargetCenter(int code, engine::Vec2, float) {
  if (Target_Type != 1) return;
  int d = code / 10, u = code % 10;
  for (auto& slot : MycollectTag) {
    bool match = (slot[0] == d && u < 6) || (code > 5 && slot[0] == code) || (slot[0] == 60 && u == 6);
    if (!match) continue;
    if (slot[1] < 1) return;
    --slot[1];
  }
}

void KernelGame::AddGameScoreAction(int points) {
  Game_Score += points;
  int stars = 0;
  for (int k = 0; k < 3; ++k)
    if (Game_Score > Star_Score[k]) ++stars;
  if (stars > GetStarNumber) GetStarNumber = stars;
}

bool KernelGame::isWin() {
  if (Target_Type == 1) {
    for (const auto& slot : MycollectTag)
      if (slot[1] >= 1) return false;
    return true;
  }
  return CompletePos == FormTarget_num;
}

void KernelGame::ShowGoodAmazing(int) {}   // completed by the level-rules task

KernelGame::CellList KernelGame::formShapeCells(int, int, const CellList&) {
  return {};   // completed by the level-rules task
}

void KernelGame::ShowNextFormShape(const CellList&) {   // display completed by the level-rules task
  ++CompletePos;
  if (CompletePos < FormTarget_num && CompletePos < static_cast<int>(FormTargetTag.size()) &&
      FormTargetTag[CompletePos] % 10 <= 6)
    Contingent_boolTarget = true;
}

void KernelGame::ShowColor_JewelAction(int) {}   // completed by the level-rules task
void KernelGame::ClearColor_Jewel() {}           // completed by the level-rules task
void KernelGame::initTargetFrame() {}            // completed by the level-rules task
void KernelGame::initTargetTip() {
  if (GameScene::mySelf) GameScene::mySelf->addChild(InterFaceTarget::create(), 10001);
}
void KernelGame::ShowLeft5Moves() {}             // completed by the level-rules task
void KernelGame::RemoveLeft5Moves() {}           // completed by the level-rules task
