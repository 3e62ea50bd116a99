#pragma once
// Small pictures written for a test into a temporary folder.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace test_pictures {

// A w x h PNG (or JPEG by extension) filled with one colour, optionally with
// a differently coloured top-left quarter so orientation can be checked.
inline bool write(const std::filesystem::path& path, int w, int h, SDL_Color fill, const SDL_Color* topLeft = nullptr) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, fill.r, fill.g, fill.b, fill.a));
  if (topLeft) {
    SDL_Rect q{0, 0, w / 2, h / 2};
    SDL_FillRect(s, &q, SDL_MapRGBA(s->format, topLeft->r, topLeft->g, topLeft->b, topLeft->a));
  }
  std::filesystem::create_directories(path.parent_path());
  std::string p = path.string();
  bool jpeg = p.size() > 4 && p.substr(p.size() - 4) == ".jpg";
  int rc = jpeg ? IMG_SaveJPG(s, p.c_str(), 90) : IMG_SavePNG(s, p.c_str());
  SDL_FreeSurface(s);
  return rc == 0;
}

}  // namespace test_pictures
