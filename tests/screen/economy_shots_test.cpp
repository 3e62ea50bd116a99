// The economy dialogs drawn through the window renderer (SDL's dummy video
// driver, software renderer) over the level map, at half the design size and at
// a tall phone's shape: every picture is found (no placeholder checkerboard)
// and the pictures are kept in the build folder for a person to look at.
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
#include "game/app/interface_layer.h"
#include "game/app/interface_scene.h"
#include "game/progress/check_layer.h"
#include "game/progress/five_stars_layer.h"
#include "game/progress/gift_layer.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/package_layer_two.h"
#include "game/progress/settings.h"
#include "game/progress/shop_buy_grop_layer.h"
#include "game/progress/shop_layer.h"
#include "game/progress/star_layer.h"
#include "game/progress/time_recorder.h"
#include "tests/screen/window_screen_test.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// One dialog to draw. It is kept as a factory because the table is built before a window or scene
// exists, so the dialog can only be made inside the running test.
struct Shot {
  const char* name;
  std::function<Node*()> open;
  // Seconds to let pass before the picture is taken, counted after the optional step has run.
  double wait;
  std::function<void(Node*)> then;  // optional: a tab pressed, ...
};

struct Size2 {
  int w, h;
};

// The parameter pairs an index into kShots with a window size in pixels.
class EconomyShot : public WindowScreenTest, public ::testing::WithParamInterface<std::tuple<int, Size2>> {
 protected:
  void SetUp() override { openWindow(std::get<1>(GetParam()).w, std::get<1>(GetParam()).h); }
};

// The test suite below picks entries by index with Range(0, 9), so a tenth entry is drawn only if
// that range grows with it.
const Shot kShots[] = {
    {"check_in", [] { return CheckLayer::create(); }, 5.0, nullptr},
    {"star_rewards", [] { return StarLayer::create(); }, 1.0, nullptr},
    {"shop", [] { return ShopLayer::create(); }, 1.5, nullptr},
    {"shop_gold", [] { return ShopLayer::create(); }, 1.0,
     [](Node* shop) { static_cast<ShopLayer*>(shop)->getShopGold(); }},
    {"shop_props", [] { return ShopLayer::create(); }, 1.0,
     [](Node* shop) { static_cast<ShopLayer*>(shop)->showTab(ShopLayer::PropsTab); }},
    {"shop_buy_one", [] { return ShopBuyGropLayer::create(21, 1.0f); }, 3.0, nullptr},
    {"gift", [] { return GiftLayer::create(); }, 1.0, nullptr},
    {"backpack", [] { return PackageLayerTwo::create(); }, 1.0, nullptr},
    {"rating", [] { return FiveStarsLayer::create(); }, 1.0, nullptr},
};

// Opens the level map, puts one dialog over it, waits and takes the picture. The settings are
// written before the map is created, so that map and dialog both see the same progress.
TEST_P(EconomyShot, EveryPictureIsFound) {
  const Shot& shot = kShots[std::get<0>(GetParam())];
  const Size2 size = std::get<1>(GetParam());
  writeSetting(SaveKey::MaxLevel, 30);
  writeSetting(SaveKey::TotalStars, 42);
  writeSetting(SaveKey::NextStarTier, 3);
  writeSetting(SaveKey::RewardSerialDay, 3);
  // Marks today's check-in reward as already taken. The check_in shot leaves it open, since that
  // dialog is about this very reward.
  if (std::string(shot.name) != "check_in") TimeRecorder::recordCurrentDate(SaveKey::RewardLastDate);
  GoldPropSystem::getInstance()->lifeBottleCount = 2;
  Director::getInstance()->runWithScene(InterFaceScene::createScene());
  advance(0.5);
  Scene* scene = Director::getInstance()->getRunningScene();
  ASSERT_NE(scene, nullptr);
  Node* dialog = shot.open();
  // The high z order puts the dialog above what the map draws.
  scene->addChild(dialog, 100);
  if (shot.then) {
    // The dialog gets a moment in the running scene before a tab is switched on it.
    advance(0.1);
    shot.then(dialog);
  }
  advance(shot.wait);

  // The size is part of the file name, for example shop_400x640.png, so the two sizes do not
  // overwrite each other.
  SDL_Surface* img =
      shoot(std::string(shot.name) + "_" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png");
  // Fatal, because the lines below read and free the surface.
  ASSERT_NE(img, nullptr);
  // Not fatal, so the surface is still freed when a picture is missing.
  EXPECT_EQ(placeholdersIn(img), 0) << "a picture is missing: see " << shot_;
  SDL_FreeSurface(img);
}

// Nine dialogs at two sizes make 18 runs. 400 by 640 keeps the design's shape of 800 by 1280,
// while 450 by 975 is clearly narrower for its height.
INSTANTIATE_TEST_SUITE_P(Dialogs, EconomyShot,
                         ::testing::Combine(::testing::Range(0, 9),
                                            ::testing::Values(Size2{400, 640}, Size2{450, 975})));

}  // namespace
