#pragma once
// LevelSceneTwo: the scrolling level map - the journey's pictures, the 120
// level buttons on the path, the marker over the highest open level, and the
// move to a newly reached level after a won one, which then opens that
// level's start dialog by itself (InterFaceScene::NextLevel, IsPopBegin).
//
// Built by InterFaceScene::createScene(); rebuilt on every visit. The scroll
// position is kept in "LevelPos" when the map leaves the screen.

#include <vector>

#include "engine/core/layer.h"
#include "engine/core/scene.h"

namespace engine {
class Armature;
class Sprite;
namespace ui {
class ScrollView;
}
}  // namespace engine

class LevelSprite;
class MapBackdrop;

class LevelSceneTwo : public engine::Layer {
 public:
  // The map scene, and this layer while it is on screen; null otherwise.
  static engine::Scene* myScene;
  static LevelSceneTwo* myInterFaceScene;

  static constexpr float kScrollHeight = 10870.f;  // scrollable height of the map, in map points

  static LevelSceneTwo* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // Runs once at the end of the construction: the automatic check-in, the
  // move to a newly reached level and the automatic level start dialog.
  void goToNext();
  // Shows only the level buttons on screen, so a frame submits no more.
  void update(float dt) override;

  engine::ui::ScrollView* scroll = nullptr;
  std::vector<LevelSprite*> levels;  // index k shows level k + 1
  engine::Sprite* marker = nullptr;
  engine::Armature* markerGlow = nullptr;  // "leveldh"
  MapBackdrop* backdrop = nullptr;
  bool dailyShown = false;  // this map opened the daily check-in

 protected:
  LevelSceneTwo() = default;

 private:
  void placeMarker(int maxLevel);
  void rockMarker();
  void jumpToLevel(int level, int oldMax);
  void moveMarkerTo(int level, int oldMax);
  void arrive(int level);
  void popAfterLevel();
  void openLevelStartByItself();
};
