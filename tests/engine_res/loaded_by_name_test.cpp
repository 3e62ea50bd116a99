// Pictures and emitter files are remembered by the name the game asks for;
// a change of content roots or search paths must make the same name resolve
// afresh, and what could not be loaded must be tried again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/fx/particle_system.h"
#include "engine/res/file_utils.h"
#include "engine/res/texture_cache.h"
#include "test_pictures.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::TextureCache;

namespace {

class LoadedByName : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("allotment-by-name-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "a");
    fs::create_directories(dir_ / "b");
    engine::Director::getInstance()->reset();
    engine::log::setSilenced(true);
    FileUtils::instance().setContentRoots({root("a")});
  }
  void TearDown() override {
    TextureCache::instance().removeAllTextures();
    FileUtils::instance().reset();
    engine::Director::getInstance()->reset();
    engine::log::setSilenced(false);
    fs::remove_all(dir_);
  }
  std::string root(const char* name) const { return (dir_ / name).string(); }
  void emitter(const char* rootName, int maxParticles) const {
    std::ofstream(dir_ / rootName / "fx.plist")
        << "<plist><dict><key>maxParticles</key><integer>" << maxParticles << "</integer></dict></plist>";
  }
  static int emitterMaximum() {
    auto* fx = engine::ParticleSystem::create("fx.plist");
    return fx ? fx->simulation().settings().maxParticles : -1;
  }
  fs::path dir_;
};

}  // namespace

TEST_F(LoadedByName, PictureNameFollowsTheContentRoots) {
  ASSERT_TRUE(test_pictures::write(dir_ / "a/pic.png", 10, 10, {255, 0, 0, 255}));
  ASSERT_TRUE(test_pictures::write(dir_ / "b/pic.png", 20, 30, {0, 255, 0, 255}));
  auto& cache = TextureCache::instance();
  ASSERT_TRUE(cache.addImage("pic.png"));
  EXPECT_EQ(cache.addImage("pic.png")->width, 10);
  FileUtils::instance().addContentRootFront(root("b"));
  EXPECT_EQ(cache.addImage("pic.png")->width, 20);
  FileUtils::instance().setContentRoots({root("a")});
  EXPECT_EQ(cache.addImage("pic.png")->width, 10);
  // Dropped from the cache: loaded again from disk, not served from memory.
  cache.removeTextureForKey("pic.png");
  ASSERT_TRUE(test_pictures::write(dir_ / "a/pic.png", 12, 12, {0, 0, 255, 255}));
  EXPECT_EQ(cache.addImage("pic.png")->width, 12);
}

TEST_F(LoadedByName, EmitterFileFollowsTheContentRootsAndAMissingOneIsTriedAgain) {
  const int placeholder = 20;  // the short burst of a missing or broken file
  EXPECT_EQ(emitterMaximum(), placeholder);
  emitter("a", 5);
  EXPECT_EQ(emitterMaximum(), 5);
  EXPECT_EQ(emitterMaximum(), 5);
  emitter("b", 9);
  FileUtils::instance().addContentRootFront(root("b"));
  EXPECT_EQ(emitterMaximum(), 9);
  std::ofstream(dir_ / "b/fx.plist") << "<plist><dict><key>maxParticles</key><string>many</string></dict></plist>";
  FileUtils::instance().setSearchPaths({});
  EXPECT_EQ(emitterMaximum(), placeholder);
  emitter("b", 7);
  EXPECT_EQ(emitterMaximum(), 7);
}
