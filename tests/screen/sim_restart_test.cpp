// The music switch through the headless driver: the button writes the key at
// once but only a flush makes it durable, so a process killed before the next
// save (the driver's `restart`) comes back with the music on.
#include <gtest/gtest.h>

#include <string>

#include "tests/sim/driver_run.h"

namespace {

std::string runSim(const std::string& script) {
  return simtest::runDriver(
      "--content '" + simtest::kFixtureContent + "' --level 3 --seed 1 --clock '2026-03-01 10:00:00'", script);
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
