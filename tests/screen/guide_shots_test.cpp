// The help screen and the demonstration boards drawn through the window
// renderer (SDL's dummy video driver, software renderer) over the level map,
// at the design size and at a tall phone's shape: every picture is found (no
// placeholder checkerboard) and the pictures are kept in the build folder
// for a person to look at.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/res/texture_cache.h"
#include "engine/sdl/sdl_render_backend.h"
#include "game/app/interface_scene.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/rules/guide_parts.h"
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

namespace {

// The light of a 16 x 16 patch around a design point: the sum of its red,
// green and blue.
long lightAt(SDL_Surface* img, engine::Vec2 at) {
  long sum = 0;
  const int cx = static_cast<int>(at.x), cy = img->h - static_cast<int>(at.y);
  for (int y = cy - 8; y < cy + 8; ++y)
    for (int x = cx - 8; x < cx + 8; ++x) {
      const auto* p = static_cast<const Uint8*>(img->pixels) + y * img->pitch + x * 4;
      sum += p[0] + p[1] + p[2];
    }
  return sum;
}

class GuideShade : public WindowScreenTest {
 protected:
  void SetUp() override { openWindow(800, 1280); }
};

// Level 1's guide on the shipped level: the shade darkens the board under
// the second bubble, and at the guided match everywhere but the lifted
// cells, which look as they do without it. (Bubbles and arrows stand above
// the shade and hide some cells in both pictures.)
TEST_F(GuideShade, DarkensTheBoardButTheLiftedCells) {
  ASSERT_EQ(GameScene::startLevel(1), "");
  advance(0.1);
  advance(KernelGame::delayTime + 0.5);  // the banner, then the guide's first bubble
  const engine::Size vis = Director::getInstance()->getVisibleSize();
  const engine::Vec2 go(vis.width / 2 + 300, 0.2f * vis.height);
  tap(go);
  advance(0.3);
  SDL_Surface* second = shoot("guide_level1_second_bubble.png");  // the squirrel's bubble
  ASSERT_NE(second, nullptr);
  tap(go);
  advance(0.3);
  KernelGame* field = KernelGame::MyKernelGame;
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(field->tipNumber, 102);
  const auto& lifted = field->tipCells[2];
  ASSERT_FALSE(lifted.empty());
  SDL_Surface* shaded = shoot("guide_level1_800x1280.png");
  ASSERT_NE(shaded, nullptr);
  engine::Node* layer = field->getChildByTag(guide::kLayerTag);
  ASSERT_NE(layer, nullptr);
  int shades = 0;
  for (engine::Node* child : layer->getChildren())
    if (dynamic_cast<engine::LayerColor*>(child)) {
      child->setVisible(false);
      ++shades;
    }
  ASSERT_EQ(shades, 1);
  advance(1.0 / 60);
  SDL_Surface* plain = shoot("guide_level1_unshaded.png");
  ASSERT_NE(plain, nullptr);

  const auto isLifted = [&lifted](int r, int c) {
    return std::find(lifted.begin(), lifted.end(), std::make_pair(r, c)) != lifted.end();
  };
  int others = 0, darkened = 0, cells = 0, darkenedBefore = 0;
  for (int r = 0; r < KernelGame::Row_InMap; ++r)
    for (int c = 0; c < KernelGame::Col_InMap; ++c) {
      if (!KernelGame::getPepperItem(r, c)) continue;
      const engine::Vec2 at = field->convertToWorldSpace(field->getPoint(r, c));
      const long with = lightAt(shaded, at), without = lightAt(plain, at);
      ++cells;
      darkenedBefore += lightAt(second, at) < without * 6 / 10;
      if (isLifted(r, c)) {
        EXPECT_GT(with, without * 9 / 10) << "lifted cell " << r << "," << c << " is dimmed";
      } else {
        ++others;
        darkened += with < without * 6 / 10;
      }
    }
  EXPECT_GE(darkened, others - 10) << darkened << " of " << others << " cells dimmed";
  EXPECT_GE(darkenedBefore, cells / 2) << "under the second bubble " << darkenedBefore << " of " << cells
                                        << " cells dimmed";
  SDL_FreeSurface(second);
  SDL_FreeSurface(shaded);
  SDL_FreeSurface(plain);
}

}  // namespace
