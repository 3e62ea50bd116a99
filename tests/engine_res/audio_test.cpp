// The audio service without a device: every call is recorded as the game
// made it, and nothing fails.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio.h"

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
  audio.playEffect("no_such_sound.mp3");   // missing files are the service's concern
  audio.stopMusic();
  EXPECT_EQ(audio.currentMusic(), "");
  audio.playMusic("GameWin_Bg.mp3", false);
  audio.pauseAll();
  audio.resumeAll();
  audio.setObserver(nullptr);
  audio.playEffect("unrecorded.mp3");

  const std::vector<std::string> expected = {
      "preload_music:Game_bg.mp3", "preload_sound:Swap.mp3", "music:Level_bg.mid:loop", "sound:Swap.mp3",
      "sound:no_such_sound.mp3",   "stop:",                  "music:GameWin_Bg.mp3",
  };
  EXPECT_EQ(seen, expected);
}
