// The board keeps the frames its picture names gave; whatever changes what a
// name shows (a sheet frame under that name, the picture dropped from the
// cache, another picture found first) must show at the very next look-up, by
// name, by pattern and number, and in effect frame lists.
#include "game/board/picture_frames.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/res/file_utils.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "tests/engine_res/test_pictures.h"

namespace fs = std::filesystem;
using engine::SpriteFrame;

namespace {

struct Change {
  const char* what;
  std::function<void(const fs::path& other)> apply;
  std::function<bool(const SpriteFrame& before, const SpriteFrame& after)> shown;
};

class PictureCaches : public testing::Test {
 protected:
  void SetUp() override {
    engine::log::setSilenced(true);
    engine::Director::getInstance()->reset();
    base_ = fs::temp_directory_path() / ("allotment-board-pics-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    ASSERT_TRUE(test_pictures::write(base_ / "one/fx1.png", 10, 10, {255, 0, 0, 255}));
    ASSERT_TRUE(test_pictures::write(base_ / "two/fx1.png", 30, 20, {0, 255, 0, 255}));
    engine::FileUtils::instance().setContentRoots({(base_ / "one").string()});
    engine::TextureCache::installResolvers();
  }
  void TearDown() override {
    engine::SpriteFrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAllTextures();
    engine::FileUtils::instance().reset();
    engine::Director::getInstance()->reset();
    engine::log::setSilenced(false);
    fs::remove_all(base_);
  }
  fs::path base_;
};

class PictureFrames : public PictureCaches, public testing::WithParamInterface<Change> {};

TEST_P(PictureFrames, AChangeShowsAtTheNextLookUp) {
  auto looks = [] {
    return std::vector<SpriteFrame>{pictureFrame("fx1.png"), numberedPictureFrame("fx%d.png", 1),
                                    frameList("fx%d.png", 1, 2, 0.1f)->getFrames().at(0)};
  };
  const std::vector<SpriteFrame> before = looks();
  ASSERT_EQ(before[0].originalSize.width, 10);
  looks();  // looked up again, unchanged: what is kept is what is used from now on
  GetParam().apply(base_ / "two");
  const std::vector<SpriteFrame> after = looks();
  const char* how[] = {"by name", "by pattern", "in a frame list"};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(GetParam().shown(before[i], after[i])) << GetParam().what << ", " << how[i];
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PictureFrames,
    testing::Values(
        Change{"a sheet frame under the name",
               [](const fs::path&) {
                 SpriteFrame f = SpriteFrame::whole(engine::TextureCache::instance().placeholder("sheet.png"));
                 f.rect = engine::Rect(8, 8, 5, 6);
                 f.originalSize = engine::Size(5, 6);
                 engine::SpriteFrameCache::instance().addSpriteFrame(f, "fx1.png");
               },
               [](const SpriteFrame&, const SpriteFrame& after) { return after.originalSize.height == 6; }},
        Change{"the picture dropped from the cache",
               [](const fs::path&) { engine::TextureCache::instance().removeTextureForKey("fx1.png"); },
               [](const SpriteFrame& before, const SpriteFrame& after) {
                 return after.texture && after.texture != before.texture && after.originalSize.width == 10;
               }},
        Change{"another picture of that name found first",
               [](const fs::path& other) { engine::FileUtils::instance().addContentRootFront(other.string()); },
               [](const SpriteFrame&, const SpriteFrame& after) { return after.originalSize.width == 30; }}));

// A pattern is found by where it is as well as by its text: a pattern written
// where another stood finds its own pictures, by number and in frame lists.
TEST_F(PictureCaches, APatternWhereAnotherStoodFindsItsOwnPictures) {
  ASSERT_TRUE(test_pictures::write(base_ / "one/gx1.png", 40, 12, {0, 0, 255, 255}));
  char pattern[16] = "fx%d.png";
  // Both pictures loaded and both kinds of look-up made once: what follows is
  // found among what is kept.
  pictureFrame("gx1.png");
  numberedPictureFrame(pattern, 1);
  frameList(pattern, 1, 1, 0.1f);
  EXPECT_EQ(numberedPictureFrame(pattern, 1).originalSize.width, 10);
  EXPECT_EQ(frameList(pattern, 1, 1, 0.1f)->getFrames().at(0).originalSize.width, 10);
  std::snprintf(pattern, sizeof pattern, "gx%%d.png");
  EXPECT_EQ(numberedPictureFrame(pattern, 1).originalSize.width, 40);
  EXPECT_EQ(frameList(pattern, 1, 1, 0.1f)->getFrames().at(0).originalSize.width, 40);
  EXPECT_EQ(numberedPictureFrame("fx%d.png", 1).originalSize.width, 10);
}

}  // namespace
