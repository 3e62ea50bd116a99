/*
 * Makes scenes sized to the Director's visible area.
 */
#include "engine/core/scene.h"

#include "engine/core/director.h"

namespace engine {

Scene* Scene::create() { return engine::create<Scene>(); }

bool Scene::init() {
  setContentSize(Director::getInstance()->getVisibleSize());
  setAnchorPoint(Vec2(0.5f, 0.5f));
  // Without this, the centred anchor would shift the scene half its size down and left.
  setIgnoreAnchorPointForPosition(true);
  return true;
}

}  // namespace engine
