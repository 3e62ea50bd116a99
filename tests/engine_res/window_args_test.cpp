// The window program's command line and its default window size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/window_app.h"

namespace {

// Builds an argv as main would get it. The pointers lead into args, taken by value, so they are
// valid until the parser returns; what it keeps must be copied into the options.
bool parse(std::vector<std::string> args, engine::WindowOptions& o, std::string& error) {
  args.insert(args.begin(), "allotment");
  std::vector<char*> argv;
  // Taken after the insert above, which may move the strings and leave earlier pointers dangling.
  for (auto& a : args) argv.push_back(a.data());
  return engine::parseWindowArgs(static_cast<int>(argv.size()), argv.data(), o, error);
}

}  // namespace

TEST(WindowArgs, KnownOptionsAndTheRestForTheGame) {
  engine::WindowOptions o;
  std::string error;
  // --content may be repeated and keeps its order. --level is not a window option, so it and its
  // value pass on to the game.
  ASSERT_TRUE(parse({"--content", "/a", "--window", "600x960", "--level", "3", "--content", "/b", "--screenshot",
                     "shot.png", "--after", "2.5", "--save", "s.db"},
                    o, error))
      << error;
  EXPECT_EQ(o.contentDirs, (std::vector<std::string>{"/a", "/b"}));
  EXPECT_EQ(o.width, 600);
  EXPECT_EQ(o.height, 960);
  EXPECT_EQ(o.screenshot, "shot.png");
  EXPECT_EQ(o.screenshotAfter, 2.5);
  EXPECT_EQ(o.saveFile, "s.db");
  EXPECT_EQ(o.rest, (std::vector<std::string>{"--level", "3"}));
}

TEST(WindowArgs, BadValuesAreRefusedWithAReason) {
  struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--window", "600"}, "--window wants WIDTHxHEIGHT"},
      {{"--window", "600x960x2"}, "--window wants"},
      {{"--window", "10x10"}, "--window wants"},
      {{"--window"}, "--window needs a value"},
      {{"--after", "-1"}, "--after wants seconds"},
      {{"--after", "soon"}, "--after wants seconds"},
      {{"--screenshot"}, "--screenshot needs a value"},
  };
  // Fresh options for each case, so nothing set by one can reach the next.
  for (const auto& c : cases) {
    engine::WindowOptions o;
    std::string error;
    EXPECT_FALSE(parse(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(WindowArgs, DefaultWindowFitsTheScreenHeightAtTheCanvasAspect) {
  // Worked out: 1080 gives 972 high and 972 * 800 / 1280 = 607.5, rounded to 608. For 300, 270 is
  // raised to 320. For 500 x 1400, a height of 1260 would need 787.5 across, so the width is held
  // at 500 and the height becomes 800.
  struct {
    int screenW, screenH, w, h;
  } cases[] = {
      {1920, 1080, 608, 972},   // 90 % of the height, 800:1280
      {2560, 1600, 800, 1280},  // never above the canvas
      {1024, 300, 200, 320},    // never below 320 high
      {500, 1400, 500, 800},    // a narrow screen: fit the width
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    engine::defaultWindowSize(c.screenW, c.screenH, w, h);
    EXPECT_EQ(w, c.w) << c.screenW << "x" << c.screenH;
    EXPECT_EQ(h, c.h) << c.screenW << "x" << c.screenH;
  }
}
