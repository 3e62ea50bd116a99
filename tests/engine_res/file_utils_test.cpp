// Resolution of content names against content roots and search paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/res/file_utils.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

class SearchPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("allotment-files-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    // A shipped tree and a fixture tree put in front of it.
    write("shipped/maps/level1.tmx", "shipped level 1");
    write("shipped/maps/level2.tmx", "shipped level 2");
    write("shipped/sound/Swap.mp3", "swap");
    write("shipped/imgs/map_1.png", "map");
    write("shipped/home.jpg", "home at the root");
    write("shipped/imgs/home.jpg", "home in imgs");
    write("fixture/level1.tmx", "fixture level 1");
    files().setContentRoots({(base_ / "shipped").string()});
    files().setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
  }
  void TearDown() override {
    files().reset();
    fs::remove_all(base_);
  }
  void write(const std::string& rel, const std::string& text) {
    fs::create_directories((base_ / rel).parent_path());
    std::ofstream(base_ / rel) << text;
  }
  static FileUtils& files() { return FileUtils::instance(); }
  std::string read(const std::string& name) { return files().readFile(name).value(); }
  fs::path base_;
};

}  // namespace

TEST_F(SearchPaths, ResolvesNamesInOrder) {
  struct Case {
    const char* name;
    const char* content;  // "" when the name must not resolve
  } cases[] = {
      {"level2.tmx", "shipped level 2"},  // found under a search path
      {"Swap.mp3", "swap"},
      {"imgs/map_1.png", "map"},     // a name with a folder, under the root
      {"home.jpg", "home in imgs"},  // search paths come before the bare root
      {"level9.tmx", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read(c.name), c.content) << c.name;
    EXPECT_EQ(files().exists(c.name), *c.content != '\0') << c.name;
  }
}

TEST_F(SearchPaths, ContentRootInFrontWins) {
  EXPECT_EQ(read("level1.tmx"), "shipped level 1");
  files().addContentRootFront((base_ / "fixture").string());
  EXPECT_EQ(read("level1.tmx"), "fixture level 1");  // the fixture's bare root beats the shipped maps/
  EXPECT_EQ(read("level2.tmx"), "shipped level 2");  // what the fixture lacks still comes from behind
}

TEST_F(SearchPaths, SettingPathsReplacesTheListAndAbsoluteNamesBypassIt) {
  files().setSearchPaths({"sound"});
  EXPECT_FALSE(files().exists("level2.tmx"));
  files().addSearchPath("maps");
  EXPECT_TRUE(files().exists("level2.tmx"));
  std::string abs = (base_ / "fixture/level1.tmx").string();
  EXPECT_EQ(files().fullPathFor(abs), abs);
  EXPECT_EQ(files().fullPathFor(abs + ".missing"), "");
}

TEST_F(SearchPaths, AFileThatGoesAwayIsNoLongerFound) {
  EXPECT_TRUE(files().exists("Swap.mp3"));
  fs::remove(base_ / "shipped/sound/Swap.mp3");
  EXPECT_FALSE(files().exists("Swap.mp3"));
  auto r = files().readFile("Swap.mp3");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().text().find("Swap.mp3: not found"), std::string::npos) << r.error().text();
}

TEST(ContentRoot, DefaultIsContentBesideTheProgramFolder) {
  // Tests live in <build>/tests, so the default root is the build's content tree.
  fs::path expected = fs::path(ALLOTMENT_BINARY_DIR) / "content";
  EXPECT_EQ(fs::weakly_canonical(FileUtils::defaultContentRoot()), fs::weakly_canonical(expected));
}
