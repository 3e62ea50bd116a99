// Headless demonstration of the engine core until the window arrives with
// the resources task: builds a small scene, runs it for a few virtual
// seconds and prints what happened.
#include <cstdio>

#include "engine/core/engine.h"

using namespace engine;

int main() {
  Director* d = Director::getInstance();
  std::printf("Allotment (headless demo): the game window arrives with the resources task.\n");
  Scene* scene = Scene::create();
  Sprite* piece = Sprite::create();
  piece->setContentSize(Size(78, 78));
  piece->setPosition(39, 39);
  scene->addChild(piece);
  piece->runAction(Sequence::create(
      MoveBy::create(0.24f, Vec2(78, 0)),
      CallFunc::create([d] { std::printf("t=%.6f s  swap finished\n", d->nowSeconds()); })));
  d->runWithScene(scene);
  d->advance(1.0);
  std::printf("t=%.6f s  piece at (%.1f, %.1f)\n", d->nowSeconds(), piece->getPositionX(),
              piece->getPositionY());
  return 0;
}
