#pragma once
// Pictures by file name, loaded once and shared.
//
//   auto& cache = engine::TextureCache::instance();
//   std::shared_ptr<engine::Texture> t = cache.addImage("home.jpg");   // now
//   cache.addImageAsync("imgs/map_1.png", [](std::shared_ptr<engine::Texture> t) {
//     // on the main thread, at the Director's posted-task point of a frame
//   });
//
// Asynchronous loads are decoded on loader threads (kLoaderThreads in the
// source; one today). Their completions run on the main thread in the order
// the loads were requested, whichever decode finished first, a failed load
// included (it completes with nullptr; the failure is logged once per file).
// A request for a picture already loaded still waits its turn behind the
// requests before it.
//
// Headless (no uploader set): no pixels are kept; a texture carries its
// size only, read from the file's header. Completions then arrive at the
// first frame after the request, always: the loader thread does the reading,
// the main thread waits for it at that frame, so a script's trace does not
// depend on the machine's speed. With a window, completions arrive at the
// first frame after decoding has finished.
//
// Pictures are found through FileUtils; the cache key is the resolved path,
// so "imgs/map_1.png" and "map_1.png" found at the same file share one
// texture. Sprite::create("file.png") goes through this cache (installed by
// installResolvers()); a file that is not there gives a visible placeholder
// (a magenta and black checkerboard, 64 x 64) and one log line.
// Main thread only, apart from what the loader thread does inside.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/texture.h"

namespace engine {

// What the window backend gives the cache: textures from RGBA pixels.
class TextureUploader {
 public:
  virtual ~TextureUploader() = default;
  // pixels: rows of 4-byte R, G, B, A; returns the backend object or nullptr.
  virtual void* createTexture(const void* pixels, int width, int height, int pitch) = 0;
  virtual void destroyTexture(void* handle) = 0;
};

class TextureCache {
 public:
  using Completion = std::function<void(std::shared_ptr<Texture>)>;

  static TextureCache& instance();

  // Set by the window backend before anything is loaded; nullptr: headless.
  // Changing it empties the cache.
  void setUploader(TextureUploader* uploader);
  TextureUploader* uploader() const { return uploader_; }
  bool isHeadless() const { return uploader_ == nullptr; }
  // Completions at the first frame after each request, the main thread
  // waiting for the loader there if need be. On by default headless; the
  // window program turns it on for screenshots of a given moment.
  void setCompletionsAtNextFrame(bool on) { atNextFrame_ = on; }
  bool completionsAtNextFrame() const { return atNextFrame_ || isHeadless(); }

  // Loads now; nullptr when the file is missing or cannot be decoded.
  std::shared_ptr<Texture> addImage(const std::string& file);
  void addImageAsync(const std::string& file, Completion done);
  // Loaded already? nullptr when not.
  std::shared_ptr<Texture> getTextureForKey(const std::string& file) const;
  // A texture from pixels the engine made (text, placeholders), cached under
  // key; with no uploader only its size is kept.
  std::shared_ptr<Texture> addPixels(const std::string& key, const void* rgba, int width, int height, int pitch);
  // The same, not cached: the caller owns the only reference (label text).
  std::shared_ptr<Texture> createFromPixels(const std::string& name, const void* rgba, int width, int height,
                                            int pitch);
  // The checkerboard for a file that could not be loaded.
  std::shared_ptr<Texture> placeholder(const std::string& file);

  void removeTextureForKey(const std::string& file);
  void removeAllTextures();
  size_t textureCount() const { return textures_.size(); }
  // Requests whose completion has not run yet.
  size_t pendingLoads() const { return pending_; }

  // Sprite::create(file) and frame look-ups through this cache and the
  // sprite-frame cache.
  static void installResolvers();

  ~TextureCache();

 private:
  struct Job;
  TextureCache();
  std::shared_ptr<Texture> makeTexture(const std::string& name, int width, int height, void* handle);
  std::shared_ptr<Texture> finishJob(Job& job);
  void loaderLoop();
  void startLoader();
  // With a window: posts the completions of the finished jobs at the head
  // of the request order. Under mutex_.
  void postFinishedInOrder();

  TextureUploader* uploader_ = nullptr;
  std::shared_ptr<int> uploaderToken_;  // textures check it before destroying their handle
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;  // by resolved path or key
  std::unordered_map<std::string, std::shared_ptr<Texture>> placeholders_;
  // Names addImage resolved to a loaded picture, so that asking again for a
  // loaded picture costs no look-up on disk; kept while the content roots
  // and search paths stay as they were (FileUtils::generation()).
  std::unordered_map<std::string, std::string> loadedNames_;
  std::uint64_t loadedNamesGeneration_ = 0;
  size_t pending_ = 0;
  bool atNextFrame_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queue_;
  // Jobs whose completion is posted when decoded, in request order.
  std::deque<std::shared_ptr<Job>> posting_;
  bool stop_ = false;
  std::vector<std::thread> loaders_;
};

}  // namespace engine
