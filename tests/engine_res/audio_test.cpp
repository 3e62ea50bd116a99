// The audio service without a device: every call is recorded as the game
// made it, and nothing fails.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/res/file_utils.h"
#include "engine/res/res_log.h"

namespace fs = std::filesystem;

using engine::Audio;
using engine::AudioEvent;

TEST(Audio, HeadlessCallsAreRecordedWithTheGamesFileNames) {
  Audio& audio = Audio::instance();
  ASSERT_FALSE(audio.hasDevice());
  std::vector<std::string> seen;
  audio.setObserver([&](const AudioEvent& e) {
    seen.push_back(std::string(engine::audioEventName(e.kind)) + ":" + e.file + (e.loop ? ":loop" : ""));
  });
  audio.preloadMusic("Game_bg.mp3");
  audio.preloadEffect("Swap.mp3");
  audio.playMusic("Level_bg.mid");
  EXPECT_EQ(audio.currentMusic(), "Level_bg.mid");
  audio.playEffect("Swap.mp3");
  audio.playEffect("no_such_sound.mp3");  // missing files are the service's concern
  audio.stopMusic();
  EXPECT_EQ(audio.currentMusic(), "");
  audio.playMusic("GameWin_Bg.mp3", false);
  audio.pauseAll();
  audio.resumeAll();
  audio.setObserver(nullptr);
  audio.playEffect("unrecorded.mp3");

  const std::vector<std::string> expected = {
      "preload_music:Game_bg.mp3", "preload_sound:Swap.mp3",
      "music:Level_bg.mid:loop",   "sound:Swap.mp3",
      "sound:no_such_sound.mp3",   "stop:",
      "music:GameWin_Bg.mp3",
  };
  EXPECT_EQ(seen, expected);
}

namespace {

int warnings() { return engine::log::messageCount(engine::log::Level::Warn); }

}  // namespace

TEST(Audio, NoSoundDeviceIsSilentAndLoggedOnce) {
  engine::log::setSilenced(true);
  engine::resLogResetOnce();
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio& audio = Audio::instance();
  int before = warnings();
  EXPECT_FALSE(audio.openDevice());
  EXPECT_FALSE(audio.openDevice());
  EXPECT_EQ(warnings(), before + 1);
  int played = 0;
  audio.setObserver([&](const AudioEvent&) { ++played; });
  audio.playMusic("Game_bg.mp3");
  audio.playEffect("Swap.mp3");
  EXPECT_EQ(played, 2);  // still recorded
  audio.setObserver(nullptr);
  audio.closeDevice();
  engine::log::setSilenced(false);
}

// The shipped sounds decode on a real (dummy-driver) device: mp3 effects and
// music, and the MIDI map music.
TEST(Audio, ShippedSoundsDecode) {
  const fs::path sound = fs::path(ALLOTMENT_BINARY_DIR) / "content" / "sound";
  std::error_code ec;
  if (!fs::is_directory(sound, ec)) GTEST_SKIP() << "no content tree";
  engine::log::setSilenced(true);
  engine::resLogResetOnce();
  engine::FileUtils::instance().setContentRoots({sound.parent_path().string()});
  engine::FileUtils::instance().setSearchPaths({"sound"});
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio& audio = Audio::instance();
  ASSERT_TRUE(audio.openDevice());
  int before = warnings();
  int files = 0;
  for (const auto& e : fs::directory_iterator(sound)) {
    std::string name = e.path().filename().string();
    if (e.path().extension() == ".mid")
      audio.preloadMusic(name);
    else
      audio.preloadEffect(name);
    ++files;
  }
  audio.playMusic("Level_bg.mid");
  audio.stopMusic();
  EXPECT_GT(files, 0);
  EXPECT_EQ(warnings(), before) << "some sound did not decode (see the log)";
  audio.preloadEffect("no_such_sound.mp3");
  audio.playEffect("no_such_sound.mp3");
  EXPECT_EQ(warnings(), before + 1);  // a missing file: one line, however often
  audio.closeDevice();
  engine::FileUtils::instance().reset();
  engine::log::setSilenced(false);
}
