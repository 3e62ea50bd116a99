// The start of the application: the loading screen's events on a first and
// a later run, its progress, its background, a broken picture during
// loading, and where it leads.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/res/file_utils.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/ui/progress_timer.h"
#include "game/app/app_delegate.h"
#include "game/app/loading_scene_two.h"
#include "game/progress/settings.h"
#include "tests/screen/screen_fixture.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

class Loading : public ScreenTest {
 protected:
  // The application starts; the loading screen it shows.
  LoadingSceneTwo* launch() {
    AppDelegate app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    Scene* scene = Director::getInstance()->getRunningScene();
    EXPECT_EQ(scene ? scene->getName() : "", "LoadingSceneTwo");
    return scene && !scene->getChildren().empty() ? dynamic_cast<LoadingSceneTwo*>(scene->getChildren()[0]) : nullptr;
  }
  // The level events sent since the last call (the map asks the host
  // about videos as well).
  Events takeLevelEvents() {
    Events out;
    for (const std::string& e : takeEvents())
      if (e.rfind("start_level=", 0) == 0 || e.rfind("finish_level=", 0) == 0) out.push_back(e);
    return out;
  }
  std::string sceneName() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? scene->getName() : "";
  }
};

TEST_F(Loading, TheFirstRunGoesStraightIntoLevelOneAndALaterRunToTheMap) {
  launch();
  EXPECT_EQ(takeLevelEvents(), Events{"start_level=0"});
  advance(1.0 / 60);  // every load completes at the first frame headless
  advance(1.0 / 60);
  EXPECT_EQ(sceneName(), "GameScene");
  // The loading screen's two, then the play screen's own start of level 1.
  EXPECT_EQ(takeLevelEvents(), (Events{"finish_level=0", "start_level=1", "start_level=1"}));
  EXPECT_FALSE(readSetting(SaveKey::IsOneComeOn1Level));

  Director::getInstance()->reset();
  launch();
  EXPECT_EQ(takeLevelEvents(), Events{"start_level=0"});  // "maxlevel" is still 1
  advance(0.25 + 1.0 / 60);
  EXPECT_EQ(sceneName(), "LoadingSceneTwo");  // fading out
  advance(0.5);
  EXPECT_EQ(sceneName(), "InterFaceScene");
  EXPECT_EQ(takeLevelEvents(), Events{});
}

TEST_F(Loading, APlayerPastLevelOneIsNoLongerANewUser) {
  writeSetting(SaveKey::MaxLevel, 2);
  writeSetting(SaveKey::IsOneComeOn1Level, false);
  launch();
  advance(1.0);
  EXPECT_EQ(takeLevelEvents(), Events{});
  EXPECT_FALSE(readSetting(SaveKey::IsNewUser));
  EXPECT_EQ(sceneName(), "InterFaceScene");
}

TEST_F(Loading, TheBarShowsTheIntegerPartOfTheShareLoaded) {
  writeSetting(SaveKey::IsOneComeOn1Level, false);
  LoadingSceneTwo* screen = launch();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->progressBar()->getPercentage(), 0.f);
  screen->loadingCallBack(nullptr);  // one completion ahead of the loader's
  EXPECT_EQ(screen->progressBar()->getPercentage(), 3.f);
  advance(1.0 / 60);  // the 31 requested; the 32nd completion counts past the end
  EXPECT_EQ(screen->loadedCount(), LoadingSceneTwo::kTotalToLoad + 1);
}

TEST_F(Loading, EveryLoadCompletedFillsTheBar) {
  writeSetting(SaveKey::IsOneComeOn1Level, false);
  LoadingSceneTwo* screen = launch();
  ASSERT_NE(screen, nullptr);
  advance(1.0 / 60);
  EXPECT_EQ(screen->loadedCount(), 31);
  EXPECT_EQ(screen->progressBar()->getPercentage(), 100.f);
  // Each sheet's frames belong to the picture loaded for that sheet.
  auto frame = SpriteFrameCache::instance().getSpriteFrameByName("pepper11.png");
  ASSERT_TRUE(frame.has_value());
  ASSERT_NE(frame->texture, nullptr);
  EXPECT_EQ(frame->texture->name, "plist/PepperBox.png");
}

TEST_F(Loading, TheCheckInMayShowAfterEveryLaunch) {
  for (bool before : {true, false}) {
    writeSetting(SaveKey::ShowDayLoad, before);
    launch();
    EXPECT_TRUE(readSetting(SaveKey::ShowDayLoad)) << "was " << before;
    Director::getInstance()->reset();
  }
}

struct Width {
  float frameWidth, frameHeight;
  float scale, centreX;
};

class LoadingBackground : public Loading, public ::testing::WithParamInterface<Width> {};

// The picture covers the whole screen, grown only where the screen is wider
// or taller than the canvas.
TEST_P(LoadingBackground, CoversTheScreenAndGrowsOnlyWhereItMust) {
  setVisibleSize(GetParam().frameWidth, GetParam().frameHeight);
  LoadingSceneTwo* screen = launch();
  ASSERT_NE(screen, nullptr);
  auto* home = dynamic_cast<Sprite*>(screen->getChildByName("home"));
  ASSERT_NE(home, nullptr);
  EXPECT_FLOAT_EQ(home->getScaleX(), GetParam().scale);
  EXPECT_FLOAT_EQ(home->getPositionX(), GetParam().centreX);
}

INSTANTIATE_TEST_SUITE_P(Widths, LoadingBackground,
                         ::testing::Values(Width{450, 975, 975.f / 450 * 800 / 1280, 400}, Width{800, 1280, 1.f, 400},
                                           Width{801, 1280, 801.f / 800, 400.5f}, Width{1200, 1280, 1.5f, 600}));

TEST_F(Loading, ABrokenPictureOrSheetStillLetsTheLoadingFinish) {
  writeSetting(SaveKey::IsOneComeOn1Level, false);
  // Found before the shipped ones: a corrupt picture and a corrupt sheet picture.
  for (const char* broken : {"/imgs/map_2.png", "/plist/Eff.png"}) {
    const std::string path = dir_ + broken;
    std::system(("mkdir -p '" + path.substr(0, path.rfind('/')) + "'").c_str());
    std::ofstream(path) << "not a picture";
  }
  FileUtils::instance().setContentRoots({dir_, ALLOTMENT_BINARY_DIR "/content"});
  LoadingSceneTwo* screen = launch();
  ASSERT_NE(screen, nullptr);
  advance(1.0 / 60);
  EXPECT_EQ(screen->loadedCount(), 31);
  advance(1.0);
  EXPECT_EQ(sceneName(), "InterFaceScene");
  // The sheet's frames are there, drawn from the placeholder picture.
  const std::vector<std::string> frames = SpriteFrameCache::instance().frameNamesOf("plist/Eff.plist");
  ASSERT_FALSE(frames.empty());
  auto frame = SpriteFrameCache::instance().getSpriteFrameByName(frames[0]);
  ASSERT_TRUE(frame.has_value() && frame->texture);
  EXPECT_EQ(frame->texture->name, "missing:plist/Eff.png");
}

}  // namespace
