// Pictures: sizes without a window, synchronous loads, and asynchronous
// loads completing on the main thread in request order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"
#include "engine/res/file_utils.h"
#include "engine/res/image_decode.h"
#include "engine/res/texture_cache.h"
#include "test_pictures.h"

namespace fs = std::filesystem;
using engine::Director;
using engine::Texture;
using engine::TextureCache;

namespace {

// Counts what the window backend would be asked for; handles are fake.
class FakeUploader : public engine::TextureUploader {
 public:
  // The handle is the running count turned into a pointer: the first texture gets 1, the next 2,
  // so handles are non-null and distinct but must not be dereferenced.
  void* createTexture(const void*, int w, int h, int) override {
    ++created;
    // Packs both sides into one number, so 30 x 20 becomes 300020. This stays unambiguous while
    // the height is below 10000.
    sizes.push_back(w * 10000 + h);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(created));
  }
  void destroyTexture(void*) override { ++destroyed; }
  int created = 0, destroyed = 0;
  std::vector<int> sizes;
};

// Builds a small picture tree for each test and points the engine's shared objects at it.
// FileUtils, TextureCache, Director and the log outlive a test, so TearDown has to undo what SetUp
// or the body changed in them.
class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("allotment-pics-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(dir_);
    ASSERT_TRUE(test_pictures::write(dir_ / "imgs/a.png", 30, 20, {255, 0, 0, 255}));
    ASSERT_TRUE(test_pictures::write(dir_ / "imgs/b.png", 7, 9, {0, 255, 0, 255}));
    ASSERT_TRUE(test_pictures::write(dir_ / "home.jpg", 40, 24, {0, 0, 255, 255}));
    // A large picture first makes the loader slow on the first request.
    ASSERT_TRUE(test_pictures::write(dir_ / "imgs/big.png", 1500, 1500, {9, 9, 9, 255}));
    engine::FileUtils::instance().setContentRoots({dir_.string()});
    // With this search path "a.png" resolves to imgs/a.png, while home.jpg is found in the root
    // itself.
    engine::FileUtils::instance().setSearchPaths({"imgs"});
    Director::getInstance()->reset();
    engine::log::setSilenced(true);
  }
  void TearDown() override {
    // The window test's uploader is a local of the test body and is gone by now, so the cache must
    // forget it before its textures are removed.
    TextureCache::instance().setUploader(nullptr);
    TextureCache::instance().removeAllTextures();
    engine::FileUtils::instance().reset();
    Director::getInstance()->reset();
    engine::log::setSilenced(false);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

}  // namespace

TEST_F(Pictures, HeaderSizesWithoutDecoding) {
  struct {
    const char* file;
    int w, h;
  } cases[] = {{"imgs/a.png", 30, 20}, {"imgs/b.png", 7, 9}, {"home.jpg", 40, 24}};
  for (const auto& c : cases) {
    auto size = engine::detail::readImageSize((dir_ / c.file).string());
    ASSERT_TRUE(size.ok()) << c.file << ": " << size.error().text();
    EXPECT_EQ(size.value().width, c.w) << c.file;
    EXPECT_EQ(size.value().height, c.h) << c.file;
  }
  // The extension promises a PNG but the bytes are text; the reader must give an error and no
  // size.
  std::ofstream(dir_ / "broken.png") << "not a picture";
  EXPECT_FALSE(engine::detail::readImageSize((dir_ / "broken.png").string()).ok());
}

TEST_F(Pictures, SynchronousLoadsAreSharedByResolvedFile) {
  auto& cache = TextureCache::instance();
  auto a = cache.addImage("a.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width, 30);
  EXPECT_EQ(a->height, 20);
  EXPECT_EQ(a->handle, nullptr);  // headless: size only
  // The two names differ but lead to one file, through the search path and from the root. Getting
  // the same pointer back shows that the resolved file is the key, not the name asked for.
  EXPECT_EQ(cache.addImage("imgs/a.png"), a);
  EXPECT_EQ(cache.getTextureForKey("a.png"), a);
  EXPECT_EQ(cache.addImage("nothing.png"), nullptr);
}

TEST_F(Pictures, MissingPictureGivesAVisiblePlaceholderAndOneLogLine) {
  // Sprites reach the cache by file name through these resolvers, so they are installed before the
  // first create.
  TextureCache::installResolvers();
  // The log is silenced in SetUp, yet messages are still counted. Comparing with a count taken
  // beforehand keeps warnings from earlier tests out of the result.
  int before = engine::log::messageCount(engine::log::Level::Warn);
  auto* s1 = engine::Sprite::create("gone.png");
  auto* s2 = engine::Sprite::create("gone.png");
  EXPECT_EQ(engine::log::messageCount(engine::log::Level::Warn), before + 1);
  ASSERT_NE(s1->getTexture(), nullptr);
  EXPECT_EQ(s1->getTexture()->name, "missing:gone.png");
  // The placeholder is shared by name, which goes with the single warning for two sprites.
  EXPECT_EQ(s1->getTexture(), s2->getTexture());
  EXPECT_EQ(s1->getContentSize().width, 64);
  auto* real = engine::Sprite::create("b.png");
  EXPECT_EQ(real->getContentSize().width, 7);
  // Done in the body, and so before TearDown empties the cache and resets the director.
  engine::drainPool();
}

TEST_F(Pictures, HeadlessAsyncCompletesAtTheNextFrameInRequestOrder) {
  auto& cache = TextureCache::instance();
  auto early = cache.addImage("b.png");  // loaded before: still waits its turn
  std::vector<std::string> order;
  std::vector<std::shared_ptr<Texture>> got;
  // A slow file, a missing one, one already cached and a repeat are mixed so that a shortcut for
  // any of them would show up as a changed order.
  for (const char* f : {"big.png", "missing.png", "b.png", "a.png", "home.jpg", "a.png"}) {
    // f changes with each pass and is captured by value; the vectors are captured by reference and
    // must live until the callbacks have run.
    cache.addImageAsync(f, [&, f](std::shared_ptr<Texture> t) {
      order.push_back(f);
      got.push_back(t);
    });
  }
  EXPECT_TRUE(order.empty());  // never inside the request
  EXPECT_EQ(cache.pendingLoads(), 6u);
  // No uploader is set, so a single frame is enough to deliver all six completions.
  Director::getInstance()->frame(1.0 / 60);
  const std::vector<std::string> expected = {"big.png", "missing.png", "b.png", "a.png", "home.jpg", "a.png"};
  EXPECT_EQ(order, expected);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0]->width, 1500);
  EXPECT_EQ(got[1], nullptr);  // a failed load completes too
  EXPECT_EQ(got[2], early);
  EXPECT_EQ(got[3]->width, 30);
  EXPECT_EQ(got[4]->width, 40);
  EXPECT_EQ(got[5], got[3]);
  EXPECT_EQ(cache.pendingLoads(), 0u);
}

TEST_F(Pictures, WindowAsyncDecodesOnTheLoaderAndKeepsRequestOrder) {
  FakeUploader uploader;
  auto& cache = TextureCache::instance();
  cache.setUploader(&uploader);
  std::vector<std::string> order;
  std::vector<std::thread::id> threads;
  std::vector<std::shared_ptr<Texture>> got;
  for (const char* f : {"big.png", "a.png", "missing.png", "b.png"}) {
    cache.addImageAsync(f, [&, f](std::shared_ptr<Texture> t) {
      order.push_back(f);
      // Recorded inside the callback, to show that completions run on the thread that calls
      // frame() and not on the loader.
      threads.push_back(std::this_thread::get_id());
      got.push_back(t);
    });
  }
  // A real thread decodes: frames run until every completion has arrived.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The deadline keeps a stuck loader from hanging the run: the loop then ends with too few
  // entries and the order check fails.
  while (order.size() < 4 && std::chrono::steady_clock::now() < deadline) {
    Director::getInstance()->frame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(order, (std::vector<std::string>{"big.png", "a.png", "missing.png", "b.png"}));
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_NE(got[0]->handle, nullptr);
  EXPECT_EQ(got[2], nullptr);
  // Four requests but three uploads, since the missing file never reaches the uploader. The
  // uploads also follow request order, the big picture first although it decodes slowest.
  EXPECT_EQ(uploader.sizes, (std::vector<int>{1500 * 10000 + 1500, 30 * 10000 + 20, 7 * 10000 + 9}));
  // The test's own references go first; the cache then holds the last ones, and emptying it
  // destroys the three textures while the uploader is still alive.
  got.clear();
  cache.removeAllTextures();
  EXPECT_EQ(uploader.destroyed, 3);  // the last holder gone, the backend object goes too
}
