// Touch on widgets: what a button reports for each finger path, who claims and
// swallows, and what stops a widget from taking touches.
#include <string>
#include <vector>

#include "engine/core/event_listener.h"
#include "engine/core/layer.h"
#include "engine/ui/clipping_node.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "scene_fixture.h"

using engine::ui::Widget;
using Type = engine::ui::Widget::TouchEventType;

namespace {

// A 100 x 50 panel centred on (200, 300): its box runs x 150..250, y 275..325.
engine::ui::Panel* makePanel(engine::Node* parent) {
  auto* p = engine::ui::Panel::create();
  p->setContentSize({100, 50});
  p->setAnchorPoint({0.5f, 0.5f});
  p->setPosition(200, 300);
  p->setTouchEnabled(true);
  parent->addChild(p);
  return p;
}

// Gives each event the word used in the expected strings of the path tests, so a changed word here
// has to be changed there too.
std::string name(Type t) {
  switch (t) {
    case Type::Began: return "began";
    case Type::Moved: return "moved";
    case Type::Ended: return "ended";
    case Type::Canceled: return "canceled";
  }
  // Reached only by a value outside the four cases; the "?" would then show up in the compared
  // string and fail the test.
  return "?";
}

// One finger action at a screen point. A phase letter other than the four is silently skipped by
// the test body, so a mistyped one shortens the path without an error.
struct Step {
  char phase;  // d down, m move, u up, c cancel
  float x, y;
};

// A finger path and the events it must give, as words parted by single spaces. An empty string
// means the listener must not be called at all.
struct PathCase {
  const char* what;
  std::vector<Step> steps;
  std::string events;
};

class WidgetTouchPaths : public SceneTest, public testing::WithParamInterface<PathCase> {};

// Plays the steps through the dispatcher while the listener writes down what it hears. For the
// drag out, the press at x 200 gives "began*", the move to x 300 lies past the right edge at 250
// and gives "moved" without a star, and the release there gives "canceled" instead of "ended".
TEST_P(WidgetTouchPaths, ReportTheFingersPath) {
  auto* w = makePanel(scene);
  std::string events;
  Widget* sender = nullptr;
  w->addTouchEventListener([&](Widget* s, Type t) {
    sender = s;
    // The highlight is read during the callback, so the star also pins the order inside the
    // widget: "ended" without a star means the pressed look was already off when the listener ran.
    events += (events.empty() ? "" : " ") + name(t) + (w->isHighlighted() ? "*" : "");
  });
  for (const Step& s : GetParam().steps) {
    if (s.phase == 'd') down(s.x, s.y);
    if (s.phase == 'm') move(s.x, s.y);
    if (s.phase == 'u') up(s.x, s.y);
    if (s.phase == 'c') cancel(s.x, s.y);
  }
  EXPECT_EQ(events, GetParam().events) << GetParam().what;
  // A path begun outside leaves sender null, so it is compared only when something was heard.
  if (!events.empty()) {
    EXPECT_EQ(sender, w);
  }
  // Each path finishes with a release or a cancel, and neither may leave the pressed look behind.
  EXPECT_FALSE(w->isHighlighted());
}

// "*" marks events heard while the widget shows its pressed look.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetTouchPaths,
    testing::Values(PathCase{"press and release inside", {{'d', 200, 300}, {'u', 210, 310}}, "began* ended"},
                    PathCase{"the box edge counts as inside", {{'d', 150, 275}, {'u', 250, 325}}, "began* ended"},
                    PathCase{"drag out and release outside",
                             {{'d', 200, 300}, {'m', 300, 300}, {'u', 300, 300}},
                             "began* moved canceled"},
                    PathCase{"drag out and back in",
                             {{'d', 200, 300}, {'m', 300, 300}, {'m', 220, 300}, {'u', 220, 300}},
                             "began* moved moved* ended"},
                    PathCase{"cancelled by the system", {{'d', 200, 300}, {'c', 200, 300}}, "began* canceled"},
                    PathCase{"begun outside: nothing", {{'d', 100, 300}, {'m', 200, 300}, {'u', 200, 300}}, ""}));

TEST_F(SceneTest, AClaimedTouchIsSwallowed) {
  auto* below = engine::EventListenerTouchOneByOne::create();
  int heard = 0;
  // The comma expression counts the touch and then returns true, which claims it.
  below->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++heard, true; };
  input()->addEventListenerWithSceneGraphPriority(below, scene);
  auto* w = makePanel(scene);

  tap(200, 300);
  EXPECT_EQ(heard, 0);
  tap(50, 50);  // outside the widget: passes through
  EXPECT_EQ(heard, 1);
  // Without swallowing, the widget's claim no longer keeps the touch from the listener below, so
  // the count goes from 1 to 2.
  w->setSwallowTouches(false);
  tap(200, 300);
  EXPECT_EQ(heard, 2);
}

TEST_F(SceneTest, WidgetsThatCannotTakeTheTouchLetItThrough) {
  auto* below = engine::EventListenerTouchOneByOne::create();
  int heard = 0;
  below->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++heard, true; };
  input()->addEventListenerWithSceneGraphPriority(below, scene);
  auto* holder = engine::Node::create();
  scene->addChild(holder);
  auto* w = makePanel(holder);
  int events = 0;
  w->addTouchEventListener([&](Widget*, Type) { ++events; });

  // Each entry blocks the widget with true and undoes that with false, so the states are tried one
  // at a time and never add up.
  const std::pair<const char*, std::function<void(bool)>> states[] = {
      {"untouchable", [&](bool on) { w->setTouchEnabled(!on); }},
      {"disabled", [&](bool on) { w->setEnabled(!on); }},
      {"hidden", [&](bool on) { w->setVisible(!on); }},
      {"parent hidden", [&](bool on) { holder->setVisible(!on); }},
      {"scaled to nothing", [&](bool on) { w->setScale(on ? 0.f : 1.f); }},
  };
  for (const auto& [what, set] : states) {
    set(true);
    tap(200, 300);
    EXPECT_EQ(events, 0) << what;
    set(false);
  }
  // One tap for each of the five states, all of them passed on to the listener below.
  EXPECT_EQ(heard, 5);
  tap(200, 300);
  EXPECT_EQ(events, 2);  // back to normal
}

// The clip ends at x 200 while the widget spans 150 to 250, so only its left half can be touched.
// Both taps are inside the widget's own box, but just the one at 160 is inside the clip as well.
TEST_F(SceneTest, ClippingHidesTheCutAwayPartFromTouches) {
  auto* clip = engine::ui::ClippingRectNode::create({0, 0, 200, 1280});
  scene->addChild(clip);
  auto* w = makePanel(clip);
  int ended = 0;
  w->addTouchEventListener([&](Widget*, Type t) { ended += t == Type::Ended; });
  tap(240, 300);  // on the widget, but cut away
  tap(160, 300);
  EXPECT_EQ(ended, 1);
}

// The widget leaves the tree while its own event is still being delivered, so the dispatch has to
// survive that. The test holds no reference of its own, so w must not be used after the first tap.
TEST_F(SceneTest, ATouchCallbackMayRemoveItsWidget) {
  auto* w = makePanel(scene);
  w->addTouchEventListener([](Widget* s, Type t) {
    if (t == Type::Ended) s->removeFromParent();
  });
  tap(200, 300);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  tap(200, 300);  // nothing left to hear it
}

TEST_F(SceneTest, AWidgetAddedAgainAfterRemovalListensAgain) {
  auto* w = makePanel(scene);
  // Keeps the widget alive between removeFromParent and addChild, when no parent holds it.
  engine::Ref<Widget> keep(w);
  int began = 0;
  w->addTouchEventListener([&](Widget*, Type t) { began += t == Type::Began; });
  w->removeFromParent();  // with cleanup: its listener goes
  scene->addChild(w);
  tap(200, 300);
  // The callback was set before the removal and is not set again, so it has to outlast the cleanup
  // that drops the input listener.
  EXPECT_EQ(began, 1);
}

// A list in a scroll view: 200 x 300 window at (100, 100), inner 200 x 900.
struct ScrollFixture {
  engine::ui::ScrollView* view;
  engine::ui::Panel* item;  // a touchable row inside
};

// The inner container is 600 taller than the window, so its y runs from -600, with the top in
// view, to 0, with the bottom in view. The scroll tests take their expected positions from this
// range.
ScrollFixture makeList(engine::Node* parent) {
  auto* v = engine::ui::ScrollView::create();
  v->setContentSize({200, 300});
  v->setPosition(100, 100);
  v->setInnerContainerSize({200, 900});
  auto* row = engine::ui::Panel::create();
  row->setContentSize({200, 100});
  row->setPosition(0, 750);  // the top row: inner y 750..850
  row->setTouchEnabled(true);
  v->addChild(row);
  parent->addChild(v);
  return {v, row};
}

TEST_F(SceneTest, ScrollViewStartsAtTheTopAndJumpsByPercent) {
  auto list = makeList(scene);
  auto* inner = list.view->getInnerContainer();
  EXPECT_EQ(list.item->getParent(), inner);  // children go into the inner container
  EXPECT_FLOAT_EQ(inner->getPositionY(), -600);
  // The position is -600 + 6 * percent, so 50 gives -300. Percentages outside 0 to 100 are
  // clamped: -20 acts as 0 and 130 as 100.
  const std::pair<float, float> jumps[] = {{0, -600}, {100, 0}, {50, -300}, {-20, -600}, {130, 0}};
  for (auto [percent, y] : jumps) {
    list.view->jumpToPercentVertical(percent);
    EXPECT_FLOAT_EQ(inner->getPositionY(), y) << percent;
  }
  list.view->jumpToPercentVertical(25);
  EXPECT_FLOAT_EQ(list.view->getScrolledPercentVertical(), 25);
}

TEST_F(SceneTest, DraggingScrollsAndTakesTheTouchFromTheWidget) {
  auto list = makeList(scene);
  // With inertia off the content stays where the finger leaves it, so exact positions can be
  // compared after the release.
  list.view->setInertiaScrollEnabled(false);
  std::string events;
  list.item->addTouchEventListener([&](Widget*, Type t) { events += name(t) + " "; });
  auto* inner = list.view->getInnerContainer();

  // The top row shows at y 250..350 on screen (window 100..400, inner at -600).
  down(200, 300);
  move(200, 305);  // within the drag threshold: still a press
  EXPECT_FLOAT_EQ(inner->getPositionY(), -600);
  move(200, 260);                                // down by 40: a drag; content follows the finger
  EXPECT_FLOAT_EQ(inner->getPositionY(), -600);  // the top is in view: the content cannot go further down
  move(200, 360);                                // up by 100
  // The 40 refused at the limit are not owed: the full 100 of this move counts, giving -500 and
  // not -540.
  EXPECT_FLOAT_EQ(inner->getPositionY(), -500);
  up(200, 360);
  // The small move still reaches the row; once the drag starts the row hears "canceled", and
  // nothing of the later move or the release.
  EXPECT_EQ(events, "began moved canceled ");
  advance(1);
  EXPECT_FLOAT_EQ(inner->getPositionY(), -500);  // no inertia: stays

  // A tap is the row's own.
  events.clear();
  // At offset -500 the row shows at y 350 to 450, so this tap lands exactly on its lower edge,
  // which counts as inside.
  tap(200, 350);
  EXPECT_EQ(events, "began ended ");
}

TEST_F(SceneTest, ScrollViewSharesTouchesWithListenersThatDoNotSwallow) {
  auto list = makeList(scene);
  list.view->setInertiaScrollEnabled(false);
  // A level button's own listener: claims, does not swallow, watches for drags.
  auto* sprite = engine::Node::create();
  sprite->setContentSize({50, 50});
  list.view->addChild(sprite, 1);
  auto* l = engine::EventListenerTouchOneByOne::create();
  bool claimed = false, dragged = false, ended = false;
  // The assignment yields true, so this claims any touch without testing whether it is on the
  // sprite.
  l->onTouchBegan = [&](engine::Touch*, engine::Event*) { return claimed = true; };
  l->onTouchMoved = [&](engine::Touch* t, engine::Event*) { dragged |= std::abs(t->getDelta().y) > 5; };
  l->onTouchEnded = [&](engine::Touch*, engine::Event*) { ended = true; };
  input()->addEventListenerWithSceneGraphPriority(l, sprite);

  down(150, 150);
  move(150, 250);
  up(150, 250);
  EXPECT_TRUE(claimed && dragged && ended);
  // The same 100 of travel also scrolled the view from -600, so both listeners followed one touch.
  EXPECT_FLOAT_EQ(list.view->getInnerContainer()->getPositionY(), -500);
}

TEST_F(SceneTest, InertiaGlidesOnAndStops) {
  auto list = makeList(scene);
  auto* inner = list.view->getInnerContainer();
  down(200, 150);
  // The clock has to move between the steps to give the drag a speed: 20 units per 1/60 s is 1200
  // units a second.
  for (int i = 1; i <= 5; ++i) {
    advance(1.0 / 60);
    move(200, 150 + i * 20.f);
  }
  up(200, 250);
  float released = inner->getPositionY();
  advance(0.2);
  float gliding = inner->getPositionY();
  EXPECT_GT(gliding, released);
  // Long enough for the glide to end, whether it slows down or meets the limit; the next second
  // must then change nothing.
  advance(3);
  float stopped = inner->getPositionY();
  advance(1);
  EXPECT_FLOAT_EQ(inner->getPositionY(), stopped);
  EXPECT_FALSE(list.view->isScrolling());
}

}  // namespace
