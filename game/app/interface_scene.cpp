#include "game/app/interface_scene.h"

#include "engine/res/sprite_frame_cache.h"
#include "game/app/interface_layer.h"
#include "game/app/level_scene_two.h"

using namespace engine;

Scene* InterFaceScene::myScene = nullptr;
InterFaceLayer* InterFaceScene::myInterFaceLayer = nullptr;
int InterFaceScene::NextLevel = 0;
bool InterFaceScene::IsPopBegin = false;

namespace {

// The level buttons share the level-number font's page, the head-up pictures
// the label font's page: a screen of them draws from one texture each.
void registerMapPictures() {
  SpriteFrameCache& frames = SpriteFrameCache::instance();
  for (const char* sheet : {"fonts/font1.plist", "fonts/shop2.plist"})
    if (!frames.isSheetLoaded(sheet)) frames.addSpriteFramesWithFile(sheet);
}

}  // namespace

Scene* InterFaceScene::createScene() {
  registerMapPictures();
  Scene* scene = Scene::create();
  scene->setName("InterFaceScene");
  myScene = scene;
  InterFaceLayer* hud = InterFaceLayer::create();
  myInterFaceLayer = hud;
  LevelSceneTwo* map = LevelSceneTwo::create();  // null when the layout lacks the map's nodes
  LevelSceneTwo::myScene = scene;
  if (map) scene->addChild(map);
  scene->addChild(hud);
  return scene;
}
