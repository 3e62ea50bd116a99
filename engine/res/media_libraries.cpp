/*
 * Opens the SDL libraries with dlopen on first use and hands out tables of their functions, filled
 * by name through dlsym. Each accessor keeps its table, or the reason it failed, in a
 * function-local static, so the opening runs once even when several threads ask together, and a
 * failure is remembered rather than tried again. The handles are never closed, which keeps the
 * function pointers valid until the process ends.
 */
#include "engine/res/media_libraries.h"

#include <dlfcn.h>

namespace engine::detail {

namespace {

// The run-time names of SDL2 and its companions, the same for the whole 2.x series.
constexpr const char* kSdl = "libSDL2-2.0.so.0";
constexpr const char* kImage = "libSDL2_image-2.0.so.0";
constexpr const char* kFont = "libSDL2_ttf-2.0.so.0";
constexpr const char* kSound = "libSDL2_mixer-2.0.so.0";

template <class Library>
struct Opened {
  Library functions;
  bool ok = false;
  std::string why;  // when not ok
};

// Only the first missing name is kept in why; later ones find it already filled.
template <class Function>
bool find(void* handle, const char* soname, const char* name, Function& f, std::string& why) {
  f = reinterpret_cast<Function>(dlsym(handle, name));
  if (!f && why.empty()) why = std::string(soname) + " has no " + name;
  return f != nullptr;
}

// The pointer leads into the caller's static, so it outlives the call. On success why is left
// untouched.
template <class Library>
const Library* result(const Opened<Library>& opened, std::string* why) {
  if (opened.ok) return &opened.functions;
  if (why) *why = opened.why;
  return nullptr;
}

}  // namespace

// find stands before && so that it still runs for every name after one has failed.
#define ALLOTMENT_MEDIA_RESOLVE(prefix, name) \
  o.ok = find(handle, soname, #prefix #name, o.functions.name, o.why) && o.ok;
// Opens the library and resolves every function it is asked for.
#define ALLOTMENT_MEDIA_OPEN(Library, library_soname, FUNCTIONS)       \
  [] {                                                                 \
    Opened<Library> o;                                                 \
    const char* soname = library_soname;                               \
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);             \
    if (!handle) {                                                     \
      o.why = std::string("cannot open ") + soname + ": " + dlerror(); \
      return o;                                                        \
    }                                                                  \
    o.ok = true;                                                       \
    FUNCTIONS(ALLOTMENT_MEDIA_RESOLVE)                                 \
    return o;                                                          \
  }()

const SdlLibrary* sdlLibrary(std::string* why) {
  static const Opened<SdlLibrary> sdl = ALLOTMENT_MEDIA_OPEN(SdlLibrary, kSdl, ALLOTMENT_SDL_FUNCTIONS);
  return result(sdl, why);
}

const ImageLibrary* imageLibrary(std::string* why) {
  static const Opened<ImageLibrary> image = [] {
    Opened<ImageLibrary> o = ALLOTMENT_MEDIA_OPEN(ImageLibrary, kImage, ALLOTMENT_IMAGE_FUNCTIONS);
    // Done inside the static's initialiser, so no caller can hold the table before the decoders
    // have been started.
    if (o.ok) o.functions.Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return o;
  }();
  return result(image, why);
}

const FontLibrary* fontLibrary(std::string* why) {
  static const Opened<FontLibrary> font = ALLOTMENT_MEDIA_OPEN(FontLibrary, kFont, ALLOTMENT_FONT_FUNCTIONS);
  return result(font, why);
}

const SoundLibrary* soundLibrary(std::string* why) {
  static const Opened<SoundLibrary> sound = ALLOTMENT_MEDIA_OPEN(SoundLibrary, kSound, ALLOTMENT_SOUND_FUNCTIONS);
  return result(sound, why);
}

#undef ALLOTMENT_MEDIA_OPEN
#undef ALLOTMENT_MEDIA_RESOLVE

std::string mediaError() {
  std::string why;
  // GetError can only be called through an open SDL; otherwise the reason it did not open is the
  // error returned.
  const SdlLibrary* sdl = sdlLibrary(&why);
  return sdl ? sdl->GetError() : why;
}

}  // namespace engine::detail
