/*
 * Gets a picture's size, or its pixels as an RGBA surface. The size query reads the PNG header,
 * then walks the JPEG markers on the same open file, and decodes the whole picture only when both
 * give nothing. Decoding goes through the SDL libraries and marks the calling thread, so that the
 * thread's clean-up does work only where a decode was tried.
 */
#include "engine/res/image_decode.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/res/media_libraries.h"

namespace engine::detail {

namespace {

thread_local bool decodedOnThisThread = false;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

uint32_t be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool pngSize(std::FILE* f, ImageSize& out) {
  // Signature (8 bytes), chunk length (4), "IHDR" (4), then width at 16 and height at 20, both
  // big-endian.
  unsigned char h[24];
  if (std::fread(h, 1, sizeof h, f) != sizeof h) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
  uint32_t w = be32(h + 16), hh = be32(h + 20);
  if (w == 0 || hh == 0 || w > 1u << 15 || hh > 1u << 15) return false;
  out = ImageSize{static_cast<int>(w), static_cast<int>(hh)};
  return true;
}

// Walks the JPEG markers up to the first start-of-frame.
bool jpegSize(std::FILE* f, ImageSize& out) {
  // The PNG test has already consumed bytes from this file.
  std::rewind(f);
  int a = std::fgetc(f), b = std::fgetc(f);
  if (a != 0xFF || b != 0xD8) return false;
  for (int guard = 0; guard < 10000; ++guard) {
    int c = std::fgetc(f);
    while (c != EOF && c != 0xFF) c = std::fgetc(f);
    while (c == 0xFF) c = std::fgetc(f);
    if (c == EOF) return false;
    int marker = c;
    // These markers stand alone: reading a length after them would take the next marker's bytes
    // for it.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
    int hi = std::fgetc(f), lo = std::fgetc(f);
    if (hi == EOF || lo == EOF) return false;
    int len = hi << 8 | lo;
    if (len < 2) return false;
    // C4, C8 and CC lie in the frame range but are not frame headers, so they are skipped by
    // length.
    bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      unsigned char s[5];
      if (std::fread(s, 1, 5, f) != 5) return false;
      // After the precision byte comes height, then width: 02 58 03 20 gives 600 high, 800 wide.
      int hgt = s[1] << 8 | s[2], wid = s[3] << 8 | s[4];
      if (wid <= 0 || hgt <= 0) return false;
      out = ImageSize{wid, hgt};
      return true;
    }
    // The length counts its own two bytes, already read: 16 leaves 14 to skip.
    if (std::fseek(f, len - 2, SEEK_CUR) != 0) return false;
  }
  return false;
}

}  // namespace

LoadResult<ImageSize> readImageSize(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) return LoadError{path, 0, "", "cannot open the picture"};
  ImageSize size;
  if (pngSize(f.get(), size)) return size;
  if (jpegSize(f.get(), size)) return size;
  f.reset();
  std::string error;
  SDL_Surface* s = decodeImage(path, error);
  if (!s) return LoadError{path, 0, "", error};
  size = ImageSize{s->w, s->h};
  freeImage(s);
  return size;
}

SDL_Surface* decodeImage(const std::string& path, std::string& error) {
  std::string why;
  const SdlLibrary* sdl = sdlLibrary(&why);
  const ImageLibrary* img = sdl ? imageLibrary(&why) : nullptr;
  if (!img) {
    error = "cannot decode the picture: " + why;
    return nullptr;
  }
  // Set before loading, as a failed load leaves error text too.
  decodedOnThisThread = true;
  SDL_Surface* raw = img->Load(path.c_str());
  if (!raw) {
    error = "cannot decode the picture: " + mediaError();
    return nullptr;
  }
  SDL_Surface* rgba = sdl->ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  sdl->FreeSurface(raw);
  if (!rgba) error = "cannot convert the picture: " + mediaError();
  return rgba;
}

void freeImage(SDL_Surface* image) {
  if (image) sdlLibrary()->FreeSurface(image);
}

void releaseDecoderThreadState() {
  if (!decodedOnThisThread) return;
  decodedOnThisThread = false;
  sdlLibrary()->TLSCleanup();
}

}  // namespace engine::detail
