// Every picture of the content tree decodes with the picture library the
// window uses, and every sound and piece of music with the audio library
// (on its silent driver), so a file that exists but is broken is caught.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

namespace {

const std::string kRoot = ALLOTMENT_BINARY_DIR "/content";

// Files below dir whose names end in one of the suffixes, as paths from dir.
void collect(const std::string& dir, const std::string& rel, const std::vector<std::string>& suffixes,
             std::vector<std::string>& out) {
  DIR* d = opendir((dir + "/" + rel).c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string path = rel.empty() ? name : rel + "/" + name;
    if (e->d_type == DT_DIR) {
      collect(dir, path, suffixes, out);
      continue;
    }
    for (const auto& s : suffixes)
      if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) out.push_back(path);
  }
  closedir(d);
}

TEST(ContentDecodes, EveryPicture) {
  std::vector<std::string> files;
  collect(kRoot, "", {".png", ".jpg"}, files);
  ASSERT_GT(files.size(), 300u);
  std::string broken;
  for (const auto& f : files) {
    SDL_Surface* s = IMG_Load((kRoot + "/" + f).c_str());
    if (!s || s->w < 1 || s->h < 1) broken += " " + f;
    if (s) SDL_FreeSurface(s);
  }
  EXPECT_EQ(broken, "");
}

TEST(ContentDecodes, EverySoundAndTheMusic) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  std::vector<std::string> files;
  collect(kRoot, "", {".mp3", ".mid"}, files);
  ASSERT_GT(files.size(), 40u);
  std::string broken;
  for (const auto& f : files) {
    Mix_Music* m = Mix_LoadMUS((kRoot + "/" + f).c_str());
    if (!m)
      broken += " " + f + " (" + Mix_GetError() + ")";
    else
      Mix_FreeMusic(m);
  }
  EXPECT_EQ(broken, "");
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
