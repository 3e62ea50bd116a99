// levelshot --level N [--seed S] [window options]
// Opens one level's play screen in the window, as the level start dialog
// does, so a level's art and layout can be looked at (and, with the window's
// --screenshot FILE --after SECONDS, saved as a picture). Playable with the
// mouse; Escape ends it.
//
//   xvfb-run -a levelshot --level 1 --window 800x1280 --screenshot board.png --after 2
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/fx/armature.h"
#include "engine/res/file_utils.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/sdl/window_app.h"
#include "game/board/game_scene.h"

namespace {

class LevelShot : public engine::Application {
 public:
  LevelShot(int level, long seed) : level_(level), seed_(seed) {}
  bool applicationDidFinishLaunching() override {
    engine::FileUtils::instance().setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
    for (const char* sheet : {"plist/PepperBox.plist", "plist/Eff.plist", "plist/KernelGame_initLayer.plist"})
      engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
    // What the loading screen registers for the play screen: the characters and the hammer.
    auto& armatures = engine::ArmatureLibrary::instance();
    armatures.addFiles("plist/KernelGame_initLayer.png", "lajiao0.plist", "lajiao.ExportJson");
    armatures.addFiles("plist/common.png", "huaijuese0.plist", "huaijuese.ExportJson");
    armatures.addFiles("animation/chuizi/chuizi0.png", "animation/chuizi/chuizi0.plist",
                       "animation/chuizi/chuizi.ExportJson");
    armatures.addFiles("animation/tuishou/tuishou0.png", "animation/tuishou/tuishou0.plist",
                       "animation/tuishou/tuishou.ExportJson");
    engine::randomSeed(seed_);
    // The play screen itself, as the level start dialog opens it.
    std::string why = GameScene::startLevel(level_);
    if (!why.empty()) {
      std::fprintf(stderr, "levelshot: %s\n", why.c_str());
      return false;
    }
    return true;
  }

 private:
  int level_;
  long seed_;
};

}  // namespace

int main(int argc, char** argv) {
  engine::WindowOptions options;
  std::string error;
  if (!engine::parseWindowArgs(argc, argv, options, error)) {
    std::fprintf(stderr, "levelshot: %s\n", error.c_str());
    return 2;
  }
  int level = 1;
  long seed = 1;
  for (size_t i = 0; i < options.rest.size(); ++i) {
    const std::string& a = options.rest[i];
    if ((a == "--level" || a == "--seed") && i + 1 < options.rest.size()) {
      long v = std::strtol(options.rest[++i].c_str(), nullptr, 10);
      if (a == "--level")
        level = static_cast<int>(v);
      else
        seed = v;
    } else {
      std::fprintf(stderr, "usage: levelshot --level N [--seed S] [--window WxH] [--screenshot FILE [--after S]]\n");
      return 2;
    }
  }
  LevelShot app(level, seed);
  return engine::runWindow(app, options);
}
