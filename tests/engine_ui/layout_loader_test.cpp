// A layout file with every node type, loaded into nodes and widgets: lookups by
// name, what each widget starts as, and the timeline on the virtual clock.
#include "engine/ui/layout_loader.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/action_manager.h"
#include "engine/core/actions.h"
#include "engine/core/sprite.h"
#include "engine/res/file_utils.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/nine_slice_sprite.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "scene_fixture.h"

using namespace engine::ui;
using engine::Node;

namespace {

// The tests load a layout file through loadLayout, hang its root in the fixture's scene, look
// nodes up with findNode and step the director's clock to move the timeline. SetUp has to set the
// content roots before loading, since the layout's path is given relative to them. The plain tests
// check the loaded nodes and when plays end and call back. UnseenTimeline then runs one list of
// cases on two layouts, with unseen steps skipped and with each step written, and compares text
// notes of what the nodes showed.
class LayoutTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::FileUtils::instance().setContentRoots({ALLOTMENT_TEST_DIR "/fixtures"});
    root = loadLayout("csb/EveryNode.csb");
    scene->addChild(root);
  }
  void TearDown() override {
    // FileUtils is one shared instance, so the content roots set above would otherwise outlive
    // this test.
    engine::FileUtils::instance().reset();
    SceneTest::TearDown();
  }
  // Not an owner: a test that uses a layout while it has no parent holds a Ref to it.
  // UnseenTimeline points this at a new layout for each run.
  LayoutRoot* root = nullptr;
};

TEST_F(LayoutTest, FindsNodesByNameAnywhereBelow) {
  ASSERT_TRUE(root->isLoaded());
  Node* bg = findNode(root, "start_bg");
  ASSERT_NE(bg, nullptr);
  // The first "btn" below the root is the one inside start_bg (depth first) ...
  EXPECT_EQ(findNode(root, "btn")->getParent(), bg);
  // ... and a search from start_bg finds its own.
  auto* btn = findNode<Button>(bg, "btn");
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(btn->getTag(), 12);
  EXPECT_NE(findNode<ScrollView>(root, "list"), nullptr);
  EXPECT_NE(findNode(root, "go_1"), nullptr);  // inside the scroll view's inner container
  // One character longer than a name that exists: names have to match whole.
  EXPECT_EQ(findNode(root, "start_bg_"), nullptr);
  EXPECT_EQ(findNode(root, "root"), nullptr);           // the root itself is not below itself
  EXPECT_EQ(findNode<Button>(root, "star1"), nullptr);  // wrong type
}

TEST_F(LayoutTest, EveryTypeBecomesItsNodeWithItsSettings) {
  auto* dim = findNode<Panel>(root, "dim");
  ASSERT_NE(dim, nullptr);
  EXPECT_TRUE(dim->hasBackGroundColor());
  EXPECT_EQ(dim->getBackGroundColorOpacity(), 150);
  EXPECT_TRUE(dim->isTouchEnabled());
  EXPECT_EQ(dim->getLocalZOrder(), -1);
  EXPECT_EQ(dim->getAnchorPoint(), engine::Vec2(0, 0));

  auto* bg = findNode<ImageView>(root, "start_bg");
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->getContentSize(), engine::Size(600, 700));  // the given size over the picture's
  EXPECT_EQ(bg->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

  auto* star = findNode<engine::Sprite>(root, "star1");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->getOpacity(), 0);

  auto* level = findNode<BitmapText>(root, "txt_level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->getString(), "7");
  auto* hint = findNode<Text>(root, "hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getString(), "Tap to\nplay");
  EXPECT_EQ(hint->getFontSize(), 28);
  // The hint's "\n" and its colour both come from the file, and the alpha of 255 makes the text
  // opaque.
  EXPECT_EQ(hint->getTextColor(), engine::Color4B(96, 52, 14, 255));
  EXPECT_FALSE(hint->isTouchEnabled());

  auto* bar = findNode<LoadingBar>(root, "star_loadingBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->getPercent(), 40);
  EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RightToLeft);

  auto* frame = findNode<NineSliceSprite>(root, "frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getContentSize(), engine::Size(500, 120));
  EXPECT_FLOAT_EQ(frame->getInsets().left, 12);

  auto* list = findNode<ScrollView>(root, "list");
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->isInertiaScrollEnabled());
  EXPECT_EQ(list->getInnerContainerSize(), engine::Size(500, 600));
  // The child is asked for on the scroll view itself, although the nodes sit in its inner
  // container. Its x of 250 is the middle of the 500 wide container.
  EXPECT_EQ(list->getChildByName("go_0")->getPosition(), engine::Vec2(250, 40));
  EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0);  // the top in view

  auto* btn = findNode<Button>(root, "btn");
  EXPECT_TRUE(btn->isTouchEnabled());
  EXPECT_TRUE(btn->isEnabled());
  EXPECT_TRUE(btn->isBright());
  EXPECT_EQ(btn->getLook(), Button::Look::Normal);
  EXPECT_EQ(btn->getContentSize(), engine::Size(200, 80));
  auto* close = findNode<Button>(root, "Button_3");
  // Being disabled is enough to choose the Disabled look; nothing here touches the button first.
  EXPECT_FALSE(close->isEnabled());
  EXPECT_EQ(close->getLook(), Button::Look::Disabled);
}

TEST_F(LayoutTest, ButtonLooksFollowTheFinger) {
  auto* btn = findNode<Button>(findNode(root, "start_bg"), "btn");
  // start_bg is at y 1500 on frame 0 and at 640 on frame 20, so the jump has to come before the
  // button's centre is worked out, or the touches would go to the wrong place.
  root->timeline().gotoFrameAndPause(20);  // the panel in place
  // The button is 200 by 80, so (100, 40) is its middle in its own coordinates.
  engine::Vec2 centre = btn->convertToWorldSpace({100, 40});
  std::string names;
  // The listener notes the picture on show at the moment it is called. The expected text therefore
  // also proves that the look changes before the listener runs, and that a press and release
  // without a move give exactly two events.
  btn->addTouchEventListener([&](Widget*, Widget::TouchEventType) {
    names += btn->getShownPicture().texture ? btn->getShownPicture().texture->name + " " : "? ";
  });
  down(centre.x, centre.y);
  up(centre.x, centre.y);
  EXPECT_EQ(names, "missing:imgs/down.png missing:imgs/up.png ");
  // Only the brightness is turned off, without setEnabled, and the grey picture shows all the
  // same.
  btn->setBright(false);
  EXPECT_EQ(btn->getShownPicture().texture->name, "missing:imgs/gray.png");
}

TEST_F(LayoutTest, ARangeEndsExactlyAfterItsFramesAndCallsBack) {
  std::vector<long long> calls;
  Timeline& t = root->timeline();
  // Notes the virtual time of each call, so the test can check when the callback ran as well as
  // how often.
  t.setLastFrameCallback([&] { calls.push_back(director()->nowMicros()); });
  auto* bg = findNode(root, "start_bg");
  auto* star = findNode(root, "star1");
  t.play(0, 20, false);
  EXPECT_EQ(bg->getPosition(), engine::Vec2(400, 1500));  // frame 0 at once
  EXPECT_FALSE(star->isVisible());
  // 20 frames at 60 a second are a third of a second. It can be compared with nowMicros() directly
  // because the play starts with the clock at zero.
  const long long end = engine::secondsToMicros(20 / 60.0);
  advance(10 / 60.0);
  EXPECT_TRUE(star->isVisible());
  EXPECT_GT(bg->getPositionY(), 640);
  EXPECT_LT(bg->getPositionY(), 1500);
  EXPECT_TRUE(t.isPlaying());
  // One long step lands exactly on the last frame.
  director()->frame(1.0);
  ASSERT_EQ(calls.size(), 1u);
  // The long step carries the clock from about 0.167 s to 1.167 s, yet the callback reads 0.333 s:
  // it runs at the time of the last frame, not at the end of the step.
  EXPECT_EQ(calls[0], end);
  EXPECT_FALSE(t.isPlaying());
  EXPECT_EQ(bg->getPosition(), engine::Vec2(400, 640));
  EXPECT_FLOAT_EQ(star->getRotation(), 90);
}

TEST_F(LayoutTest, NamedAnimationsAndLoops) {
  Timeline& t = root->timeline();
  EXPECT_EQ(t.getDuration(), 52);
  EXPECT_TRUE(t.hasAnimation("Close"));
  int ends = 0;
  t.setLastFrameCallback([&] { ++ends; });
  auto* bg = findNode(root, "start_bg");
  ASSERT_TRUE(t.playAnimation("Close", false));
  // "Close" takes 22 frames, so 11 of them are half of it.
  advance(11 / 60.0);
  EXPECT_NEAR(bg->getScale(), 0.6f, 1e-3);  // half way from 1 to 0.2
  // Half way from 255 to 0 is 127.5, hence the tolerance of 1 for either rounding.
  EXPECT_NEAR(bg->getOpacity(), 128, 1);
  advance(1);
  EXPECT_EQ(ends, 1);
  EXPECT_FLOAT_EQ(bg->getScale(), 0.2f);

  EXPECT_FALSE(t.playAnimation("ani_prop1", true));  // not in this file: nothing plays
  EXPECT_FALSE(t.isPlaying());

  ends = 0;
  t.play(0, 20, true);
  // The third round ends right at the close of this second, so a count of 3 also shows that rounds
  // follow each other without a gap.
  advance(1.0);  // three rounds of 1/3 s
  EXPECT_EQ(ends, 3);
  EXPECT_TRUE(t.isPlaying());
  t.stop();
  // Three more rounds would fit in here; the count staying at 3 shows that stop() ends the
  // callbacks too.
  advance(1.0);
  EXPECT_EQ(ends, 3);
}

// The callback first starts a new play on the timeline that is calling it, then removes the layout
// that holds that timeline. Both have to work from inside the call. After advance() only the
// counter and the scene are read, because root and t may be gone by then.
TEST_F(LayoutTest, TheCallbackMayRemoveTheLayoutOrPlayAgain) {
  Timeline& t = root->timeline();
  int ends = 0;
  t.setLastFrameCallback([&] {
    if (++ends == 1)
      t.play(30, 52, false);  // opening done: close
    else
      root->removeFromParent();
  });
  t.playAnimation("Open", false);
  advance(2);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// A callback handed to play() takes the place of the general one for that play only. The next play
// brings none, so the general one is heard again.
TEST_F(LayoutTest, APlaysOwnCallbackRunsInsteadOfTheGeneralOne) {
  Timeline& t = root->timeline();
  std::string heard;
  t.setLastFrameCallback([&] { heard += "general "; });
  t.play(0, 20, false, [&] { heard += "opened "; });
  advance(1);
  t.playAnimation("Close", false);
  advance(1);
  EXPECT_EQ(heard, "opened general ");
}

TEST_F(LayoutTest, ATimelinePlayedBeforeTheLayoutIsShownStartsWhenItIs) {
  LayoutRoot* later = loadLayout("csb/EveryNode.csb");
  // The layout has no parent while the clock runs below, so this reference is what keeps it alive
  // until addChild.
  engine::Ref<LayoutRoot> keep(later);
  std::vector<long long> calls;
  later->timeline().setLastFrameCallback([&] { calls.push_back(director()->nowMicros()); });
  later->timeline().play(0, 20, false);
  advance(1);  // not on the scene yet
  EXPECT_TRUE(calls.empty());
  scene->addChild(later);
  advance(1);
  ASSERT_EQ(calls.size(), 1u);
  // The play counts from the moment the layout joins the scene at 1.0 s, so it ends at about 1.333
  // s and not at 0.333 s.
  EXPECT_EQ(calls[0], engine::secondsToMicros(1.0) + engine::secondsToMicros(20 / 60.0));
}

TEST_F(LayoutTest, ABrokenOrMissingFileGivesAPlaceholder) {
  // Counted from here on, so errors logged earlier do not matter. Each failed load must add
  // exactly one.
  int errors = engine::log::messageCount(engine::log::Level::Error);
  LayoutRoot* missing = loadLayout("csb/NotThere.csb");
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->isLoaded());
  EXPECT_EQ(missing->getChildrenCount(), 1u);  // the placeholder box
  EXPECT_EQ(findNode(missing, "btn"), nullptr);
  missing->timeline().play(0, 20, false);  // harmless
  // Checked after the play() above, so it also shows that playing on a placeholder logs nothing
  // further.
  EXPECT_EQ(engine::log::messageCount(engine::log::Level::Error), errors + 1);
  LayoutRoot* broken = loadLayout("csb/Broken.csb");  // "line 3: unknown node type 'buton'"
  EXPECT_FALSE(broken->isLoaded());
  EXPECT_EQ(findNode(broken, "btn"), nullptr);
  EXPECT_EQ(engine::log::messageCount(engine::log::Level::Error), errors + 2);
}


// While nobody draws, a timeline's frame-end values wait until someone looks
// at the node; what anyone sees is what writing them every frame gives,
// whatever happens to the play, the layout and the nodes in between. Each
// case plays on a layout with a visibility track (written at every frame)
// and on one whose every track may wait.
struct UnseenTimelineCase {
  // Printed with the layout's name when the two runs differ.
  const char* what;
  // Runs the case on a fresh layout; `look` notes what the nodes show now.
  void (*play)(LayoutRoot* root, engine::Scene* scene, const std::function<void()>& look);
};

class UnseenTimeline : public LayoutTest, public testing::WithParamInterface<UnseenTimelineCase> {};

TEST_P(UnseenTimeline, ShowsWhatWritingEveryFrameShows) {
  // One complete run from a fresh director, scene and layout, returning the notes taken. Both runs
  // must differ in nothing but the skip flag.
  auto run = [&](bool skip, const char* layout) {
    // The time is part of every note, so each run has to begin on the same clock.
    director()->reset();
    scene = engine::Scene::create();
    director()->runWithScene(scene);
    director()->getActionManager()->setSkipUnseenSteps(skip);
    root = loadLayout(layout);
    scene->addChild(root);
    Node* bg = findNode(root, "start_bg");
    Node* star = findNode(root, "star1");
    std::vector<std::string> seen;
    // Reading the getters is itself the look that makes waiting values appear, so a case decides
    // by its calls when values may go on waiting.
    auto look = [&] {
      char text[160];
      std::snprintf(text, sizeof text, "%lld: %.6f,%.6f %.6f %d | %.6f %d", static_cast<long long>(director()->nowMicros()),
                    bg->getPositionX(), bg->getPositionY(), bg->getScale(), bg->getOpacity(), star->getRotation(),
                    star->isVisible());
      seen.push_back(text);
    };
    engine::Ref<Node> keepBg(bg);  // looked at after the layout goes in some cases
    engine::Ref<Node> keepStar(star);
    GetParam().play(root, scene, look);
    // Turned back on so that a run with skipping off does not affect what comes after it.
    director()->getActionManager()->setSkipUnseenSteps(true);
    return seen;
  };
  // EveryNode has the visibility track: star1 is hidden on frame 0 and visible by frame 10. Both
  // files need nodes named start_bg and star1, which the notes read without a null check.
  for (const char* layout : {"csb/EveryNode.csb", "csb/Pulse.csb"}) {
    const auto everyFrame = run(false, layout);
    EXPECT_EQ(run(true, layout), everyFrame) << GetParam().what << " on " << layout;
    // Two runs without a single look would compare equal and prove nothing.
    EXPECT_FALSE(everyFrame.empty());
  }
}

// The cases are lambdas without captures and cannot reach the fixture, so the frames go through
// the director's shared instance.
void frames(int n, double seconds = 1 / 60.0) {
  for (int i = 0; i < n; ++i) engine::Director::getInstance()->frame(seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Plays, UnseenTimeline,
    testing::Values(
        UnseenTimelineCase{"looked at now and then while it loops",
                           [](LayoutRoot* root, engine::Scene*, const std::function<void()>& look) {
                             root->timeline().play(0, 52, true);
                             for (int i = 0; i < 12; ++i) {
                               // Looks come after 1, 2, 3 and 4 frames in turn. Every third turn,
                               // beginning with the first, steps by 1/45 s, which is 1 1/3
                               // timeline frames, so looks also fall between whole frames.
                               frames(i % 4 + 1, i % 3 ? 1 / 60.0 : 1 / 45.0);
                               look();
                             }
                           }},
        UnseenTimelineCase{"looked at only after a stop",
                           [](LayoutRoot* root, engine::Scene*, const std::function<void()>& look) {
                             root->timeline().playAnimation("Close", false);
                             frames(7);
                             // Seven frames have gone by without a look. Their values must still
                             // show after the stop, and the five idle frames must not change them.
                             root->timeline().stop();
                             frames(5);
                             look();
                           }},
        UnseenTimelineCase{"played again and sent to a frame unseen",
                           [](LayoutRoot* root, engine::Scene*, const std::function<void()>& look) {
                             Timeline& t = root->timeline();
                             t.play(30, 52, false);
                             frames(4);
                             // The first play is replaced four frames in, before anyone has
                             // looked, so whatever it left waiting has to be settled in the right
                             // order with the new play's values.
                             t.play(0, 20, false);
                             frames(3);
                             look();
                             frames(2);
                             // Frame 40 lies outside the 0 to 20 range being played, and two
                             // unseen frames are still waiting when the jump comes.
                             t.gotoFrameAndPause(40);
                             look();
                           }},
        UnseenTimelineCase{"written to by the game between frames",
                           [](LayoutRoot* root, engine::Scene*, const std::function<void()>& look) {
                             Node* bg = findNode(root, "start_bg");
                             root->timeline().play(30, 52, true);
                             frames(3);
                             // These writes are later than the three frames before them, so the
                             // look must show 9 and 3; older waiting values may not land on top.
                             bg->setOpacity(9);
                             bg->setScale(3);
                             look();
                             frames(2);
                             // Here a frame passes between the write and the look, so the timeline
                             // has its turn after the game.
                             bg->setPosition(1, 2);
                             frames(1);
                             look();
                           }},
        UnseenTimelineCase{"an action started on a node it plays",
                           [](LayoutRoot* root, engine::Scene*, const std::function<void()>& look) {
                             Node* bg = findNode(root, "start_bg");
                             root->timeline().play(0, 52, true);
                             frames(5);
                             // Both actions work on a node the timeline is also writing, and a
                             // relative move depends on where the node stands when it starts. They
                             // last 6 and 12 frames, so the looks after 1, 6, 11, 16 and 20 frames
                             // catch them running and finished.
                             bg->runAction(engine::MoveBy::create(0.1f, {30, -20}));
                             bg->runAction(engine::FadeTo::create(0.2f, 40));
                             for (int i = 0; i < 20; ++i) {
                               frames(1);
                               if (i % 5 == 0) look();
                             }
                             look();
                           }},
        UnseenTimelineCase{"the layout off the scene and back, and paused",
                           [](LayoutRoot* root, engine::Scene* scene, const std::function<void()>& look) {
                             // Holds the layout during the four frames it spends without a parent.
                             engine::Ref<LayoutRoot> keep(root);
                             root->timeline().play(0, 52, true);
                             frames(6);
                             root->removeFromParentAndCleanup(false);
                             frames(4);
                             look();
                             scene->addChild(root);
                             frames(3);
                             // A pause while on the scene, as opposed to the absence above: three
                             // frames pass, a look is taken, and the play goes on after resume().
                             root->pause();
                             frames(3);
                             look();
                             root->resume();
                             frames(2);
                             look();
                           }},
        UnseenTimelineCase{"the layout gone while its nodes stay",
                           [](LayoutRoot* root, engine::Scene*, const std::function<void()>& look) {
                             root->timeline().play(30, 52, false);
                             frames(8);
                             // The play is 8 frames into 22 and unseen. The nodes outlive the
                             // layout through the references held by the run, so they must show
                             // the values due at the removal without help from the timeline.
                             root->removeFromParent();
                             frames(2);
                             look();
                             frames(1);
                             look();
                           }}));

}  // namespace
