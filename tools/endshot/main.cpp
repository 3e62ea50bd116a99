// endshot --dialog win|fail|moves|lives [--level N] [--seed S] [window options]
// Opens a level's play screen in the window and, once its target banner has
// gone, one of the end-of-level dialogs over it (or the lives dialog), as a
// player past level 4 sees them, so they can be looked at and (with the
// window's --screenshot FILE --after SECONDS) saved as pictures.
//
//   xvfb-run -a endshot --dialog win --save /tmp/s.db --window 800x1280 --screenshot win.png --after 5
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/fx/armature.h"
#include "engine/res/file_utils.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/sdl/window_app.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/progress/buy_life_layer.h"
#include "game/progress/settings.h"
#include "game/rules/game_end_layer.h"
#include "game/rules/game_fail_layer.h"
#include "game/rules/out_of_move.h"

namespace {

// Seconds the scheduler waits before openDialog runs. A screenshot taken sooner shows the board
// without its dialog; the example's --after 5 leaves about two seconds for the dialog to appear.
constexpr float kAfterBanner = 3.f;

class EndShot : public engine::Application {
 public:
  EndShot(std::string dialog, int level, long seed) : dialog_(std::move(dialog)), level_(level), seed_(seed) {}

  // Order matters here: the sheets and armatures are registered, then the setting and seed are put
  // in place, and startLevel comes last because it builds the screen from all of them.
  bool applicationDidFinishLaunching() override {
    auto& files = engine::FileUtils::instance();
    files.setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
    // Every sheet the loading screen registers.
    std::error_code ignored;
    // With the error code passed in, a plist folder that cannot be opened gives an empty loop
    // instead of an exception.
    for (const auto& entry :
         std::filesystem::directory_iterator(engine::FileUtils::defaultContentRoot() + "/plist", ignored))
      if (entry.path().extension() == ".plist")
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile("plist/" + entry.path().filename().string());
    auto& armatures = engine::ArmatureLibrary::instance();
    armatures.addFiles("plist/KernelGame_initLayer.png", "lajiao0.plist", "lajiao.ExportJson");
    armatures.addFiles("plist/common.png", "huaijuese0.plist", "huaijuese.ExportJson");
    armatures.addFiles("animation/NewAnimation/NewAnimation0.png", "animation/NewAnimation/NewAnimation0.plist",
                       "animation/NewAnimation/NewAnimation.ExportJson");
    // This replaces whatever is stored under the key, lower or higher.
    writeSetting(SaveKey::MaxLevel, 5);  // past the new player's simplified dialogs
    // Seeded before the level starts, so that its random draws repeat for the same --seed.
    engine::randomSeed(seed_);
    // An empty string means the level opened; otherwise it holds the reason, which goes to stderr.
    const std::string why = GameScene::startLevel(level_);
    if (!why.empty()) {
      std::fprintf(stderr, "endshot: %s\n", why.c_str());
      return false;
    }
    // The callback keeps a bare pointer to this object, which holds because main keeps the app on
    // its stack until runWindow returns.
    engine::Director::getInstance()->getScheduler()->scheduleOnce([this](float) { openDialog(); }, this, kAfterBanner,
                                                                  false, "dialog");
    return true;
  }

 private:
  void openDialog() {
    KernelGame* field = KernelGame::MyKernelGame;
    // Without a play screen there is no board to hang a dialog on, so nothing opens.
    if (!field) return;
    KernelGame::ControlTouch = false;
    if (dialog_ == "win") {
      // The last two arguments are fixed sample values, so the picture does not depend on any
      // play.
      field->addChild(GameEndLayer::create(level_, 2, 12480), 1111112);
    } else if (dialog_ == "fail") {
      GameScene::mySelf->addChild(GameFailLayer::create(), OutOfMove::kFailZ);
    } else if (dialog_ == "moves") {
      // The count is set before the label is refreshed, so the board behind the dialog shows 0
      // moves.
      KernelGame::Game_Moves = 0;
      field->RefreshMoveLab();
      // The level is handed over through a static member, so it has to be set before create()
      // runs.
      OutOfMove::outOfMoveLevel = level_;
      field->addChild(OutOfMove::create(), 10001);
    } else {
      // Only "lives" gets here, since main refuses other names. This layer hangs on the running
      // scene, not on the board.
      engine::Director::getInstance()->getRunningScene()->addChild(BuyLifeLayer::create(), 100, BuyLifeLayer::kTag);
    }
  }

  std::string dialog_;
  int level_;
  long seed_;
};

}  // namespace

int main(int argc, char** argv) {
  engine::WindowOptions options;
  std::string error;
  if (!engine::parseWindowArgs(argc, argv, options, error)) {
    std::fprintf(stderr, "endshot: %s\n", error.c_str());
    return 2;
  }
  std::string dialog = "win";
  int level = 1;
  long seed = 1;
  for (size_t i = 0; i < options.rest.size(); ++i) {
    const std::string& a = options.rest[i];
    // A flag that comes last has no value after it, fails this test and ends at the usage text.
    if (a == "--dialog" && i + 1 < options.rest.size()) {
      dialog = options.rest[++i];
    } else if ((a == "--level" || a == "--seed") && i + 1 < options.rest.size()) {
      const long v = std::strtol(options.rest[++i].c_str(), nullptr, 10);
      if (a == "--level")
        level = static_cast<int>(v);
      else
        seed = v;
    } else {
      std::fprintf(stderr,
                   "usage: endshot --dialog win|fail|moves|lives [--level N] [--seed S] [--window WxH] "
                   "[--screenshot FILE [--after S]]\n");
      return 2;
    }
  }
  // Checked before the window opens, because openDialog treats any name it does not know as
  // "lives".
  if (dialog != "win" && dialog != "fail" && dialog != "moves" && dialog != "lives") {
    std::fprintf(stderr, "endshot: --dialog is win, fail, moves or lives, not \"%s\"\n", dialog.c_str());
    return 2;
  }
  EndShot app(dialog, level, seed);
  return engine::runWindow(app, options);
}
