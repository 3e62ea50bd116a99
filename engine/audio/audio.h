#pragma once
// The audio service: background music (one track, looping) and sound effects,
// on SDL2_mixer (mp3, ogg, wav and MIDI), opened with the device.
//
//   auto& audio = engine::Audio::instance();
//   audio.openDevice();                    // the window program; tests and the
//                                          // simulator never open one
//   audio.preloadMusic("Game_bg.mp3");
//   audio.playMusic("Game_bg.mp3");        // loops
//   audio.playEffect("Swap.mp3");
//
// Without an open device every call is still recorded: the observer sees each
// one with the file name exactly as the game passed it, which is how the
// headless driver writes its "sound" and "music" trace events. A machine with
// no audio device is not an error: openDevice() logs once and the game stays
// silent. A file that is missing or cannot be decoded is logged once and
// skipped. Main thread only.
#include <functional>
#include <map>
#include <string>

namespace engine {

struct AudioEvent {
  enum class Kind {
    PreloadMusic,  // preloadMusic(file)
    Music,         // playMusic(file, loop)
    StopMusic,     // stopMusic(); file is empty
    PreloadSound,  // preloadEffect(file)
    Sound,         // playEffect(file)
  };
  Kind kind;
  std::string file;
  bool loop = false;  // Music only
};

const char* audioEventName(AudioEvent::Kind kind);  // "music", "sound", "stop", ...

class Audio {
 public:
  using Observer = std::function<void(const AudioEvent&)>;
  static Audio& instance();

  // Opens the sound device. False (logged once) when there is none; the
  // service then stays silent and keeps recording.
  bool openDevice();
  void closeDevice();
  bool hasDevice() const { return deviceOpen_; }

  void setObserver(Observer observer) { observer_ = std::move(observer); }

  void preloadMusic(const std::string& file);
  // Stops the current music and starts file from its beginning.
  void playMusic(const std::string& file, bool loop = true);
  void stopMusic();
  // The music the game last started and has not stopped ("" when none).
  const std::string& currentMusic() const { return currentMusic_; }

  void preloadEffect(const std::string& file);
  // Plays once at the given gain (0..1); pitch and pan are accepted for the
  // game's calls, and pan is applied.
  void playEffect(const std::string& file, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
  void stopAllEffects();

  // Going to the background pauses everything; the foreground resumes it.
  void pauseAll();
  void resumeAll();

  void setMusicVolume(float volume);    // 0..1
  void setEffectsVolume(float volume);  // 0..1

  ~Audio();

 private:
  Audio() = default;
  void notify(AudioEvent::Kind kind, const std::string& file, bool loop = false);
  void* music(const std::string& file);  // Mix_Music*, cached
  void* chunk(const std::string& file);  // Mix_Chunk*, cached

  bool deviceOpen_ = false;
  bool deviceTried_ = false;
  Observer observer_;
  std::string currentMusic_;
  std::map<std::string, void*> musics_;
  std::map<std::string, void*> chunks_;
  float effectsVolume_ = 1.0f;
};

}  // namespace engine
