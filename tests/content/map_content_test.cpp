// The level map's content: every picture the map and its head-up layer name
// resolves, and the pictures that share a bitmap font's page are listed as
// frames on exactly that page, so a button and its number draw together.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/res/file_utils.h"
#include "engine/res/plist.h"

namespace {

// Content roots and search paths are set once for the whole suite, since both tests only read
// files; the reset at the end keeps them from reaching tests that run later in the same process.
class MapContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto& files = engine::FileUtils::instance();
    files.setContentRoots({ALLOTMENT_BINARY_DIR "/content"});
    files.setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
  }
  static void TearDownTestSuite() { engine::FileUtils::instance().reset(); }
};

TEST_F(MapContent, EveryPictureTheMapNamesResolves) {
  // The list mixes names that carry their folder ("imgs/wkBG.png") with bare ones ("bt00.png"),
  // and each goes to exists() exactly as written here.
  std::vector<std::string> names = {"csb/Maps.csb",
                                    "particle/cuitianhuaduo.plist",
                                    "bt00.png",
                                    "bt01.png",
                                    "map_tip.png",
                                    "imgs/wkBG.png",
                                    "btn_live.png",
                                    "addBtn.png",
                                    "gold_logo.png",
                                    "imgs/main_star.png",
                                    "superl_mapbtn.png",
                                    "imgs/btn_role01.png",
                                    "imgs/WHT_videoguang.png",
                                    "main_shop.png",
                                    "main_package.png",
                                    "main_dailyReward.png",
                                    "main_Setting.png",
                                    "imgs/ONE.png",
                                    "main_help.png",
                                    "main_music01.png",
                                    "main_music02.png",
                                    "main_sound1.png",
                                    "main_sound2.png",
                                    "fonts/font1.fnt",
                                    "fonts/shop2.fnt",
                                    "animation/leveldh/leveldh.ExportJson"};
  for (int i = 0; i < 3; ++i) names.push_back("imgs/pingxing" + std::to_string(i) + ".png");
  // This series counts from 1, giving map_1 to map_10, while the pingxing pictures above count
  // from 0 to 2.
  for (int n = 1; n <= 10; ++n) names.push_back("imgs/map_" + std::to_string(n) + ".png");
  // EXPECT lets the loop go on after a miss, so one run reports every name that does not resolve.
  for (const auto& name : names) EXPECT_TRUE(engine::FileUtils::instance().exists(name)) << name;
}

// The pictures must be the complete content of the frame list, because the test compares the
// counts too: a frame added to the plist has to be added here as well.
struct SharedPage {
  const char* frames;  // the frame list
  const char* font;    // the font whose page it shares
  std::vector<std::string> pictures;
};

// The page picture a bitmap font names, as written in it (beside the font).
std::string pageOf(const char* font) {
  // A font that cannot be opened makes the first getline fail, so the result is the empty string,
  // which the caller reports.
  std::ifstream in(engine::FileUtils::instance().fullPathFor(font));
  std::string line;
  while (std::getline(in, line)) {
    const auto at = line.find("file=\"");
    // rfind with position 0 matches only at the start of the line. In a line such as: page id=0
    // file="a.png", the 6 skips file=" and the cut ends before the closing quote, leaving a.png.
    // Only the first such line counts.
    if (line.rfind("page ", 0) == 0 && at != std::string::npos)
      return line.substr(at + 6, line.find('"', at + 6) - (at + 6));
  }
  return "";
}

TEST_F(MapContent, ButtonPicturesLieOnTheirFontsPage) {
  const SharedPage cases[] = {
      {"fonts/font1.plist",
       "fonts/font1.fnt",
       {"bt00.png", "bt01.png", "imgs/pingxing0.png", "imgs/pingxing1.png", "imgs/pingxing2.png", "map_tip.png"}},
      {"fonts/shop2.plist",
       "fonts/shop2.fnt",
       {"imgs/wkBG.png", "imgs/main_star.png", "superl_mapbtn.png", "main_shop.png", "main_package.png",
        "main_dailyReward.png", "imgs/ONE.png", "imgs/btn_role01.png", "imgs/WHT_videoguang.png"}},
  };
  for (const auto& c : cases) {
    auto list = engine::readPlistFile(c.frames);
    ASSERT_TRUE(list.ok()) << list.error().text();
    const std::string page = pageOf(c.font);
    EXPECT_FALSE(page.empty()) << c.font;
    // The two names are compared as text, so the frame list has to spell the page just as the font
    // does.
    EXPECT_EQ(list.value()["metadata"]["textureFileName"].asString(), page) << c.frames;
    int pw = 0, ph = 0;
    // A size of "{512,256}" gives pw 512 and ph 256; sscanf returns how many numbers it read, so
    // anything but 2 means the text has another form.
    ASSERT_EQ(std::sscanf(list.value()["metadata"]["size"].asString().c_str(), "{%d,%d}", &pw, &ph), 2);
    const engine::Value& frames = list.value()["frames"];
    // Equal counts, together with the has() check for each distinct name below, mean that the list
    // holds these pictures and no others.
    EXPECT_EQ(frames.size(), c.pictures.size()) << c.frames;
    for (const auto& name : c.pictures) {
      ASSERT_TRUE(frames.has(name)) << c.frames << " lacks " << name;
      int x, y, w, h;
      ASSERT_EQ(std::sscanf(frames[name]["frame"].asString().c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4);
      // Touching the far edge is allowed: on a page 256 wide, a frame at x 196 with width 60 ends
      // at exactly 256 and passes, while x 197 fails.
      EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= pw && y + h <= ph) << c.frames << " " << name;
    }
  }
}

}  // namespace
