// Scene: the root of what is on screen. The Director runs one scene at a
// time; game screens are layers added to a scene.
//
// A scene's content size is the visible size at creation, its anchor is
// the centre and its position is its bottom-left corner (0, 0).
//
//   auto* scene = engine::Scene::create();
//   scene->addChild(MyScreen::create());
//   engine::Director::getInstance()->replaceScene(scene, 0.5f);
#pragma once

#include "engine/core/node.h"

namespace engine {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;

  // Prefer create(): it runs init() and hands the node to the pool (ref.h).
  Scene() = default;
};

}  // namespace engine
