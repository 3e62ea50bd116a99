// The Director: resolution, scene changes, the frame loop.
#include "tests/engine_core/fixture.h"

using namespace engine;

namespace {

// Drives the Director from outside and reads back its clock, frame count, running scene and render
// queue. The fixture starts each test at time 0 with a scene already running, so expected times
// are absolute microseconds. Time is moved in two ways: advance splits a span into steps of the
// animation interval, while frame takes a single step of the given length, however long.
class DirectorTest : public enginetest::EngineTest {};

TEST_F(DirectorTest, VisibleSizeKeepsTheWholeCanvasOnEveryShape) {
  // Wider than 800:1280: fixed height. Narrower (tall phones): fixed width.
  struct Case {
    float w, h, visibleWidth, visibleHeight, scale;
  };
  // 1000 x 800 is wider than the design: scale 800 / 1280 = 0.625, so 1000 / 0.625 = 1600 wide.
  // 1080 x 1920 is narrower: scale 1080 / 800 = 1.35, so 1920 / 1.35 = 1422.2 high.
  for (Case c : {Case{800, 1280, 800, 1280, 1}, Case{1280, 1280, 1280, 1280, 1}, Case{400, 640, 800, 1280, 0.5f},
                 Case{1000, 800, 1600, 1280, 0.625f}, Case{1080, 1920, 800, 1422.2222f, 1.35f},
                 Case{450, 975, 800, 1733.3334f, 0.5625f}, Case{1440, 3200, 800, 1777.7778f, 1.8f}}) {
    director()->setFrameSize(c.w, c.h);
    EXPECT_FLOAT_EQ(director()->getVisibleSize().width, c.visibleWidth) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(director()->getVisibleSize().height, c.visibleHeight) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(director()->getContentScale(), c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 0));
  }
  director()->setFrameSize(0, 100);  // not a window: ignored
  // Still the width of the last case, 1440 x 3200.
  EXPECT_FLOAT_EQ(director()->getVisibleSize().width, 800.f);
}

TEST_F(DirectorTest, ASceneIsDrawnCentredWhenTheWindowChangesUnderIt) {
  // The fixture's scene was laid out in 800 x 1280.
  EXPECT_EQ(director()->getSceneOffset(), Vec2(0, 0));
  director()->setFrameSize(1000, 800);  // 1600 x 1280 visible
  EXPECT_EQ(director()->getSceneOffset(), Vec2(400, 0));
  director()->setFrameSize(450, 975);  // 800 x 1733 visible
  // (1733.3 - 1280) / 2 = 226.7, rounded to a whole point.
  EXPECT_EQ(director()->getSceneOffset(), Vec2(0, 227));
}

TEST_F(DirectorTest, AdvanceIsWholeFramesOfTheInterval) {
  director()->advance(10.0);
  // 600 steps of 1/60 s end on exactly 10 s, so the rounding of a step to microseconds must not
  // add up.
  EXPECT_EQ(director()->getTotalFrames(), 600u);
  EXPECT_EQ(director()->nowMicros(), 10000000);
  director()->advance(0.025);  // one frame and a remainder
  EXPECT_EQ(director()->getTotalFrames(), 602u);
  EXPECT_EQ(director()->nowMicros(), 10025000);
  director()->setAnimationInterval(0.1);
  director()->advance(1.0);
  EXPECT_EQ(director()->getTotalFrames(), 612u);
}

TEST_F(DirectorTest, StoppedLoopFreezesVirtualTime) {
  Node* n = addNode();
  int ticks = 0;
  n->schedule([&](float) { ++ticks; }, 0.5f, "t");
  director()->stopAnimation();
  director()->advance(3.0);
  director()->frame(1.0);
  EXPECT_EQ(director()->nowMicros(), 0);
  EXPECT_EQ(ticks, 0);
  director()->startAnimation();
  director()->advance(1.0);
  // Due at 0.5 and 1.0 s; the 4 s asked for while stopped are not made up.
  EXPECT_EQ(ticks, 2);
}

TEST_F(DirectorTest, ReplaceSceneTakesPlaceAtTheNextFrameStart) {
  Scene* old = scene;
  Scene* next = Scene::create();
  director()->replaceScene(next);
  EXPECT_EQ(director()->getRunningScene(), old);  // a call-back may finish on the old scene
  director()->frame(0.0);
  EXPECT_EQ(director()->getRunningScene(), next);
  EXPECT_TRUE(next->isRunning());
}

TEST_F(DirectorTest, FadeSwitchesAtItsExactMidpoint) {
  Scene* next = Scene::create();
  int switchedAt = -1;
  Node* probe = Node::create();
  next->addChild(probe);
  // The timer waits until its scene runs, so with no delay it fires at the switch and records that
  // moment, not the end of the frame.
  probe->scheduleOnce([&](float) { switchedAt = static_cast<int>(director()->nowMicros()); }, 0.f, "entered");
  HeadlessBackend backend;
  director()->setRenderBackend(&backend);
  director()->replaceScene(next, 0.5f);
  EXPECT_TRUE(director()->isInTransition());
  director()->frame(1.0);  // one long frame still switches at 0.25 s
  EXPECT_EQ(switchedAt, 250000);
  EXPECT_EQ(director()->getRunningScene(), next);
  EXPECT_FALSE(director()->isInTransition());
}

TEST_F(DirectorTest, FadeDrawsAnOverlayThatDarkensThenClears) {
  HeadlessBackend backend;
  director()->setRenderBackend(&backend);
  director()->replaceScene(Scene::create(), 1.0f, Color3B::BLACK);
  director()->frame(0.5);
  const auto& q = director()->getRenderQueue();
  ASSERT_EQ(q.quadCount(), 1u);
  EXPECT_EQ(q.vertices()[0].color.a, 255);  // fully dark at the midpoint
  director()->frame(0.25);
  // Halfway through the clearing half: 255 * 0.5 = 127.5.
  EXPECT_NEAR(director()->getRenderQueue().vertices()[0].color.a, 128, 1);
  director()->frame(0.25);
  EXPECT_EQ(director()->getRenderQueue().quadCount(), 0u);
}

TEST_F(DirectorTest, FrameFromInsideACallBackIsRefused) {
  Node* n = addNode();
  n->scheduleOnce([](float) { Director::getInstance()->frame(1.0); }, 0.1f, "nested");
  director()->frame(0.5);
  // One frame of 0.5 s: the nested second neither moved the clock nor was counted.
  EXPECT_EQ(director()->nowMicros(), 500000);
  EXPECT_EQ(director()->getTotalFrames(), 1u);
}

}  // namespace
