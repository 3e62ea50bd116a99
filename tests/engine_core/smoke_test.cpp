// The engine core links and runs one frame of a scene with an action.
#include <gtest/gtest.h>

#include "engine/core/engine.h"

using namespace engine;

TEST(EngineSmoke, OneSceneOneActionOneSecond) {
  Director* d = Director::getInstance();
  d->reset();
  Scene* scene = Scene::create();
  Sprite* s = Sprite::create();
  scene->addChild(s);
  s->runAction(MoveTo::create(0.5f, Vec2(100, 0)));
  d->runWithScene(scene);
  d->advance(1.0);
  EXPECT_EQ(s->getPosition(), Vec2(100, 0));
  EXPECT_EQ(d->nowMicros(), 1000000);
  d->reset();
}
