// The window program itself, as a player starts it: it draws a frame, saves
// the screenshot and exits 0. Under the offscreen video driver it renders
// through the system's graphics driver, so in the sanitizer build this is
// also the check that the program ends without leaks of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(WindowProgram, DrawsAFrameAndEndsCleanly) {
  const fs::path dir = fs::temp_directory_path() / ("allotment-window-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path shot = dir / "shot.png";
  const std::string cmd =
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
      "LSAN_OPTIONS=suppressions='" ALLOTMENT_SOURCE_DIR "/tests/sanitizer/lsan.supp' '" ALLOTMENT_BINARY_DIR
      "/apps/allotment' --window 400x640 --save '" +
      (dir / "save.db").string() + "' --screenshot '" + shot.string() + "' --after 0.5 > '" +
      (dir / "log.txt").string() + "' 2>&1";
  int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << "see " << (dir / "log.txt");
  EXPECT_TRUE(fs::exists(shot));
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace

namespace {

struct Refusal {
  const char* name;
  const char* env;  // what the environment holds for the run
  const char* args;
  int status;
  const char* message;  // on stderr, or stdout for --help
};

// What the window does with a bad start: it says why and stops, never runs
// invisible or plays on with progress that cannot be saved.
TEST(WindowProgram, BadStartsAreRefusedWithAReason) {
  const Refusal cases[] = {
      {"no display", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "", 1, "there is no display"},
      {"missing content folder", "SDL_VIDEODRIVER=offscreen", "--content /nonexistent/content", 2,
       "--content: \"/nonexistent/content\" is not a readable folder"},
      {"unusable save", "SDL_VIDEODRIVER=offscreen", "--save /nonexistent/dir/save.db --screenshot /dev/null", 2,
       "cannot use the settings store \"/nonexistent/dir/save.db\""},
      {"help", "", "--help", 0, "--content DIR"},
  };
  const fs::path out = fs::temp_directory_path() / ("allotment-window-out-" + std::to_string(::getpid()));
  for (const Refusal& c : cases) {
    const std::string cmd = std::string(c.env) + " SDL_AUDIODRIVER=dummy '" ALLOTMENT_BINARY_DIR "/apps/allotment' " +
                            c.args + " > '" + out.string() + "' 2>&1";
    int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << c.name;
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.name;
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(c.message), std::string::npos) << c.name << ": " << text;
  }
  fs::remove(out);
}

}  // namespace
