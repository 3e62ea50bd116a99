// Takes pictures as the window's renderer would, keeping nothing: with it
// the play-screen benchmarks decode every picture and render every TrueType
// label, so each texture the window would draw is there to be counted.
#pragma once

#include "engine/core/ref.h"
#include "engine/res/label.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"

class CountingUploader : public engine::TextureUploader {
 public:
  void* createTexture(const void*, int, int, int) override { return &handles_[next_++ % kHandles]; }
  void destroyTexture(void*) override {}

 private:
  static constexpr int kHandles = 4096;
  char handles_[kHandles] = {};
  int next_ = 0;
};

// Uploads through `uploader`, each picture's load finished at the next frame, as in the window.
inline void takePictures(CountingUploader& uploader) {
  auto& cache = engine::TextureCache::instance();
  cache.setUploader(&uploader);
  cache.setCompletionsAtNextFrame(true);
}

// Every frame, picture and glyph page let go, and the uploader with them.
inline void dropPictures() {
  engine::drainPool();
  engine::SpriteFrameCache::instance().removeAll();
  auto& cache = engine::TextureCache::instance();
  cache.removeAllTextures();
  engine::Label::clearFontCaches();
  cache.setUploader(nullptr);
  cache.setCompletionsAtNextFrame(false);
}
