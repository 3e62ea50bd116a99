// Opening a level headless, the way the play screen does it.
#include "game/board/level_open.h"

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/board/kernel_game.h"

using namespace engine;

void startPlayField(KernelGame* field) {
  if (field->validationBoxs()) field->ReSetPeppers();
  KernelGame::ControlTouch = true;
}

OpenedLevel openLevel(int level) {
  OpenedLevel out;
  out.error = KernelGame::checkLevel(level);
  if (!out.ok()) return out;
  KernelGame::takeLevelRecord(level);
  Scene* scene = Scene::create();
  KernelGame* field = KernelGame::create();
  if (!field) {
    out.error = KernelGame::mapFileName(level) + ": level " + std::to_string(level) + ": the play field could not be built";
    return out;
  }
  field->setPosition(Vec2(0, 0));
  scene->addChild(field, 28);
  startPlayField(field);
  out.touch = std::make_shared<BoardTouch>();
  BoardTouch::install(out.touch, field);
  Director::getInstance()->runWithScene(scene);
  out.scene = scene;
  out.field = field;
  return out;
}
