// How much of a picture a progress timer, a loading bar and a nine-slice
// sprite show.
#include <cmath>

#include "engine/core/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/nine_slice_sprite.h"
#include "engine/ui/progress_timer.h"
#include "scene_fixture.h"

using engine::Rect;
using engine::Vec2;
using engine::ui::ProgressTimer;

namespace {

ProgressTimer* timer(float w, float h) {
  auto* sprite = engine::Sprite::create();
  sprite->setContentSize({w, h});
  return ProgressTimer::create(sprite);
}

// Area of a fan (midpoint first) by the shoelace formula.
float area(const std::vector<Vec2>& fan) {
  float a = 0;
  for (size_t i = 0; i < fan.size(); ++i) {
    const Vec2& p = fan[i];
    const Vec2& q = fan[(i + 1) % fan.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) / 2;
}

struct BarCase {
  Vec2 midpoint, rate;
  float percent;
  Rect shown;
};

class ProgressBar : public SceneTest, public testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBar, ShowsTheRectangleForThePercentage) {
  auto* t = timer(200, 40);
  t->setType(ProgressTimer::Type::Bar);
  t->setMidpoint(GetParam().midpoint);
  t->setBarChangeRate(GetParam().rate);
  t->setPercentage(GetParam().percent);
  EXPECT_EQ(t->barRect(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressBar,
                         testing::Values(BarCase{{0, 0.5f}, {1, 0}, 0, Rect(0, 0, 0, 40)},
                                         BarCase{{0, 0.5f}, {1, 0}, 3, Rect(0, 0, 6, 40)},  // the loading bar
                                         BarCase{{0, 0.5f}, {1, 0}, 100, Rect(0, 0, 200, 40)},
                                         BarCase{{0, 0.5f}, {1, 0}, 150, Rect(0, 0, 200, 40)},  // clamped
                                         BarCase{{1, 0.5f}, {1, 0}, 25, Rect(150, 0, 50, 40)},  // from the right
                                         BarCase{{0.5f, 0.5f}, {1, 1}, 50, Rect(50, 10, 100, 20)},
                                         BarCase{{0.5f, 0}, {0, 1}, 50, Rect(0, 0, 200, 20)}));  // upwards

struct RadialCase {
  float percent;
  bool reverse;
  float areaShare;  // of the whole picture (the sweep is by angle: shares match at multiples of 45 degrees)
  Vec2 inside;      // a point that must be covered
  Vec2 outside;     // and one that must not
};

class ProgressRadial : public SceneTest, public testing::WithParamInterface<RadialCase> {};

bool covers(const std::vector<Vec2>& fan, const Vec2& p) {
  // Convex pieces: the point is in one of the triangles (midpoint, i, i+1).
  for (size_t i = 1; i + 1 < fan.size(); ++i) {
    const Vec2 &a = fan[0], &b = fan[i], &c = fan[i + 1];
    auto side = [](Vec2 u, Vec2 v, Vec2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

TEST_P(ProgressRadial, SweepsFromTwelveOClock) {
  auto* t = timer(100, 100);
  t->setReverseDirection(GetParam().reverse);
  t->setPercentage(GetParam().percent);
  auto fan = t->radialOutline();
  EXPECT_NEAR(area(fan) / 10000.f, GetParam().areaShare, 1e-3);
  EXPECT_TRUE(covers(fan, GetParam().inside));
  EXPECT_FALSE(covers(fan, GetParam().outside));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressRadial,
                         testing::Values(RadialCase{25, false, 0.25f, {75, 75}, {25, 75}},     // upper right quarter
                                         RadialCase{25, true, 0.25f, {25, 75}, {75, 75}},      // reversed: upper left
                                         RadialCase{12.5f, true, 0.125f, {40, 90}, {60, 90}},  // the score ring's start
                                         RadialCase{50, false, 0.5f, {75, 25}, {25, 25}},
                                         RadialCase{87.5f, true, 0.875f, {75, 25}, {60, 95}},
                                         RadialCase{100, false, 1.f, {10, 90}, {200, 200}}));

TEST_F(SceneTest, RadialNothingAtZeroAndDrawsTrianglesAbove) {
  auto* t = timer(100, 100);
  EXPECT_TRUE(t->radialOutline().empty());
  t->setPercentage(30);
  engine::RenderQueue q;
  t->draw(q, engine::AffineTransform::identity(), engine::DrawState());
  EXPECT_EQ(q.triangleCount(), t->radialOutline().size() - 2);
}

TEST_F(SceneTest, LoadingBarShowsItsPercentFromEitherEnd) {
  auto* bar = engine::ui::LoadingBar::create();
  bar->setContentSize({300, 20});
  bar->setPercent(40);
  EXPECT_EQ(bar->shownRect(), Rect(0, 0, 120, 20));
  bar->setDirection(engine::ui::LoadingBar::Direction::RightToLeft);
  EXPECT_EQ(bar->shownRect(), Rect(180, 0, 120, 20));
  bar->setPercent(-5);
  EXPECT_FLOAT_EQ(bar->getPercent(), 0);
}

TEST_F(SceneTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
  auto tex = std::make_shared<engine::Texture>();
  tex->width = 30;
  tex->height = 30;
  auto* s = engine::ui::NineSliceSprite::createWithSpriteFrame(engine::SpriteFrame::whole(tex), {10, 10, 10, 10});
  s->setContentSize({800, 408});
  engine::RenderQueue q;
  s->draw(q, engine::AffineTransform::identity(), engine::DrawState());
  ASSERT_EQ(q.quadCount(), 9u);
  const auto& v = q.vertices();
  // First quad: the bottom-left corner, 10 x 10 at the origin, a third of the picture.
  EXPECT_FLOAT_EQ(v[2].x, 10);
  EXPECT_FLOAT_EQ(v[2].y, 10);
  EXPECT_NEAR(v[2].u, 1.f / 3, 1e-6);
  // Last quad: the top-right corner ends at the far corner.
  EXPECT_FLOAT_EQ(v[8 * 4 + 2].x, 800);
  EXPECT_FLOAT_EQ(v[8 * 4 + 2].y, 408);
  EXPECT_FLOAT_EQ(v[8 * 4 + 0].x, 790);
}

}  // namespace

namespace {

TEST_F(SceneTest, ProgressActionsMoveThePercentageOnTheClock) {
  auto* t = timer(100, 100);
  scene->addChild(t);
  t->setPercentage(12.5f);
  t->runAction(engine::ui::ProgressTo::create(0.5f, 62.5f));
  advance(0.25);
  EXPECT_NEAR(t->getPercentage(), 37.5f, 1e-3);
  advance(0.5);
  EXPECT_FLOAT_EQ(t->getPercentage(), 62.5f);
  t->runAction(engine::ui::ProgressFromTo::create(0.2f, 100, 0));
  advance(0.2);
  EXPECT_FLOAT_EQ(t->getPercentage(), 0);
}

}  // namespace
