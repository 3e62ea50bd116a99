// The help screen and the demonstration boards drawn through the window
// renderer (SDL's dummy video driver, software renderer) over the level map,
// at the design size and at a tall phone's shape: every picture is found (no
// placeholder checkerboard) and the pictures are kept in the build folder
// for a person to look at.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/res/texture_cache.h"
#include "engine/sdl/sdl_render_backend.h"
#include "game/app/interface_scene.h"
#include "game/tutorial/help.h"
#include "game/tutorial/shop_prop_gif_layer.h"
#include "game/tutorial/show_tip_map_layer.h"
#include "tests/screen/window_screen_test.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

struct Shot {
  const char* name;
  std::function<Node*()> open;
  double wait;
  std::function<void(Node*)> then;  // optional
  int nexts = 0;                    // taps on the next button first
};

struct Size2 {
  int w, h;
};

class GuideShot : public WindowScreenTest, public ::testing::WithParamInterface<std::tuple<int, Size2>> {
 protected:
  void SetUp() override { openWindow(std::get<1>(GetParam()).w, std::get<1>(GetParam()).h); }
};

const Shot kShots[] = {
    {"help_page3", [] { return Help::create(); }, 0.5, nullptr, 2},
    {"prop_demo_hammer",
     [] {
       Node* demo = ShopPropGifLayer::create(5);
       const engine::Size win = Director::getInstance()->getWinSize();
       demo->setPosition(win.width / 2, win.height / 2);
       return demo;
     },
     1.6, nullptr},
    {"thief_demo", [] { return ShowTipMapLayer::create(180); }, 2.4, nullptr},
};

TEST_P(GuideShot, EveryPictureIsFound) {
  const Shot& shot = kShots[std::get<0>(GetParam())];
  const Size2 size = std::get<1>(GetParam());
  Director::getInstance()->runWithScene(InterFaceScene::createScene());
  advance(0.5);
  Scene* scene = Director::getInstance()->getRunningScene();
  ASSERT_NE(scene, nullptr);
  Node* dialog = shot.open();
  scene->addChild(dialog, 100);
  if (shot.then) {
    advance(0.1);
    shot.then(dialog);
  }
  for (int i = 0; i < shot.nexts; ++i) {
    advance(0.1);
    const engine::Size win = Director::getInstance()->getWinSize();
    tap(engine::Vec2(win.width - 50, win.height / 2));
  }
  advance(shot.wait);

  SDL_Surface* img =
      shoot(std::string(shot.name) + "_" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(placeholdersIn(img), 0) << "a picture is missing: see " << shot_;
  SDL_FreeSurface(img);
}

INSTANTIATE_TEST_SUITE_P(Guides, GuideShot,
                         ::testing::Combine(::testing::Range(0, 3),
                                            ::testing::Values(Size2{800, 1280}, Size2{450, 975})));

}  // namespace
