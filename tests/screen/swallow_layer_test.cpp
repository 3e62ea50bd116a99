// The dimmed background under a modal dialog takes every touch.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "game/progress/swallow_layer.h"

namespace {

// Counts the touches that reach a listener on a lower layer in three rounds at the same point:
// alone, under the dimming layer, and after that layer is removed. The expected counts are 1, 1
// and 2.
TEST(SwallowLayer, NothingBelowItIsTouchedAndItDimsTheWholeScreen) {
  engine::Director* director = engine::Director::getInstance();
  director->reset();
  engine::Scene* scene = engine::Scene::create();
  director->runWithScene(scene);

  int below = 0;
  auto* board = engine::Layer::create();
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) {
    ++below;
    return true;
  };
  board->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, board);
  scene->addChild(board, 0);
  director->advance(0.1);
  director->getEventDispatcher()->injectTouchBegan(0, {400, 640});
  director->getEventDispatcher()->injectTouchEnded(0, {400, 640});
  // Without this baseline the unchanged count further down would prove nothing, since a listener
  // that never worked would also leave it unchanged.
  ASSERT_EQ(below, 1);

  SwallowLayer* dim = SwallowLayer::create();
  scene->addChild(dim, 1, SwallowLayer::kTag);
  director->advance(0.1);
  director->getEventDispatcher()->injectTouchBegan(0, {400, 640});
  director->getEventDispatcher()->injectTouchEnded(0, {400, 640});
  EXPECT_EQ(below, 1);
  EXPECT_EQ(dim->getOpacity(), SwallowLayer::kAlpha);
  EXPECT_EQ(dim->getContentSize().width, director->getVisibleSize().width);

  // The tag is the one given to addChild, and the third touch shows that the blocking ends with
  // the layer.
  scene->removeChildByTag(SwallowLayer::kTag);
  director->advance(0.1);
  director->getEventDispatcher()->injectTouchBegan(0, {400, 640});
  director->getEventDispatcher()->injectTouchEnded(0, {400, 640});
  EXPECT_EQ(below, 2);
  director->reset();
}

}  // namespace
