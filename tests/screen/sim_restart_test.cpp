// The music switch through the headless driver: the button writes the key at
// once but only a flush makes it durable, so a process killed before the next
// save (the driver's `restart`) comes back with the music on.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kSim = ALLOTMENT_BINARY_DIR "/apps/allotment-sim";
const std::string kContent = ALLOTMENT_SOURCE_DIR "/tests/sim/fixtures/content";

std::string tempPath(const std::string& name) {
  return std::string(testing::TempDir()) + "screen-restart-" + std::to_string(::getpid()) + "-" + name;
}

std::string runSim(const std::string& script) {
  const std::string in = tempPath("script"), out = tempPath("trace");
  std::ofstream(in) << script;
  const std::string cmd = "'" + kSim + "' --content '" + kContent +
                          "' --level 3 --seed 1 --clock '2026-03-01 10:00:00' --script '" + in + "' > '" + out +
                          "' 2>/dev/null";
  const int raw = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
  std::ifstream trace(out);
  std::stringstream text;
  text << trace.rdbuf();
  std::remove(in.c_str());
  std::remove(out.c_str());
  return text.str();
}

// Whether the game music starts again after the restart.
bool musicAfterRestart(const std::string& trace) {
  const std::size_t restart = trace.find("\"event\":\"restart\"");
  EXPECT_NE(restart, std::string::npos) << trace;
  return trace.find("\"file\":\"Game_bg.mp3\"", restart) != std::string::npos;
}

// Once the level's banner has gone, open the menu, then switch the music off.
const char* const kMusicOff = "settle\ntap 700 75\nwait 0.3\ntap 700 180\nwait 0.1\n";

TEST(MusicSwitchInTheDriver, IsLostWhenTheProcessDiesBeforeAFlush) {
  EXPECT_TRUE(musicAfterRestart(runSim(std::string(kMusicOff) + "restart\nwait 0.1\n")));
}

TEST(MusicSwitchInTheDriver, IsKeptOnceTheBackgroundSaved) {
  EXPECT_FALSE(musicAfterRestart(runSim(std::string(kMusicOff) + "background\nforeground\nrestart\nwait 0.1\n")));
}

}  // namespace
