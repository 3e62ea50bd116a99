// A layout with widgets drawn by the real renderer into an off-screen surface
// (no window needed): the colours land where the layout puts them.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

#include "engine/res/file_utils.h"
#include "engine/res/texture_cache.h"
#include "engine/sdl/sdl_render_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/progress_timer.h"
#include "scene_fixture.h"

namespace {

struct Rgb {
  int r, g, b;
};

// Solid pictures written as PNG files into a fresh folder.
void writePicture(const std::string& path, int w, int h, Rgb c) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), 255));
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

const char* kScreen = R"(allotment-layout 1
node type=node name=root size=800,1280
  node type=panel name=backdrop size=800,1280 bgcolour=0,0,255
  end
  node type=image name=banner pos=200,1000 picture=file:red.png
  end
  node type=loadingbar name=bar pos=400,600 picture=file:green.png percent=50
  end
  node type=nineslice name=frame pos=400,200 size=600,100 picture=file:white.png insets=4,4,4,4
  end
  node type=button name=btn pos=600,1000 normal=file:yellow.png pressed=file:cyan.png
  end
  node type=panel name=shade pos=0,0 size=200,200 bgcolour=0,0,0 bgopacity=128
  end
  node type=scrollview name=window pos=300,700 size=200,100 inner=200,400
    node type=image name=tall pos=100,200 size=400,400 picture=file:red.png
    end
  end
end
)";

class Screenshot : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    dir = std::string(ALLOTMENT_BINARY_DIR) + "/tests/engine_ui_screenshot";
    std::string mk = "mkdir -p '" + dir + "'";
    ASSERT_EQ(std::system(mk.c_str()), 0);
    writePicture(dir + "/red.png", 200, 100, {255, 0, 0});
    writePicture(dir + "/green.png", 400, 50, {0, 255, 0});
    writePicture(dir + "/white.png", 12, 12, {255, 255, 255});
    writePicture(dir + "/yellow.png", 160, 80, {255, 255, 0});
    writePicture(dir + "/cyan.png", 160, 80, {0, 255, 255});
    engine::FileUtils::instance().setContentRoots({dir});
    // Half size: 400 x 640 pixels for the 800 x 1280 canvas.
    surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 640, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    backend = std::make_unique<engine::SdlRenderBackend>(renderer);
    engine::TextureCache::instance().setUploader(backend.get());
    engine::TextureCache::installResolvers();
    director()->setFrameSize(400, 640);
    director()->setRenderBackend(backend.get());
  }
  void TearDown() override {
    director()->setRenderBackend(nullptr);
    director()->reset();
    engine::TextureCache::instance().setUploader(nullptr);
    backend.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    engine::FileUtils::instance().reset();
    SceneTest::TearDown();
  }
  // The colour at a design point (origin bottom-left).
  Rgb at(float x, float y) const {
    int px = int(x / 2), py = int((1280 - y) / 2);
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + py * surface->pitch + px * 4;
    return {p[0], p[1], p[2]};
  }
  static bool near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40;
  }

  std::string dir;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::SdlRenderBackend> backend;
};

#define EXPECT_COLOUR(x, y, expected)                                                                               \
  do {                                                                                                              \
    Rgb got = at(x, y);                                                                                             \
    EXPECT_TRUE(near(got, expected)) << "at (" << x << ", " << y << "): " << got.r << "," << got.g << "," << got.b; \
  } while (0)

TEST_F(Screenshot, WidgetsShowWhereTheLayoutPutsThem) {
  engine::ui::LayoutFile file;
  std::string error;
  ASSERT_TRUE(engine::ui::parseLayout(kScreen, file, error)) << error;
  auto* root = engine::ui::buildLayout(file);
  scene->addChild(root);
  // A radial timer at a quarter, over the backdrop's lower right.
  auto* ring = engine::ui::ProgressTimer::create(engine::Sprite::create("white.png"));
  ring->setScale(10);  // 120 x 120
  ring->setPosition(650, 450);
  ring->setPercentage(25);
  scene->addChild(ring);
  director()->frame(1.0 / 60);
  std::string png = dir + "/widgets.png";
  std::string why;
  ASSERT_TRUE(backend->saveScreenshot(png, why)) << why;

  const Rgb blue{0, 0, 255}, red{255, 0, 0}, green{0, 255, 0}, yellow{255, 255, 0}, white{255, 255, 255};
  EXPECT_COLOUR(200, 1000, red);   // the image view's centre
  EXPECT_COLOUR(90, 1000, blue);   // just beyond its left edge (100)
  EXPECT_COLOUR(250, 600, green);  // the bar's filled half (200..400)
  EXPECT_COLOUR(500, 600, blue);   // its empty half
  EXPECT_COLOUR(400, 200, white);  // the stretched nine-slice (100..700 x 150..250)
  EXPECT_COLOUR(705, 200, blue);
  EXPECT_COLOUR(600, 1000, yellow);           // the button
  EXPECT_COLOUR(100, 100, (Rgb{0, 0, 128}));  // half-dark shade over blue
  EXPECT_COLOUR(680, 480, white);             // the ring's upper right quarter
  EXPECT_COLOUR(620, 480, blue);              // not its upper left
  EXPECT_COLOUR(400, 750, red);               // inside the scroll view's window (300..500 x 700..800)
  EXPECT_COLOUR(400, 850, blue);              // the picture goes on above it, cut away
  EXPECT_COLOUR(520, 750, blue);              // and to the right

  // Pressing the button shows its pressed picture.
  input()->injectTouchBegan(0, {600, 1000});
  director()->frame(1.0 / 60);
  EXPECT_COLOUR(600, 1000, (Rgb{0, 255, 255}));
  input()->injectTouchEnded(0, {600, 1000});
  director()->frame(1.0 / 60);
  EXPECT_COLOUR(600, 1000, yellow);
}

}  // namespace
