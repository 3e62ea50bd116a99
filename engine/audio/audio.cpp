/*
 * Plays music and sound effects through the sound library once the device is open, and otherwise
 * stays silent. Play, preload and stop-music requests first reach the observer, so a listener
 * hears of them even with no device. Files are then loaded on first use into two caches keyed by
 * the requested name, which hold the library's objects until closeDevice() frees them. The cache
 * loaders use the library without checking for it, so callers must test deviceOpen_ first.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/res/file_utils.h"
#include "engine/res/media_libraries.h"
#include "engine/res/res_log.h"

namespace engine {

namespace {

// Only called once the device is open, which needs the sound library.
const detail::SoundLibrary& mixer() { return *detail::soundLibrary(); }

}  // namespace

const char* audioEventName(AudioEvent::Kind kind) {
  switch (kind) {
    case AudioEvent::Kind::PreloadMusic: return "preload_music";
    case AudioEvent::Kind::Music: return "music";
    case AudioEvent::Kind::StopMusic: return "stop";
    case AudioEvent::Kind::PreloadSound: return "preload_sound";
    case AudioEvent::Kind::Sound: return "sound";
  }
  return "?";
}

// Built on first use and destroyed at program exit, when the destructor closes a device still
// open.
Audio& Audio::instance() {
  static Audio audio;
  return audio;
}

Audio::~Audio() { closeDevice(); }

// After a failed attempt, further calls return false at once until closeDevice() clears
// deviceTried_. Each failure undoes what had been started before it, so a false return leaves no
// audio subsystem held.
bool Audio::openDevice() {
  if (deviceOpen_) return true;
  if (deviceTried_) return false;
  deviceTried_ = true;
  std::string why;
  const detail::SdlLibrary* sdl = detail::sdlLibrary(&why);
  const detail::SoundLibrary* mix = sdl ? detail::soundLibrary(&why) : nullptr;
  if (!mix) {
    resLogOnce("audio:device", "audio: no sound library (" + why + "); playing silently");
    return false;
  }
  if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
    resLogOnce("audio:device", "audio: no sound device (" + detail::mediaError() + "); playing silently");
    return false;
  }
  mix->Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_MID);
  if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    resLogOnce("audio:device", "audio: cannot open the sound device (" + detail::mediaError() + "); playing silently");
    mix->Quit();
    sdl->QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mix->AllocateChannels(16);
  deviceOpen_ = true;
  return true;
}

void Audio::closeDevice() {
  deviceTried_ = false;  // a later openDevice() tries again
  if (!deviceOpen_) return;
  // Playback stops before anything is freed, so no channel still reads a chunk being released; the
  // caches are emptied while the mixer is still open.
  mixer().HaltMusic();
  mixer().HaltChannel(-1);
  for (auto& [name, m] : musics_)
    if (m) mixer().FreeMusic(static_cast<Mix_Music*>(m));
  for (auto& [name, c] : chunks_)
    if (c) mixer().FreeChunk(static_cast<Mix_Chunk*>(c));
  musics_.clear();
  chunks_.clear();
  mixer().CloseAudio();
  mixer().Quit();
  detail::sdlLibrary()->QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen_ = false;
}

void Audio::notify(AudioEvent::Kind kind, const std::string& file, bool loop) {
  if (observer_) observer_(AudioEvent{kind, file, loop});
}

// May return null, also from the cache: a null entry marks a file that was missing or could not be
// decoded.
void* Audio::music(const std::string& file) {
  auto it = musics_.find(file);
  if (it != musics_.end()) return it->second;
  std::string path = FileUtils::instance().fullPathFor(file);
  Mix_Music* m = nullptr;
  if (path.empty())
    resLogOnce("audio:" + file, "audio: music \"" + file + "\" not found");
  else if (!(m = mixer().LoadMUS(path.c_str())))
    resLogOnce("audio:" + file, "audio: cannot decode music " + path + ": " + detail::mediaError());
  musics_[file] = m;  // a failure is remembered too: logged once, tried once
  return m;
}

void* Audio::chunk(const std::string& file) {
  auto it = chunks_.find(file);
  if (it != chunks_.end()) return it->second;
  std::string path = FileUtils::instance().fullPathFor(file);
  Mix_Chunk* c = nullptr;
  if (path.empty())
    resLogOnce("audio:" + file, "audio: sound \"" + file + "\" not found");
  else if (!(c = mixer().LoadWAV(path.c_str())))
    resLogOnce("audio:" + file, "audio: cannot decode sound " + path + ": " + detail::mediaError());
  chunks_[file] = c;
  return c;
}

void Audio::preloadMusic(const std::string& file) {
  notify(AudioEvent::Kind::PreloadMusic, file);
  if (deviceOpen_) music(file);
}

void Audio::playMusic(const std::string& file, bool loop) {
  notify(AudioEvent::Kind::Music, file, loop);
  currentMusic_ = file;
  if (!deviceOpen_) return;
  // Halting comes before the load, so a file that fails leaves silence, not the previous track.
  mixer().HaltMusic();
  // PlayMusic counts plays, so 1 means once and -1 means endlessly; PlayChannel below counts extra
  // repeats, so its 0 means once.
  if (auto* m = static_cast<Mix_Music*>(music(file))) mixer().PlayMusic(m, loop ? -1 : 1);
}

void Audio::stopMusic() {
  notify(AudioEvent::Kind::StopMusic, "");
  currentMusic_.clear();
  if (deviceOpen_) mixer().HaltMusic();
}

void Audio::preloadEffect(const std::string& file) {
  notify(AudioEvent::Kind::PreloadSound, file);
  if (deviceOpen_) chunk(file);
}

void Audio::playEffect(const std::string& file, float /*pitch*/, float pan, float gain) {
  notify(AudioEvent::Kind::Sound, file);
  if (!deviceOpen_) return;
  auto* c = static_cast<Mix_Chunk*>(chunk(file));
  if (!c) return;
  int channel = mixer().PlayChannel(-1, c, 0);
  if (channel < 0) return;  // every channel busy: this one is dropped
  float g = std::clamp(gain * effectsVolume_, 0.0f, 1.0f);
  // A channel keeps its volume for the next sound on it, so it is set on every play. Gain 0.5 with
  // effects volume 0.5 gives 0.25, or 32 of 128.
  mixer().Volume(channel, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
  float p = std::clamp(pan, -1.0f, 1.0f);
  // Panning only lowers the far side: pan 0 gives 255 and 255, pan 0.5 gives left 128 and right
  // 255, pan -1 gives left 255 and right 0.
  auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
  auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
  mixer().SetPanning(channel, left, right);
}

void Audio::stopAllEffects() {
  if (deviceOpen_) mixer().HaltChannel(-1);
}

void Audio::pauseAll() {
  if (!deviceOpen_) return;
  mixer().PauseMusic();
  mixer().Pause(-1);
}

void Audio::resumeAll() {
  if (!deviceOpen_) return;
  mixer().ResumeMusic();
  mixer().Resume(-1);
}

void Audio::setMusicVolume(float volume) {
  if (deviceOpen_) mixer().VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

// Stored even with no device open, and read when a sound starts, so sounds already playing keep
// their level.
void Audio::setEffectsVolume(float volume) { effectsVolume_ = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace engine
