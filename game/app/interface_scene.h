#pragma once
// The level map's entry point and the state other screens share with it.
// InterFaceScene is never made: it carries the map scene's constructor and
// the statics below. The scene holds the scrolling map (LevelSceneTwo) and,
// on top of it, the head-up layer (InterFaceLayer).
//
//   InterFaceScene::NextLevel = 8;        // the level end dialog: move on to level 8
//   InterFaceScene::IsPopBegin = true;    // ... and open its start dialog by itself
//   engine::Director::getInstance()->replaceScene(InterFaceScene::createScene());

#include "engine/core/scene.h"

class InterFaceLayer;

class InterFaceScene {
 public:
  // The running map scene and its head-up layer; dialogs that must lie over
  // both map layers go on the scene. Null while no map is on screen.
  static engine::Scene* myScene;
  static InterFaceLayer* myInterFaceLayer;
  // The level (1-based) the next map moves to, and whether it then opens
  // that level's start dialog by itself.
  static int NextLevel;
  static bool IsPopBegin;

  static constexpr int kLevelCount = 120;

  // A new map scene, named "InterFaceScene".
  static engine::Scene* createScene();

  InterFaceScene() = delete;
};
