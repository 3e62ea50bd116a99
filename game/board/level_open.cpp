// Opening a level headless, the way the play screen does it.
#include "game/board/level_open.h"

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"

using namespace engine;

void startPlayField(KernelGame* field) {
  if (field->validationBoxs()) field->ReSetPeppers();
  KernelGame::ControlTouch = true;
}

OpenedLevel openLevel(int level) {
  OpenedLevel out;
  // Has to live until the function returns: checkLevel reads the map and initMap, run while the
  // field is created, asks levelMap for it again. With no guard alive, that second call would read
  // the file anew.
  const KernelGame::MapKeptForOpen oneRead;
  out.error = KernelGame::checkLevel(level);
  if (!out.ok()) return out;
  // Must come before the field is created, since its init takes the map of curr_Level and fills
  // the board from the weights set here.
  KernelGame::takeLevelRecord(level);
  Scene* scene = Scene::create();
  KernelGame* field = KernelGame::create();
  if (!field) {
    out.error =
        KernelGame::mapFileName(level) + ": level " + std::to_string(level) + ": the play field could not be built";
    return out;
  }
  field->setPosition(Vec2(0, 0));
  scene->addChild(field, 28);
  startPlayField(field);
  out.touch = std::make_shared<BoardTouch>();
  out.touch->propArmed = [] { return GameScene::m_tool_index >= 0; };
  out.touch->usePropAt = [field](Vec2 point) { field->useToolAt(point); };
  BoardTouch::install(out.touch, field);
  Director::getInstance()->runWithScene(scene);
  out.scene = scene;
  out.field = field;
  return out;
}

bool findLineSwap(KernelGame* field, PepperBox*& a, PepperBox*& b) {
  // Right and up are enough to try each neighbouring pair once: (2,3) with (2,4) is tried from
  // (2,3) only.
  for (int r = 0; r < KernelGame::Row_InMap; ++r)
    for (int c = 0; c < KernelGame::Col_InMap; ++c)
      for (char dir : {'d', 'w'}) {
        PepperBox* p = KernelGame::getPepperItem(r, c);
        PepperBox* q = field->getBox2ByDirection(p, dir);
        if (!p || !q || KernelGame::getObstacleItem(p->row, p->col) || KernelGame::getObstacleItem(q->row, q->col))
          continue;
        field->ChangeBoxWithBox(p, q);
        // Either vegetable may complete the line, so both cells are asked; the swap is undone
        // before the answer is used, which leaves the tables as they were on both ways out.
        const bool line = field->ValidationItem(p->row, p->col, false) || field->ValidationItem(q->row, q->col, false);
        field->ChangeBoxWithBox(p, q);
        if (line) {
          a = p;
          b = q;
          return true;
        }
      }
  return false;
}
