#pragma once
// Reading pictures from disk (engine internal). Safe on any thread: used by
// the loader thread. Never include from game code (it names SDL types).
#include <string>

#include "engine/res/load_result.h"

struct SDL_Surface;

namespace engine::detail {

struct ImageSize {
  int width = 0;
  int height = 0;
};

// The size from the file's header (PNG, JPEG) without decoding; other
// formats are decoded to learn it. Errors name the file.
LoadResult<ImageSize> readImageSize(const std::string& path);

// The picture as 32-bit RGBA (byte order R, G, B, A in memory); nullptr and
// error set when it cannot be read. The caller frees it with freeImage. The
// picture libraries are opened on the first call (media_libraries.h).
SDL_Surface* decodeImage(const std::string& path, std::string& error);
void freeImage(SDL_Surface* image);

// Frees what the decoders keep for this thread (their error texts), if it
// decoded anything: for a thread that lives until the program ends.
void releaseDecoderThreadState();

}  // namespace engine::detail
