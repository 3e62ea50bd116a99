#pragma once
// The picture, font and sound libraries (engine internal), opened the first
// time the engine needs one instead of when the program starts. The headless
// driver measures text with the font library only on screens that show
// TrueType text, reads pictures' sizes from their headers and never opens a
// sound device, so it starts without loading the window, audio and font
// stacks (some eighty shared libraries). The window program links them all,
// so there opening one finds it already loaded.
//
//   const engine::detail::FontLibrary* ttf = engine::detail::fontLibrary();
//   if (ttf && ttf->SizeUTF8(font, "Level 3", &w, &h) == 0) ...
//
// Each function returns nullptr when its library cannot be opened or lacks
// a function the engine calls, and then sets *why. Opened once, never
// closed; safe on any thread.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <string>

namespace engine::detail {

// X(prefix, name): the function prefix##name, called through the field name.
// clang-format off
#define ALLOTMENT_SDL_FUNCTIONS(X)                                                          \
  X(SDL_, GetError) X(SDL_, InitSubSystem) X(SDL_, QuitSubSystem) X(SDL_, FreeSurface)     \
  X(SDL_, ConvertSurfaceFormat) X(SDL_, CreateRGBSurfaceWithFormat) X(SDL_, FillRect)      \
  X(SDL_, MapRGBA) X(SDL_, SetSurfaceBlendMode) X(SDL_, UpperBlit) X(SDL_, TLSCleanup)
#define ALLOTMENT_IMAGE_FUNCTIONS(X)                                                        \
  X(IMG_, Init) X(IMG_, Load)
#define ALLOTMENT_FONT_FUNCTIONS(X)                                                         \
  X(TTF_, WasInit) X(TTF_, Init) X(TTF_, OpenFont) X(TTF_, CloseFont) X(TTF_, SizeUTF8)    \
  X(TTF_, FontLineSkip) X(TTF_, RenderUTF8_Blended)
#define ALLOTMENT_SOUND_FUNCTIONS(X)                                                        \
  X(Mix_, Init) X(Mix_, Quit) X(Mix_, OpenAudio) X(Mix_, CloseAudio)                       \
  X(Mix_, AllocateChannels) X(Mix_, LoadMUS) X(Mix_, FreeMusic) X(Mix_, LoadWAV)           \
  X(Mix_, FreeChunk) X(Mix_, PlayMusic) X(Mix_, HaltMusic) X(Mix_, PauseMusic)             \
  X(Mix_, ResumeMusic) X(Mix_, VolumeMusic) X(Mix_, PlayChannel) X(Mix_, HaltChannel)      \
  X(Mix_, Pause) X(Mix_, Resume) X(Mix_, Volume) X(Mix_, SetPanning)
// clang-format on

#define ALLOTMENT_MEDIA_FIELD(prefix, name) decltype(&::prefix##name) name = nullptr;
struct SdlLibrary {
  ALLOTMENT_SDL_FUNCTIONS(ALLOTMENT_MEDIA_FIELD)
};
struct ImageLibrary {
  ALLOTMENT_IMAGE_FUNCTIONS(ALLOTMENT_MEDIA_FIELD)
};
struct FontLibrary {
  ALLOTMENT_FONT_FUNCTIONS(ALLOTMENT_MEDIA_FIELD)
};
struct SoundLibrary {
  ALLOTMENT_SOUND_FUNCTIONS(ALLOTMENT_MEDIA_FIELD)
};
#undef ALLOTMENT_MEDIA_FIELD

const SdlLibrary* sdlLibrary(std::string* why = nullptr);
// Also starts the PNG and JPEG decoders, once, before any thread decodes.
const ImageLibrary* imageLibrary(std::string* why = nullptr);
const FontLibrary* fontLibrary(std::string* why = nullptr);
const SoundLibrary* soundLibrary(std::string* why = nullptr);

// The media libraries' last error on this thread (SDL_GetError()).
std::string mediaError();

}  // namespace engine::detail
