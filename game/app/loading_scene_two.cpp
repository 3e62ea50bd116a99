#include "game/app/loading_scene_two.h"

#include <algorithm>
#include <chrono>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"
#include "engine/fx/armature.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "engine/ui/make.h"
#include "engine/ui/progress_timer.h"
#include "game/app/audio_system.h"
#include "game/app/interface_scene.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/settings.h"

using namespace engine;

char LoadingSceneTwo::pngChar[kSheetCount][kSlotBytes] = {
    "plist/PepperBox.png",      "plist/Eff.png",
    "plist/CheckLayer.png",     "plist/GiftLayer.png",
    "plist/BuyLifeLayer.png",   "plist/EndLayer.png",
    "plist/FiveStarsLayer.png", "plist/KernelGame_initLayer.png",
    "plist/shop.png",           "plist/ShopBuyGropLayer.png",
    "plist/StartLayer.png",     "plist/common.png",
    "plist/StarLayer.png",      "plist/EndEffect.png",
};

char LoadingSceneTwo::plistChar[kSheetCount][kSlotBytes] = {
    "plist/PepperBox.plist",      "plist/Eff.plist",
    "plist/CheckLayer.plist",     "plist/GiftLayer.plist",
    "plist/BuyLifeLayer.plist",   "plist/EndLayer.plist",
    "plist/FiveStarsLayer.plist", "plist/KernelGame_initLayer.plist",
    "plist/shop.plist",           "plist/ShopBuyGropLayer.plist",
    "plist/StartLayer.plist",     "plist/common.plist",
    "plist/StarLayer.plist",      "plist/EndEffect.plist",
};

const char* const LoadingSceneTwo::kPictures[kPictureCount] = {
    "imgs/map_1.png",
    "imgs/map_2.png",
    "imgs/map_3.png",
    "imgs/mengban1_1.png",
    "imgs/frame_wang.png",
    "imgs/frame_shu.png",
    "imgs/txt_videoFail.png",
    "imgs/check_gold.png",
    "imgs/WHT_VideogoldBtu.png",
    "imgs/WHT_videoguang.png",
    "imgs/WHT_videoBtn.png",
    "imgs/WHT_videospr.png",
    "imgs/WHT_VideoLifeBtu.png",
    "imgs/loadingEffect.png",
    "imgs/btn_role01.png",
    "imgs/Package_btnuse.png",
    "imgs/Package_btnplay.png",
};

const LoadingSceneTwo::ArmatureFiles LoadingSceneTwo::kArmatures[kArmatureCount] = {
    {"plist/KernelGame_initLayer.png", "lajiao0.plist", "lajiao.ExportJson"},
    {"plist/common.png", "huaijuese0.plist", "huaijuese.ExportJson"},
    {"animation/chuizi/chuizi0.png", "animation/chuizi/chuizi0.plist", "animation/chuizi/chuizi.ExportJson"},
    {"animation/tuishou/tuishou0.png", "animation/tuishou/tuishou0.plist", "animation/tuishou/tuishou.ExportJson"},
    {"animation/NewAnimation/NewAnimation0.png", "animation/NewAnimation/NewAnimation0.plist",
     "animation/NewAnimation/NewAnimation.ExportJson"},
    {"animation/leveldh/leveldh0.png", "animation/leveldh/leveldh0.plist", "animation/leveldh/leveldh.ExportJson"},
};

namespace {

constexpr int kBarZ = 3;
constexpr float kTextDrop = 40.f;

// A sheet registers its frames against its picture; a picture that could
// not be loaded leaves the checkerboard in its place, so what is missing
// shows on screen instead of drawing nothing.
void registerSheet(int row, std::shared_ptr<Texture> texture) {
  if (!texture) texture = TextureCache::instance().placeholder(LoadingSceneTwo::pngChar[row]);
  SpriteFrameCache::instance().addSpriteFramesWithFile(LoadingSceneTwo::plistChar[row], texture);
}

// The same registration with the sheet read (and its picture loaded) when a
// frame of it is first looked up: a level opened directly uses a few sheets.
void registerSheetLater(int row) {
  SpriteFrameCache::instance().addSpriteFramesLater(
      LoadingSceneTwo::plistChar[row], [picture = std::string(LoadingSceneTwo::pngChar[row])] {
        auto& cache = TextureCache::instance();
        std::shared_ptr<Texture> texture = cache.addImage(picture);
        return texture ? texture : cache.placeholder(picture);
      });
}

void registerArmatures() {
  for (const auto& a : LoadingSceneTwo::kArmatures)
    ArmatureLibrary::instance().addFiles(a.picture, a.frameList, a.description);
}

}  // namespace

Scene* LoadingSceneTwo::createScene() {
  Scene* scene = Scene::create();
  scene->setName("LoadingSceneTwo");
  if (LoadingSceneTwo* layer = create()) scene->addChild(layer);
  return scene;
}

LoadingSceneTwo* LoadingSceneTwo::create() { return ui::finishCreate(new LoadingSceneTwo()); }

bool LoadingSceneTwo::init() {
  if (!Layer::init()) return false;
  started_ = std::chrono::steady_clock::now();
  // The level map shows the daily check-in once per start of the game.
  writeSetting(SaveKey::ShowDayLoad, true);
  if (readSetting(SaveKey::MaxLevel) <= 1) {
    writeSetting(SaveKey::IsNewUser, true);
    SDKUtil::getInstance()->addUserEvent("start_level", "0");
  }
  buildScreen();
  AudioSystem::Init();
  AudioSystem::music = readSetting(SaveKey::Music);
  AudioSystem::sound = readSetting(SaveKey::Sound);
  requestLoads();
  // Synchronous, so every armature is there before the first completion.
  registerArmatures();
  return true;
}

void LoadingSceneTwo::buildScreen() {
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 centre(win.width / 2, win.height / 2);

  Sprite* back = Sprite::create("home.jpg");
  back->setName("home");
  back->setPosition(centre);
  // Covers the whole screen: wider than the picture on a wide screen, taller
  // on a tall phone (the picture is 800 x 1280).
  back->setScale(std::max({1.f, win.width / 800.f, win.height / 1280.f}));
  addChild(back);

  Sprite* text = Sprite::create("loading_txt.png");
  text->setPosition(centre.x, centre.y - kTextDrop);
  addChild(text);

  Sprite* under = Sprite::create("loading_under.png");
  under->setPosition(centre);
  addChild(under, kBarZ);

  bar_ = ui::ProgressTimer::create(Sprite::create("loading_top.png"));
  bar_->setType(ui::ProgressTimer::Type::Bar);
  bar_->setMidpoint(Vec2(0.f, 0.5f));
  bar_->setBarChangeRate(Vec2(1.f, 0.f));
  bar_->setPercentage(0.f);
  bar_->setPosition(centre);
  addChild(bar_, kBarZ);
}

void LoadingSceneTwo::requestLoads() {
  auto& cache = TextureCache::instance();
  // The screen may be gone before every completion has arrived (the
  // application ended meanwhile): a completion then does nothing.
  WeakRef<LoadingSceneTwo> self(this);
  for (const char* picture : kPictures)
    cache.addImageAsync(picture, [self](std::shared_ptr<Texture> t) {
      if (LoadingSceneTwo* screen = self.get()) screen->loadingCallBack(t);
    });
  for (const char* sheet : pngChar)
    cache.addImageAsync(sheet, [self](std::shared_ptr<Texture> t) {
      if (LoadingSceneTwo* screen = self.get()) screen->plistImageAsyncCallback(t);
    });
}

void LoadingSceneTwo::loadingCallBack(const std::shared_ptr<Texture>&) { progress(); }

void LoadingSceneTwo::plistImageAsyncCallback(const std::shared_ptr<Texture>& texture) {
  if (sheetIndex_ < kSheetCount) registerSheet(sheetIndex_, texture);
  ++sheetIndex_;
  progress();
}

int LoadingSceneTwo::percentFor(int loaded) { return loaded * 100 / kTotalToLoad; }

void LoadingSceneTwo::progress() {
  ++loaded_;
  bar_->setPercentage(static_cast<float>(percentFor(loaded_)));
  if (loaded_ != kTotalToLoad) return;
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started_;
  log::info("loading: %d pictures and sheets in %.1f ms", kTotalToLoad, took.count());
  leave();
}

void LoadingSceneTwo::leave() {
  if (!readSetting(SaveKey::IsOneComeOn1Level)) {
    scheduleOnce([this](float delay) { loadingDone(delay); }, kDoneDelay, "loadingDone");
    return;
  }
  // A new player goes straight into level 1, past the map and the start dialog.
  SDKUtil* sdk = SDKUtil::getInstance();
  sdk->addUserEvent("finish_level", "0");
  sdk->addUserEvent("start_level", "1");
  writeSetting(SaveKey::IsOneComeOn1Level, false);
  KernelGame::curr_Level = 1;
  if (Scene* level = GameScene::createScene()) {
    Director::getInstance()->replaceScene(level);
    return;
  }
  // Level 1 could not be built (its files are broken; logged): the map is
  // still a way into the game, where waiting here would not be.
  loadingDone(0.f);
}

void LoadingSceneTwo::loadingDone(float) {
  Director::getInstance()->replaceScene(InterFaceScene::createScene(), kFadeSeconds);
}

void LoadingSceneTwo::preloadNow() {
  for (int row = 0; row < kSheetCount; ++row) registerSheetLater(row);
  registerArmatures();
}
