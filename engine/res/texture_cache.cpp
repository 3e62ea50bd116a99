/*
 * Loads pictures into shared textures, either at once or through a loader thread, and keeps them
 * by resolved path. A background request is a Job: the loader fills in its pixels or size, then a
 * task posted to the Director runs finishJob on the main thread, which uploads, caches and logs.
 * The loader never touches the texture maps or pending_, so these have no lock. mutex_ guards the
 * two job queues and the stop flag, and each job's own mutex guards its finished flag.
 */
#include "engine/res/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/core/director.h"
#include "engine/res/file_utils.h"
#include "engine/res/image_decode.h"
#include "engine/res/media_libraries.h"
#include "engine/res/res_log.h"
#include "engine/res/sprite_frame_cache.h"

namespace engine {

namespace {

// Decoding on four threads took the loading screen's 31 loads from about
// 300 to 250 ms, but pictures drawn through the window then sometimes came
// out as the placeholder under a heavily loaded machine; until that is
// understood the loader decodes on one thread.
constexpr unsigned kLoaderThreads = 1;

// A file loaded again after its removal gets a new id, so the id tells the two textures apart.
std::uint32_t nextTextureId() {
  static std::atomic<std::uint32_t> next{0x100000};
  return next++;
}

}  // namespace

// One load request, shared by the queues, the loader and the posted task, whichever lets go last.
// The main thread may read what the loader wrote only after it has seen finished under m.
struct TextureCache::Job {
  std::string file;  // as the game named it
  std::string path;  // resolved, "" when not found
  bool sizeOnly = true;
  bool atNextFrame = true;
  Completion done;
  std::shared_ptr<Texture> ready;  // already loaded at request time

  // Filled by the loader thread.
  std::mutex m;
  std::condition_variable cv;
  bool finished = false;
  // Owned by the job until finishJob has uploaded and freed it.
  SDL_Surface* surface = nullptr;
  detail::ImageSize size;
  std::string error;
};

TextureCache& TextureCache::instance() {
  static TextureCache cache;
  return cache;
}

// Only the lifetime of the token matters, not the number in it.
TextureCache::TextureCache() : uploaderToken_(std::make_shared<int>(0)) {}

TextureCache::~TextureCache() {
  {
    // Setting the flag under the lock keeps a loader from missing it between testing its condition
    // and going to sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& loader : loaders_)
    if (loader.joinable()) loader.join();
  for (auto& job : queue_) detail::freeImage(job->surface);
}

void TextureCache::setUploader(TextureUploader* uploader) {
  if (uploader == uploader_) return;
  // The maps are emptied while the old token is still alive, so textures held by nobody else give
  // their handles back to the old uploader. Replacing the token first would leave those handles
  // undestroyed.
  textures_.clear();
  placeholders_.clear();
  picturesChanged();
  uploader_ = uploader;
  uploaderToken_ = std::make_shared<int>(0);  // textures of the old uploader keep their handles alone
}

std::shared_ptr<Texture> TextureCache::makeTexture(const std::string& name, int width, int height, void* handle) {
  std::weak_ptr<int> token = uploaderToken_;
  TextureUploader* up = uploader_;
  auto* t = new Texture();
  t->name = name;
  t->width = width;
  t->height = height;
  t->handle = handle;
  t->id = nextTextureId();
  // The deleter captures the token and the uploader, not the cache, so a texture may outlive the
  // cache; its handle is then left alone because the token has expired.
  return std::shared_ptr<Texture>(t, [token, up](Texture* tex) {
    if (tex->handle && up && !token.expired()) up->destroyTexture(tex->handle);
    delete tex;
  });
}

// The text is tried as a key first, which finds addPixels entries, and then as a file name.
// Nothing is loaded or logged.
std::shared_ptr<Texture> TextureCache::getTextureForKey(const std::string& file) const {
  auto it = textures_.find(file);
  if (it != textures_.end()) return it->second;
  std::string path = FileUtils::instance().fullPathFor(file);
  if (path.empty()) return nullptr;
  it = textures_.find(path);
  return it == textures_.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& file) {
  std::uint64_t generation = FileUtils::instance().generation();
  // With other content roots or search paths the same name may lead to another file, so all
  // remembered names are dropped.
  if (generation != loadedNamesGeneration_) {
    loadedNames_.clear();
    loadedNamesGeneration_ = generation;
  }
  auto known = loadedNames_.find(file);
  if (known != loadedNames_.end()) {
    auto it = textures_.find(known->second);
    if (it != textures_.end()) return it->second;
    loadedNames_.erase(known);  // removed from the cache since: load it again
  }
  std::string path = FileUtils::instance().fullPathFor(file);
  if (path.empty()) {
    // finishJob logs under the same key, so a file missing in both kinds of load is reported once.
    resLogOnce("picture:" + file, "picture \"" + file + "\" not found");
    return nullptr;
  }
  auto it = textures_.find(path);
  if (it != textures_.end()) {
    loadedNames_[file] = path;
    return it->second;
  }
  // A job on the stack lets the immediate load share finishJob with the background one; no other
  // thread sees it, so it needs no locking.
  Job job;
  job.file = file;
  job.path = path;
  job.sizeOnly = isHeadless();
  if (job.sizeOnly) {
    auto size = detail::readImageSize(path);
    if (size)
      job.size = size.value();
    else
      job.error = size.error().message;
  } else {
    job.surface = detail::decodeImage(path, job.error);
  }
  std::shared_ptr<Texture> tex = finishJob(job);
  // Only successes are remembered: a file that failed is tried again at the next call.
  if (tex && textures_.count(path)) loadedNames_[file] = path;
  return tex;
}

// Main thread: turns a finished job into a cached texture (or a logged failure).
std::shared_ptr<Texture> TextureCache::finishJob(Job& job) {
  // The job holds its own reference, so removing the picture from the cache after the request does
  // no harm.
  if (job.ready) return job.ready;
  if (job.path.empty()) {
    resLogOnce("picture:" + job.file, "picture \"" + job.file + "\" not found");
    return nullptr;
  }
  auto it = textures_.find(job.path);
  if (it != textures_.end()) {  // loaded meanwhile by another request
    detail::freeImage(job.surface);
    job.surface = nullptr;
    return it->second;
  }
  std::shared_ptr<Texture> tex;
  if (job.sizeOnly) {
    if (job.size.width > 0) tex = makeTexture(job.file, job.size.width, job.size.height, nullptr);
  } else if (job.surface) {
    // The surface is freed right after this call, so an uploader must not keep the pixel pointer.
    void* handle =
        uploader_ ? uploader_->createTexture(job.surface->pixels, job.surface->w, job.surface->h, job.surface->pitch)
                  : nullptr;
    // A null handle is a failure only while there is an uploader; if it was taken away after the
    // request, the texture keeps just its size.
    if (handle || !uploader_)
      tex = makeTexture(job.file, job.surface->w, job.surface->h, handle);
    else
      job.error = "the window cannot take the picture: " + detail::mediaError();
    detail::freeImage(job.surface);
    job.surface = nullptr;
  }
  if (!tex) {
    resLogOnce("picture:" + job.file, "picture " + job.path + ": " + job.error);
    return nullptr;
  }
  textures_[job.path] = tex;
  picturesChanged();
  return tex;
}

void TextureCache::startLoader() {
  if (!loaders_.empty()) return;
  const unsigned cores = std::thread::hardware_concurrency();
  // The lower bound matters because hardware_concurrency may return 0. With an upper bound of 4,
  // two cores would give two threads.
  const unsigned count = std::clamp(cores, 1u, kLoaderThreads);
  for (unsigned i = 0; i < count; ++i) loaders_.emplace_back([this] { loaderLoop(); });
}

// Stops at the first job not yet decoded. If A, B and C are requested and B is ready first,
// nothing is posted; once A is ready, A and B go out together and C waits.
void TextureCache::postFinishedInOrder() {
  auto decoded = [](Job& job) {
    std::lock_guard<std::mutex> lock(job.m);
    return job.finished;
  };
  while (!posting_.empty() && decoded(*posting_.front())) {
    std::shared_ptr<Job> job = posting_.front();
    posting_.pop_front();
    Director::getInstance()->postToMainThread([this, job] {
      auto tex = finishJob(*job);
      // Lowered before the callback, so a callback that asks pendingLoads() does not count its own
      // load.
      --pending_;
      if (job->done) job->done(tex);
    });
  }
}

void TextureCache::loaderLoop() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      // Stopping comes before work: jobs still queued are abandoned.
      if (stop_) return;
      job = queue_.front();
      queue_.pop_front();
    }
    // A job already loaded or without a path skips the decoding but must still be marked finished,
    // or the main thread would wait for it forever and later completions would be held up.
    if (!job->ready && !job->path.empty()) {
      if (job->sizeOnly) {
        auto size = detail::readImageSize(job->path);
        if (size)
          job->size = size.value();
        else
          job->error = size.error().message;
      } else {
        job->surface = detail::decodeImage(job->path, job->error);
      }
    }
    // The decoders leave their error texts in this thread's storage: free it
    // now, as the thread lives until the program ends.
    detail::releaseDecoderThreadState();
    {
      std::lock_guard<std::mutex> lock(job->m);
      job->finished = true;
    }
    job->cv.notify_all();
    // With a window a completion is posted once its picture and every one
    // requested before it are decoded, so they still arrive in request order.
    if (!job->atNextFrame) {
      // job->m has been released by now. postFinishedInOrder takes a job's mutex while holding
      // mutex_, so holding them here in the opposite order could deadlock.
      std::lock_guard<std::mutex> lock(mutex_);
      postFinishedInOrder();
    }
  }
}

void TextureCache::addImageAsync(const std::string& file, Completion done) {
  auto job = std::make_shared<Job>();
  job->file = file;
  job->path = FileUtils::instance().fullPathFor(file);
  job->sizeOnly = isHeadless();
  job->atNextFrame = completionsAtNextFrame();
  job->done = std::move(done);
  if (!job->path.empty()) {
    auto it = textures_.find(job->path);
    if (it != textures_.end()) job->ready = it->second;
  }
  ++pending_;
  if (job->atNextFrame) {
    // Complete at the next frame, whatever the loader's speed.
    Director::getInstance()->postToMainThread([this, job] {
      {
        // This blocks the main thread until the loader is done; the condition also covers a job
        // finished before the wait began.
        std::unique_lock<std::mutex> lock(job->m);
        job->cv.wait(lock, [&] { return job->finished; });
      }
      auto tex = finishJob(*job);
      --pending_;
      if (job->done) job->done(tex);
    });
  }
  {
    // Both queues are filled under one lock, so they hold the jobs in the same order.
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(job);
    if (!job->atNextFrame) posting_.push_back(job);
  }
  startLoader();
  wake_.notify_one();
}

// An entry already under this key is replaced, while holders of the old texture keep it.
std::shared_ptr<Texture> TextureCache::addPixels(const std::string& key, const void* rgba, int width, int height,
                                                 int pitch) {
  void* handle = uploader_ && rgba ? uploader_->createTexture(rgba, width, height, pitch) : nullptr;
  auto tex = makeTexture(key, width, height, handle);
  textures_[key] = tex;
  picturesChanged();
  return tex;
}

std::shared_ptr<Texture> TextureCache::createFromPixels(const std::string& name, const void* rgba, int width,
                                                        int height, int pitch) {
  void* handle = uploader_ && rgba ? uploader_->createTexture(rgba, width, height, pitch) : nullptr;
  return makeTexture(name, width, height, handle);
}

// Kept apart from textures_, so placeholders are not counted by textureCount and survive
// removeAllTextures.
std::shared_ptr<Texture> TextureCache::placeholder(const std::string& file) {
  auto it = placeholders_.find(file);
  if (it != placeholders_.end()) return it->second;
  constexpr int kSize = 64, kCell = 8;
  std::vector<std::uint8_t> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Pixel (9, 3) lies in cell (1, 0), an odd sum, and is black; (9, 10) lies in cell (1, 1)
      // and is magenta.
      bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
      std::uint8_t* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  void* handle = uploader_ ? uploader_->createTexture(px.data(), kSize, kSize, kSize * 4) : nullptr;
  auto tex = makeTexture("missing:" + file, kSize, kSize, handle);
  placeholders_[file] = tex;
  picturesChanged();
  return tex;
}

// Only the cache's reference goes; sprites holding the texture keep it. A name left in
// loadedNames_ is dropped by addImage when it finds no texture behind it.
void TextureCache::removeTextureForKey(const std::string& file) {
  picturesChanged();
  if (textures_.erase(file)) return;
  std::string path = FileUtils::instance().fullPathFor(file);
  if (!path.empty()) textures_.erase(path);
}

void TextureCache::removeAllTextures() {
  textures_.clear();
  picturesChanged();
}

void TextureCache::installResolvers() {
  setTextureResolver([](const std::string& file) -> std::shared_ptr<Texture> {
    auto& cache = TextureCache::instance();
    // The file is tried afresh each time, so a picture that turns up later replaces the
    // placeholder for new requests.
    if (auto tex = cache.addImage(file)) return tex;
    return cache.placeholder(file);
  });
  setSpriteFrameResolver([](const std::string& name) -> std::optional<SpriteFrame> {
    return SpriteFrameCache::instance().getSpriteFrameByName(name);
  });
}

}  // namespace engine
