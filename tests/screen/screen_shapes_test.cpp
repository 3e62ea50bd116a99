// The play screen on every shape of phone: drawn through the window renderer
// at tall, canvas-shaped and wide sizes, the board's frame stays wholly inside
// the window, the heads-up panels, the board and the tool band do not overlap,
// and the background leaves no bare band. The pictures are kept in the build
// folder (build/.../screenshots/shape_WxH.png) for a person to look at.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "engine/res/label.h"
#include "engine/res/texture_cache.h"
#include "engine/sdl/sdl_render_backend.h"
#include "engine/ui/image_view.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/board/play_tags.h"
#include "tests/screen/screen_fixture.h"
#include "tests/screen/window_screen_test.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The widest board a level has (nine columns of 78 points) and the height
// of nearly every level (eight rows).
const std::vector<std::string> kWideBoard = {
    "1 11 21 31 1 11 21 31 1",  "21 31 1 11 21 31 1 11 21", "1 11 21 31 1 11 21 31 1",  "11 1 31 21 11 1 31 21 11",
    "31 21 1 1 41 21 31 11 21", "1 11 21 31 1 11 21 31 1",  "21 31 1 11 21 31 1 11 21", "11 1 31 21 11 1 31 21 11",
};

// The tallest boards (levels 10 to 15): nine rows, which on the canvas's
// height leave the tool band the least room.
std::vector<std::string> nineRows() {
  std::vector<std::string> board = kWideBoard;
  board.push_back("21 31 1 11 21 31 1 11 21");
  return board;
}

// What the pictures and texts of a node and its visible children cover, in
// screen points (a layout's bare container nodes draw nothing).
Rect coverOf(const Node* node) {
  Rect cover;
  bool any = false;
  auto add = [&](const Rect& r) {
    if (!any) {
      cover = r;
      any = true;
      return;
    }
    const float x0 = std::min(cover.getMinX(), r.getMinX()), y0 = std::min(cover.getMinY(), r.getMinY());
    const float x1 = std::max(cover.getMaxX(), r.getMaxX()), y1 = std::max(cover.getMaxY(), r.getMaxY());
    cover = Rect(x0, y0, x1 - x0, y1 - y0);
  };
  std::vector<const Node*> todo{node};
  while (!todo.empty()) {
    const Node* n = todo.back();
    todo.pop_back();
    if (!n->isVisible()) continue;
    const Size s = n->getContentSize();
    const bool draws =
        dynamic_cast<const Sprite*>(n) || dynamic_cast<const ui::ImageView*>(n) || dynamic_cast<const Label*>(n);
    if (draws && s.width > 0 && s.height > 0) add(n->getNodeToWorldTransform().apply(Rect(0, 0, s.width, s.height)));
    for (const Node* c : n->getChildren()) todo.push_back(c);
  }
  return cover;
}

bool inside(const Rect& inner, const Rect& outer) {
  return inner.getMinX() >= outer.getMinX() - 0.5f && inner.getMaxX() <= outer.getMaxX() + 0.5f &&
         inner.getMinY() >= outer.getMinY() - 0.5f && inner.getMaxY() <= outer.getMaxY() + 0.5f;
}

bool apart(const Rect& a, const Rect& b) {
  return a.getMaxX() <= b.getMinX() + 0.5f || b.getMaxX() <= a.getMinX() + 0.5f || a.getMaxY() <= b.getMinY() + 0.5f ||
         b.getMaxY() <= a.getMinY() + 0.5f;
}

std::string text(const Rect& r) {
  return "(" + std::to_string(int(r.getMinX())) + ".." + std::to_string(int(r.getMaxX())) + ", " +
         std::to_string(int(r.getMinY())) + ".." + std::to_string(int(r.getMaxY())) + ")";
}

struct Shape {
  int width, height;
  int rows = 8;
  std::string name() const {
    return std::to_string(width) + "x" + std::to_string(height) + (rows == 9 ? "_nine_rows" : "");
  }
};

class PlayScreenShapes : public WindowScreenTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override { openWindow(GetParam().width, GetParam().height); }
};

TEST_P(PlayScreenShapes, TheBoardAndPanelsAreWhollyOnScreenAndApart) {
  GameScene* screen = open(GetParam().rows == 9 ? nineRows() : kWideBoard);
  passBanner();
  KernelGame* field = screen->playField;
  const Size visible = Director::getInstance()->getVisibleSize();
  const Rect window(0, 0, visible.width, visible.height);

  // The frame reaches a little past the outer cells' edges.
  const float reach = 39 + 10;
  const Vec2 low = field->getPoint(0, 0), high = field->getPoint(field->Row_InMap - 1, field->Col_InMap - 1);
  const Rect frame(low.x - reach, low.y - reach, high.x - low.x + 2 * reach, high.y - low.y + 2 * reach);
  EXPECT_TRUE(inside(frame, window)) << "frame " << text(frame) << " in " << text(window);

  const struct {
    const char* name;
    Rect cover;
  } parts[] = {{"left panel", coverOf(field->hud.leftTopPanel)},
               {"right panel", coverOf(field->hud.rightTopPanel)},
               {"board", frame},
               {"tool band", coverOf(field->hud.toolBand)}};
  for (const auto& p : parts) {
    if (p.cover.size.width <= 0) continue;  // the tool band may be wider than a narrow window
    if (std::string(p.name) != "tool band") {
      EXPECT_TRUE(inside(p.cover, window)) << p.name << " " << text(p.cover) << " in " << text(window);
    }
  }
  for (size_t i = 0; i < std::size(parts); ++i)
    for (size_t j = i + 1; j < std::size(parts); ++j)
      EXPECT_TRUE(apart(parts[i].cover, parts[j].cover)) << parts[i].name << " " << text(parts[i].cover) << " overlaps "
                                                         << parts[j].name << " " << text(parts[j].cover);

  // The picture: no bare (cleared) pixel along the window's edges.
  SDL_Surface* img =
      shoot("shape_" + GetParam().name() + ".png");
  ASSERT_NE(img, nullptr);
  ASSERT_EQ(img->w, GetParam().width);
  ASSERT_EQ(img->h, GetParam().height);
  int bare = 0;
  auto bareAt = [img](int x, int y) {
    const auto* p = static_cast<const Uint8*>(img->pixels) + y * img->pitch + x * 4;
    return p[0] < 8 && p[1] < 8 && p[2] < 8;
  };
  for (int x = 0; x < img->w; x += 4) bare += bareAt(x, 0) + bareAt(x, img->h - 1);
  for (int y = 0; y < img->h; y += 4) bare += bareAt(0, y) + bareAt(img->w - 1, y);
  EXPECT_EQ(bare, 0) << "the background leaves the window's edge bare: see " << shot_;
  SDL_FreeSurface(img);
}

INSTANTIATE_TEST_SUITE_P(Phones, PlayScreenShapes,
                         ::testing::Values(Shape{450, 975}, Shape{720, 1280}, Shape{800, 1280}, Shape{1000, 800},
                                           Shape{800, 1280, 9}, Shape{1000, 800, 9}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return i.param.name(); });

// Each shape a level can ask for is drawn inside the score panel, under the
// target's mark and count, whatever its size: a line of five or a T that
// spilled out of the panel would cover the sky or the board.
class ShapeTargetPanel : public ScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShapeTargetPanel, TheShapeIsDrawnInsideThePanelUnderItsCount) {
  LevelEntry entry;
  entry.type = 2;
  entry.condition = std::to_string(GetParam());
  GameScene* screen = open(kLiveBoard, entry);
  KernelGame* field = screen->playField;
  const Node* preview = field->getChildByTag(playTags::kShapePreviewBase);
  const Node* count = field->getChildByTag(playTags::kShapesLeft);
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(count, nullptr);
  const Rect shape = coverOf(preview), panel = coverOf(field->hud.rightTopPanel), counted = coverOf(count);
  EXPECT_GT(shape.size.width, 60.f) << "big enough to read";
  EXPECT_TRUE(inside(shape, panel)) << "shape " << text(shape) << " in panel " << text(panel);
  EXPECT_LE(shape.getMaxY(), counted.getMinY() + 0.5f) << "shape " << text(shape) << " under " << text(counted);
}

// A line of three, four and five of any kind, a T and an L of one kind.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTargetPanel, ::testing::Values(17, 27, 47, 32, 53));

}  // namespace
