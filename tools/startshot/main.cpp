// startshot --dialog LEVEL [--set KEY=N]... [window options]
// Opens the level map with the level start dialog of LEVEL on it, in the
// window, so the dialog can be looked at and (with the window's
// --screenshot FILE --after SECONDS) saved as a picture. --set writes a
// whole number to the settings store first ("maxlevel=23",
// "level12star=2"), so any player's dialog can be shown.
//
//   xvfb-run -a startshot --dialog 12 --set maxlevel=23 --window 800x1280 --screenshot start.png --after 1.5
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/res/file_utils.h"
#include "engine/sdl/window_app.h"
#include "engine/store/settings_store.h"
#include "game/app/game_start_layer.h"
#include "game/app/interface_scene.h"
#include "game/app/loading_scene_two.h"
#include "game/board/kernel_game.h"
#include "game/progress/write_back.h"

namespace {

class StartShot : public engine::Application {
 public:
  StartShot(int level, std::vector<std::pair<std::string, int>> settings)
      : level_(level), settings_(std::move(settings)) {}

  bool applicationDidFinishLaunching() override {
    engine::FileUtils::instance().setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
    for (const auto& [key, value] : settings_) engine::SettingsStore::instance().setInt(key, value);
    LoadingSceneTwo::preloadNow();
    progressApplicationStart();
    engine::Scene* map = InterFaceScene::createScene();
    KernelGame::curr_Level = level_;
    map->addChild(GameStartLayer::create(level_), GameStartLayer::kZOrder, GameStartLayer::kTag);
    engine::Director::getInstance()->runWithScene(map);
    return true;
  }

 private:
  int level_;
  std::vector<std::pair<std::string, int>> settings_;
};

int usage() {
  std::fprintf(stderr,
               "usage: startshot --dialog LEVEL [--set KEY=N]... [--window WxH] [--screenshot FILE [--after S]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  engine::WindowOptions options;
  std::string error;
  if (!engine::parseWindowArgs(argc, argv, options, error)) {
    std::fprintf(stderr, "startshot: %s\n", error.c_str());
    return 2;
  }
  int level = 0;
  std::vector<std::pair<std::string, int>> settings;
  for (size_t i = 0; i < options.rest.size(); ++i) {
    const std::string& a = options.rest[i];
    if (i + 1 >= options.rest.size()) return usage();
    const std::string& v = options.rest[++i];
    if (a == "--dialog") {
      level = std::atoi(v.c_str());
    } else if (a == "--set" && v.find('=') != std::string::npos) {
      settings.emplace_back(v.substr(0, v.find('=')), std::atoi(v.substr(v.find('=') + 1).c_str()));
    } else {
      return usage();
    }
  }
  if (level < 1 || level > 120) return usage();
  StartShot app(level, settings);
  return engine::runWindow(app, options);
}
