// The Allotment window program. Until the game's screens exist it shows a
// small demo scene of the engine: a board of pieces drawn from one atlas,
// swapping and pulsing through timed actions, labels, and a tap that drops
// a piece where the mouse is. Escape or Backspace ends the demo.
//
//   allotment [--content DIR]... [--window WxH] [--save FILE]
//             [--screenshot FILE [--after SECONDS]]
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/res/file_utils.h"
#include "engine/res/label.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "engine/sdl/window_app.h"

using namespace engine;

namespace {

constexpr int kCell = 78;
constexpr int kRows = 7, kCols = 7;
const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Rgb {
  float r, g, b;
};

// Six piece shapes, each with its own silhouette and colour, drawn into one
// 6 x 1 atlas of 78-pixel cells with soft edges.
float shapeCoverage(int kind, float x, float y) {
  // x, y in -1..1, y up.
  auto smooth = [](float d) { return std::fmax(0.f, std::fmin(1.f, 0.5f - d * 30.f)); };
  switch (kind) {
    case 0: return smooth(std::sqrt(x * x + y * y) - 0.82f);                               // round
    case 1: return smooth(std::fmax(std::fabs(x), std::fabs(y)) - 0.72f);                   // square
    case 2: return smooth(std::fabs(x) + std::fabs(y) - 0.92f);                             // diamond
    case 3: return smooth(std::fmax(std::fabs(x) * 0.87f + y * 0.5f, -y) - 0.55f);          // triangle
    case 4: {                                                                               // flower
      float a = std::atan2(y, x), r = std::sqrt(x * x + y * y);
      return smooth(r - (0.62f + 0.22f * std::cos(5.f * a)));
    }
    default: return smooth(std::sqrt(x * x / 0.45f + y * y) - 0.85f);                       // long oval
  }
}

std::shared_ptr<Texture> makeAtlas() {
  const Rgb colours[6] = {{0.91f, 0.30f, 0.24f}, {0.98f, 0.72f, 0.16f}, {0.36f, 0.73f, 0.28f},
                          {0.56f, 0.35f, 0.75f}, {0.96f, 0.52f, 0.75f}, {0.95f, 0.55f, 0.15f}};
  const int w = kCell * 6, h = kCell;
  std::vector<unsigned char> px(static_cast<size_t>(w * h * 4), 0);
  for (int k = 0; k < 6; ++k)
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        float fx = (x + 0.5f) / kCell * 2.f - 1.f, fy = 1.f - (y + 0.5f) / kCell * 2.f;
        float a = shapeCoverage(k, fx, fy);
        float light = 0.75f + 0.35f * (fy - fx) * 0.5f;   // lit from the top left
        unsigned char* p = &px[static_cast<size_t>((y * w + k * kCell + x) * 4)];
        p[0] = static_cast<unsigned char>(std::fmin(255.f, colours[k].r * light * 255.f));
        p[1] = static_cast<unsigned char>(std::fmin(255.f, colours[k].g * light * 255.f));
        p[2] = static_cast<unsigned char>(std::fmin(255.f, colours[k].b * light * 255.f));
        p[3] = static_cast<unsigned char>(a * 255.f);
      }
  auto atlas = TextureCache::instance().addPixels("demo:pieces", px.data(), w, h, w * 4);
  for (int k = 0; k < 6; ++k) {
    SpriteFrame f;
    f.texture = atlas;
    f.rect = Rect(float(k * kCell), 0, kCell, kCell);
    f.originalSize = Size(kCell, kCell);
    f.name = "demo_piece" + std::to_string(k) + ".png";
    SpriteFrameCache::instance().addSpriteFrame(f, f.name);
  }
  return atlas;
}

std::string fontFile() {
  for (const char* f : {"fonts/w9_BG.ttf"})
    if (FileUtils::instance().exists(f)) return f;
  return kSystemFont;
}

// The vegetables of the shipped sheet when there is one (type code kind x 10
// + grade: "pepper3.png" is kind 0, grade 3; "pepper43.png" kind 4, grade 3),
// else the shapes drawn above.
bool haveVegetables = false;
std::string pieceFrame(int kind, int grade) {
  if (!haveVegetables) return "demo_piece" + std::to_string(kind) + ".png";
  return "pepper" + std::to_string(kind * 10 + grade) + ".png";
}

class DemoScene {
 public:
  static Scene* create() {
    auto* scene = Scene::create();
    Size vis = Director::getInstance()->getVisibleSize();
    scene->addChild(LayerColor::create(Color4B(34, 58, 40, 255)), -3);
    if (FileUtils::instance().exists("init_bg.png")) {
      auto* bg = Sprite::create("init_bg.png");
      bg->setPosition(vis.width / 2, vis.height / 2);
      if (vis.width > 800) bg->setScale(vis.width / 800);
      scene->addChild(bg, -2);
    }
    makeAtlas();
    haveVegetables = SpriteFrameCache::instance().addSpriteFramesWithFile("plist/PepperBox.plist");
    std::string font = fontFile();

    auto* title = Label::createWithTTF("Allotment", font, 80);
    title->setTextColor(Color4B(250, 140, 30, 255));
    title->setPosition(vis.width / 2, 1160);
    auto* shadow = Label::createWithTTF("Allotment", font, 80);
    shadow->setTextColor(Color4B(90, 40, 10, 200));
    shadow->setPosition(title->getContentSize().width / 2 + 4, title->getContentSize().height / 2 - 4);
    title->addChild(shadow, -1);
    title->runAction(RepeatForever::create(Sequence::create(EaseSineInOut::create(ScaleTo::create(1.2f, 1.06f)),
                                                            EaseSineInOut::create(ScaleTo::create(1.2f, 1.0f)))));
    scene->addChild(title, 2);

    auto* note = Label::createWithTTF("engine demo\nclick to drop a piece, Esc to quit", font, 28, Size(560, 0),
                                      TextHAlign::Center);
    note->setTextColor(Color4B(30, 80, 40, 255));
    note->setPosition(vis.width / 2, 1050);
    scene->addChild(note, 2);

    // The board: a darker bed, then pieces in rows and columns.
    float boardW = kCols * kCell, boardH = kRows * kCell;
    float left = (vis.width - boardW) / 2, bottom = 240;
    auto* bed = LayerColor::create(Color4B(20, 36, 26, 170), boardW + 16, boardH + 16);
    bed->setPosition(left - 8, bottom - 8);
    scene->addChild(bed, -1);
    auto* board = Node::create();
    scene->addChild(board, 0);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        int kind = (r * 7 + c * 3 + (r * c + r / 2) % 5) % 6;
        int grade = 1 + (r * 3 + c * 2) % 4;
        auto* p = Sprite::createWithSpriteFrameName(pieceFrame(kind, grade));
        p->setPosition(left + kCell * (c + 0.5f), bottom + kCell * (r + 0.5f));
        p->setTag(r * 20 + c);
        board->addChild(p);
        if ((r + c) % 5 == 0)
          p->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.15f * (r + c)),
                                                              ScaleTo::create(0.3f, 1.12f), ScaleTo::create(0.3f, 1.0f),
                                                              DelayTime::create(1.5f))));
      }

    if (FileUtils::instance().exists("fonts/Scorefont3.fnt")) {
      auto* score = Label::createWithBMFont("fonts/Scorefont3.fnt", "0", TextHAlign::Center);
      score->setPosition(vis.width / 2, 900);
      scene->addChild(score, 2);
      auto points = std::make_shared<int>(0);
      score->schedule(
          [score, points](float) {
            *points += 30;
            score->setString(std::to_string(*points));
          },
          0.1f, "score");
    }

    auto* clock = Label::createWithTTF("0.0 s", font, 30);
    clock->setTextColor(Color4B(255, 255, 255, 200));
    clock->setPosition(vis.width / 2, 150);
    scene->addChild(clock, 2);

    // Every 0.8 s two neighbours swap places in 0.24 s, as a move would.
    auto step = std::make_shared<int>(0);
    board->schedule(
        [board, step, clock](float) {
          int n = (*step)++;
          int r = (n * 3) % kRows, c = (n * 5) % (kCols - 1);
          Node* a = board->getChildByTag(r * 20 + c);
          Node* b = board->getChildByTag(r * 20 + c + 1);
          if (!a || !b) return;
          Vec2 pa = a->getPosition(), pb = b->getPosition();
          a->runAction(EaseSineInOut::create(MoveTo::create(0.24f, pb)));
          b->runAction(EaseSineInOut::create(MoveTo::create(0.24f, pa)));
          a->setTag(r * 20 + c + 1);
          b->setTag(r * 20 + c);
          char text[32];
          std::snprintf(text, sizeof text, "%.1f s", Director::getInstance()->nowSeconds());
          clock->setString(text);
        },
        0.8f, "swap");

    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [scene](Touch* t, Event*) {
      static int kind = 0;
      auto* p = Sprite::createWithSpriteFrameName(pieceFrame(kind++ % 6, 6));
      p->setPosition(t->getLocation());
      p->setScale(0.2f);
      scene->addChild(p, 3);
      p->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.25f, 1.2f)),
                                    JumpBy::create(0.6f, Vec2(0, 0), 80, 1), FadeOut::create(0.4f), RemoveSelf::create()));
      return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, scene);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](KeyCode k, Event*) {
      if (k == KeyCode::Back) Director::getInstance()->end();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    return scene;
  }
};

class DemoApp : public Application {
 public:
  bool applicationDidFinishLaunching() override {
    FileUtils::instance().setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
    Director::getInstance()->runWithScene(DemoScene::create());
    return true;
  }
  void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
  void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }
};

}  // namespace

int main(int argc, char** argv) {
  WindowOptions options;
  std::string error;
  if (!parseWindowArgs(argc, argv, options, error)) {
    std::fprintf(stderr, "allotment: %s\n", error.c_str());
    return 2;
  }
  DemoApp app;
  return runWindow(app, options);
}
