// A running scene on a fresh Director for the widget tests: nodes added to
// `scene` are running, touches go in through `touch...`, time through `advance`.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/res/texture_cache.h"

class SceneTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::log::setSilenced(true);
    director()->reset();
    engine::randomSeed(7);
    engine::TextureCache::installResolvers();  // pictures and sheet frames by name
    scene = engine::Scene::create();
    director()->runWithScene(scene);
  }
  void TearDown() override {
    director()->reset();
    engine::log::setSilenced(false);
  }
  static engine::Director* director() { return engine::Director::getInstance(); }
  static engine::EventDispatcher* input() { return director()->getEventDispatcher(); }
  void down(float x, float y) { input()->injectTouchBegan(0, {x, y}); }
  void move(float x, float y) { input()->injectTouchMoved(0, {x, y}); }
  void up(float x, float y) { input()->injectTouchEnded(0, {x, y}); }
  void cancel(float x, float y) { input()->injectTouchCancelled(0, {x, y}); }
  void tap(float x, float y) {
    down(x, y);
    up(x, y);
  }
  static void advance(double seconds) { director()->advance(seconds); }

  engine::Scene* scene = nullptr;
};
