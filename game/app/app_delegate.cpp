/*
 * Starts the game and forwards the later life-cycle events to the progress functions. Launch sets
 * the search paths and frame interval, then either runs the loading scene or opens a level
 * directly. Only the direct route can fail, leaving its reason in fault_.
 */
#include "game/app/app_delegate.h"

#include "engine/core/director.h"
#include "engine/res/file_utils.h"
#include "game/app/audio_system.h"
#include "game/app/loading_scene_two.h"
#include "game/board/game_scene.h"
#include "game/progress/settings.h"
#include "game/progress/write_back.h"

using namespace engine;

namespace {

constexpr double kFrameInterval = 1.0 / 60.0;

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
  // A repeated launch must not report the fault of an earlier one.
  fault_.clear();
  setWindowTitle(kWindowTitle);
  FileUtils::instance().setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
  Director* director = Director::getInstance();
  director->setAnimationInterval(kFrameInterval);
  if (developerLevel > 0) return openDeveloperLevel();

  Scene* loading = LoadingSceneTwo::createScene();
  // Lives regained since the last run are credited before any screen reads them.
  progressApplicationStart();
  director->runWithScene(loading);
  return true;
}

bool AppDelegate::openDeveloperLevel() {
  // What the loading screen would have set up, without its screen.
  AudioSystem::Init();
  // Both switches are set before startLevel, so sounds started while the level opens already obey
  // the saved settings.
  AudioSystem::music = readSetting(SaveKey::Music);
  AudioSystem::sound = readSetting(SaveKey::Sound);
  LoadingSceneTwo::preloadNow();
  progressApplicationStart();
  fault_ = GameScene::startLevel(developerLevel);
  // An empty fault is the sign of success, and it becomes the result of the launch.
  return fault_.empty();
}

void AppDelegate::applicationDidEnterBackground() { progressEnterBackground(); }

void AppDelegate::applicationWillEnterForeground() { progressEnterForeground(); }

void AppDelegate::applicationWillTerminate() { progressApplicationEnd(); }
