// The window program itself, as a player starts it: it draws a frame, saves
// the screenshot and exits 0. Under the offscreen video driver it renders
// through the system's graphics driver, so in the sanitizer build this is
// also the check that the program ends without leaks of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(WindowProgram, DrawsAFrameAndEndsCleanly) {
  const fs::path dir = fs::temp_directory_path() / ("allotment-window-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path shot = dir / "shot.png";
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                          "LSAN_OPTIONS=suppressions='" ALLOTMENT_SOURCE_DIR "/tests/sanitizer/lsan.supp' '"
                          ALLOTMENT_BINARY_DIR "/apps/allotment' --window 400x640 --save '" +
                          (dir / "save.db").string() + "' --screenshot '" + shot.string() +
                          "' --after 0.5 > '" + (dir / "log.txt").string() + "' 2>&1";
  int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << "see " << (dir / "log.txt");
  EXPECT_TRUE(fs::exists(shot));
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
