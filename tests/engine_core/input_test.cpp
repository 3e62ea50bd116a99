// Touches go topmost first in drawing order, are claimed and swallowed;
// listener changes during a dispatch wait for its end; listeners of removed
// nodes are gone.
#include "tests/engine_core/fixture.h"

using namespace engine;

namespace {

// Injects touches and keys into the Director's EventDispatcher and compares the trace the
// listeners leave. A dispatch goes from negative fixed priorities through the scene graph, topmost
// node first, to positive ones. What onTouchBegan returns decides who hears the rest of that
// finger's touch, and a claimer that swallows keeps it from those after it. Listeners tied to a
// node follow it: they are silent while it is paused or out of the scene, and go when it is
// removed with cleanup. The inject calls dispatch at once, so most checks need no frame.
class Input : public enginetest::EngineTest {
 protected:
  EventDispatcher* events() { return director()->getEventDispatcher(); }

  // A one-by-one listener on `node` that notes every phase and claims when
  // `claim` says so.
  EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
    auto* l = EventListenerTouchOneByOne::create();
    // Swallowing counts only together with a claim; with claim false it changes nothing.
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [this, name, claim](Touch*, Event*) {
      trace.push_back(name + ".began");
      return claim;
    };
    l->onTouchMoved = [this, name](Touch*, Event*) { trace.push_back(name + ".moved"); };
    l->onTouchEnded = [this, name](Touch*, Event*) { trace.push_back(name + ".ended"); };
    l->onTouchCancelled = [this, name](Touch*, Event*) { trace.push_back(name + ".cancelled"); };
    events()->addEventListenerWithSceneGraphPriority(l, node);
    return l;
  }
  // The same id in all three phases ties the move and the end to the began that was claimed.
  void tap() {
    events()->injectTouchBegan(0, Vec2(100, 100));
    events()->injectTouchMoved(0, Vec2(110, 100));
    events()->injectTouchEnded(0, Vec2(110, 100));
  }
};

TEST_F(Input, TopmostInDrawingOrderHearsFirst) {
  // Drawing order: back (z -1, drawn before the scene), low, high's child
  // over high, top (z 5 added first but drawn last).
  Node* top = addNode();
  top->setLocalZOrder(5);
  Node* low = addNode();
  Node* high = addNode();
  Node* highChild = addNode(high);
  Node* back = addNode();
  back->setLocalZOrder(-1);
  // The listeners are added in another order than the nodes are drawn, and none claims or
  // swallows, so the trace shows the drawing order alone.
  for (auto [n, name] : {std::pair<Node*, const char*>{low, "low"},
                         {high, "high"},
                         {highChild, "highChild"},
                         {top, "top"},
                         {back, "back"}}) {
    listen(n, name, false, false);
  }
  events()->injectTouchBegan(0, Vec2(1, 1));
  EXPECT_EQ(trace, (std::vector<std::string>{"top.began", "highChild.began", "high.began", "low.began", "back.began"}));
}

TEST_F(Input, DrawingOrderHoldsDownTheTreeAndForTheSceneItself) {
  // Drawn in this order: back (z -1, under the scene), the scene, panel's
  // underlay (z -2), panel, badge's shadow (z -1), badge, badge's glow. The
  // topmost hears first; a node never added to the scene does not hear.
  Node* panel = addNode();
  Node* badge = addNode(panel);
  Node* underlay = addNode(panel);
  underlay->setLocalZOrder(-2);
  Node* shadow = addNode(badge);
  shadow->setLocalZOrder(-1);
  Node* glow = addNode(badge);
  Node* back = addNode();
  back->setLocalZOrder(-1);
  Node* outside = Node::create();
  for (auto [n, name] : {std::pair<Node*, const char*>{glow, "glow"},
                         {outside, "outside"},
                         {scene, "scene"},
                         {shadow, "shadow"},
                         {panel, "panel"},
                         {back, "back"},
                         {underlay, "underlay"},
                         {badge, "badge"}}) {
    listen(n, name, false, false);
  }
  events()->injectTouchBegan(0, Vec2(1, 1));
  // The exact reverse of the drawing order. A child with negative z is drawn before its parent, so
  // shadow hears after badge, yet before panel, because badge's whole subtree lies over panel.
  EXPECT_EQ(trace, (std::vector<std::string>{"glow.began", "badge.began", "shadow.began", "panel.began",
                                             "underlay.began", "scene.began", "back.began"}));
}

TEST_F(Input, TakersOfATouchHearItsMovesInTheDrawingOrderOfTheMoment) {
  // Three take the touch, one does not; the bottom taker is raised to the
  // top between the moves.
  Node* bottom = addNode();
  Node* middle = addNode();
  Node* passer = addNode();
  Node* top = addNode();
  listen(bottom, "bottom", true, false);
  listen(middle, "middle", true, false);
  listen(passer, "passer", false, false);
  listen(top, "top", true, false);
  events()->injectTouchBegan(0, Vec2(1, 1));
  events()->injectTouchMoved(0, Vec2(2, 1));
  // Lifts it over the others, which stay at z 0. Who takes the touch was settled at the began, but
  // the order is worked out anew for each dispatch: the next move goes bottom, top, middle. passer
  // did not claim, so it hears no move at all.
  bottom->setLocalZOrder(3);
  events()->injectTouchMoved(0, Vec2(3, 1));
  events()->injectTouchEnded(0, Vec2(3, 1));
  EXPECT_EQ(trace, (std::vector<std::string>{"top.began", "passer.began", "middle.began", "bottom.began", "top.moved",
                                             "middle.moved", "bottom.moved", "bottom.moved", "top.moved",
                                             "middle.moved", "bottom.ended", "top.ended", "middle.ended"}));
}

// One row of the claim table: how two listeners, one drawn over the other, answer the began, and
// the whole trace that one tap must then leave. The lower one never swallows.
struct ClaimCase {
  const char* name;
  bool upperClaims, upperSwallows, lowerClaims;
  std::vector<std::string> expected;
};

// In the third row lower would claim but is never asked, since upper claimed and swallowed. In the
// fourth, upper's swallowing counts for nothing because it returned false, so lower takes the
// touch.
const ClaimCase kClaimCases[] = {
    {"nobody claims: all-at-once gets it",
     false,
     false,
     false,
     {"upper.began", "lower.began", "all.began", "all.moved", "all.ended"}},
    {"claim without swallow: both claimers and all-at-once",
     true,
     false,
     true,
     {"upper.began", "lower.began", "all.began", "upper.moved", "lower.moved", "all.moved", "upper.ended",
      "lower.ended", "all.ended"}},
    {"claim and swallow: nobody below hears", true, true, true, {"upper.began", "upper.moved", "upper.ended"}},
    {"swallowing listener that does not claim lets it pass",
     false,
     true,
     true,
     {"upper.began", "lower.began", "all.began", "lower.moved", "all.moved", "lower.ended", "all.ended"}},
};

class ClaimTable : public Input, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimTable, ClaimAndSwallowDecideWhoHearsTheRest) {
  const ClaimCase& c = GetParam();
  // Added first, so it is drawn under upper and asked after it.
  Node* lower = addNode();
  Node* upper = addNode();
  listen(lower, "lower", c.lowerClaims, false);
  listen(upper, "upper", c.upperClaims, c.upperSwallows);
  // This kind of listener has no claim to give: its call-backs return nothing. It hears each phase
  // after the one-by-one listeners, even if none of them claimed, unless a claimer swallowed the
  // touch.
  auto* all = EventListenerTouchAllAtOnce::create();
  all->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) { trace.push_back("all.began"); };
  all->onTouchesMoved = [this](const std::vector<Touch*>&, Event*) { trace.push_back("all.moved"); };
  all->onTouchesEnded = [this](const std::vector<Touch*>&, Event*) { trace.push_back("all.ended"); };
  events()->addEventListenerWithSceneGraphPriority(all, scene);
  tap();
  EXPECT_EQ(trace, c.expected);
}

// gtest takes only letters, digits and underscores in these names, and they must still differ
// after the replacement. "nobody claims: all" turns into "nobody_claims__all", one underscore for
// the colon and one for the space.
INSTANTIATE_TEST_SUITE_P(Cases, ClaimTable, ::testing::ValuesIn(kClaimCases),
                         [](const ::testing::TestParamInfo<ClaimCase>& i) {
                           std::string s = i.param.name;
                           for (char& ch : s) {
                             // isalnum is undefined for negative values, which a plain char may
                             // hold, hence the cast.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return s;
                         });

TEST_F(Input, FixedPrioritiesGoAroundTheSceneGraph) {
  Node* n = addNode();
  listen(n, "graph", false, false);
  // Registered out of order on purpose: the trace must come out sorted, lowest number first, with
  // the scene graph standing where 0 would be.
  for (int p : {10, -5, -20, 3}) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this, p](Touch*, Event*) {
      trace.push_back("fixed" + std::to_string(p));
      return false;
    };
    events()->addEventListenerWithFixedPriority(l, p);
  }
  auto* zero = EventListenerTouchOneByOne::create();
  events()->addEventListenerWithFixedPriority(zero, 0);  // reserved: refused
  EXPECT_FALSE(zero->isRegistered());
  events()->injectTouchBegan(0, Vec2());
  EXPECT_EQ(trace, (std::vector<std::string>{"fixed-20", "fixed-5", "graph.began", "fixed3", "fixed10"}));
}

TEST_F(Input, TouchArrivesInDesignPointsAndConvertsToTheNode) {
  Node* n = addNode();
  n->setPosition(300, 400);
  n->setScale(2.f);
  Vec2 local;
  Vec2 delta;
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch* t, Event*) {
    local = n->convertTouchToNodeSpace(t);
    // Without the claim the move below would not arrive and delta would stay unset.
    return true;
  };
  l->onTouchMoved = [&](Touch* t, Event*) { delta = t->getDelta(); };
  events()->addEventListenerWithSceneGraphPriority(l, n);
  events()->injectTouchBegan(0, Vec2(310, 420));
  events()->injectTouchMoved(0, Vec2(330, 420));
  // (310 - 300) / 2 = 5 and (420 - 400) / 2 = 10: the position is taken off, then the scale
  // divided out.
  EXPECT_EQ(local, Vec2(5, 10));
  // 330 - 310, in the points of the touch itself, so the node's scale of 2 does not enter.
  EXPECT_EQ(delta, Vec2(20, 0));
}

TEST_F(Input, ListenerChangesDuringADispatchWaitForItsEnd) {
  Node* a = addNode();
  Node* b = addNode();  // above a
  auto* late = EventListenerTouchOneByOne::create();
  late->onTouchBegan = [this](Touch*, Event*) {
    trace.push_back("late.began");
    return false;
  };
  EventListenerTouchOneByOne* la = listen(a, "a", false, false);
  auto* lb = EventListenerTouchOneByOne::create();
  lb->onTouchBegan = [&](Touch*, Event*) {
    trace.push_back("b.began");
    // Added now: hears from the next touch on. Removed now: hears nothing more.
    events()->addEventListenerWithFixedPriority(late, -1);
    // a lies under b and has not had its turn yet. The removal already counts in this dispatch,
    // while the addition above does not.
    events()->removeEventListener(la);
    return false;
  };
  events()->addEventListenerWithSceneGraphPriority(lb, b);
  events()->injectTouchBegan(0, Vec2());
  events()->injectTouchEnded(0, Vec2());
  EXPECT_EQ(trace, (std::vector<std::string>{"b.began"}));
  trace.clear();
  events()->injectTouchBegan(1, Vec2());
  // late now comes ahead of b because -1 goes before the scene graph.
  EXPECT_EQ(trace, (std::vector<std::string>{"late.began", "b.began"}));
}

TEST_F(Input, ClaimerRemovingItselfInBeganGetsNothingMore) {
  Node* n = addNode();
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch*, Event*) {
    trace.push_back("began");
    n->removeFromParent();  // the node and its listener go
    // The claim comes from a listener that has just been removed, so it must not earn it the end
    // of the touch.
    return true;
  };
  l->onTouchEnded = [&](Touch*, Event*) { trace.push_back("ended"); };
  events()->addEventListenerWithSceneGraphPriority(l, n);
  tap();
  EXPECT_EQ(trace, (std::vector<std::string>{"began"}));
  EXPECT_EQ(events()->listenerCount(), 0u);
}

TEST_F(Input, DisabledPausedAndOffSceneListenersHearNothing) {
  Node* n = addNode();
  EventListenerTouchOneByOne* l = listen(n, "n", true, false);
  l->setEnabled(false);
  tap();
  l->setEnabled(true);
  n->pause();
  tap();
  n->resume();
  // Owns the node while it has no parent, so that it can be added again below.
  Ref<Node> held(n);
  n->removeFromParentAndCleanup(false);  // out of the scene, listener kept
  tap();
  // Covers the three taps above: disabled, paused, and out of the scene.
  EXPECT_TRUE(trace.empty());
  // Entering the running scene resumes the node and with it the listener that was kept.
  scene->addChild(n);
  tap();
  EXPECT_EQ(trace, (std::vector<std::string>{"n.began", "n.moved", "n.ended"}));
}

// A node keeps track of its own listeners through removals by hand and
// additions while it is off the scene.
TEST_F(Input, ListenersAddedAndRemovedByHandFollowTheirNode) {
  Node* n = addNode();
  EventListenerTouchOneByOne* first = listen(n, "first", true, false);
  // The node has to forget this listener as well, since entering the scene and the cleanup below
  // both work on the listeners it keeps track of.
  events()->removeEventListener(first);
  Ref<Node> held(n);
  n->removeFromParentAndCleanup(false);
  listen(n, "second", true, false);  // added while off the scene: paused
  tap();
  EXPECT_TRUE(trace.empty());
  scene->addChild(n);
  tap();
  EXPECT_EQ(trace, (std::vector<std::string>{"second.began", "second.moved", "second.ended"}));
  n->removeFromParent();  // with cleanup: the listener goes
  // Zero also shows that the first listener did not stay registered.
  EXPECT_EQ(events()->listenerCount(), 0u);
}

TEST_F(Input, MultipleFingersAreClaimedSeparately) {
  Node* left = addNode();
  std::vector<int> began, ended;
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch* t, Event*) {
    began.push_back(t->getId());
    return t->getLocation().x < 400;  // claims touches on the left half only
  };
  l->onTouchEnded = [&](Touch* t, Event*) { ended.push_back(t->getId()); };
  events()->addEventListenerWithSceneGraphPriority(l, left);
  events()->injectTouchBegan(1, Vec2(100, 0));
  // Heard but not claimed, so the end of finger 2 is not delivered, while finger 1 stays claimed
  // throughout.
  events()->injectTouchBegan(2, Vec2(700, 0));
  events()->injectTouchEnded(2, Vec2(700, 0));
  events()->injectTouchEnded(1, Vec2(100, 0));
  events()->injectTouchEnded(3, Vec2(100, 0));  // never began: ignored
  EXPECT_EQ(began, (std::vector<int>{1, 2}));
  EXPECT_EQ(ended, (std::vector<int>{1}));
}

TEST_F(Input, BackKeyReachesKeyboardListenersInOrder) {
  std::vector<std::string> keys;
  // The node for "dialog" is added last, so it is topmost and hears first. Neither listener stops
  // the key, so both record it.
  for (const char* name : {"map", "dialog"}) {
    auto* k = EventListenerKeyboard::create();
    // name is captured by value because the loop variable is gone by the time the key is injected.
    k->onKeyReleased = [&keys, name](KeyCode code, Event*) {
      if (code == KeyCode::Back) keys.push_back(name);
    };
    events()->addEventListenerWithSceneGraphPriority(k, addNode());
  }
  events()->injectBackKey();
  EXPECT_EQ(keys, (std::vector<std::string>{"dialog", "map"}));
}

TEST_F(Input, NewTouchesAreIgnoredDuringASceneFade) {
  Scene* next = Scene::create();
  // next is not running yet, so its listener stays silent until the switch at 0.5 s.
  listen(next, "next", true, false);
  director()->replaceScene(next, 1.0f);
  director()->frame(0.6);  // past the midpoint: next is running, the fade goes on
  EXPECT_EQ(director()->getRunningScene(), next);
  // The listener's scene is running by now, so it is the fade alone that keeps this touch from it.
  events()->injectTouchBegan(0, Vec2());
  events()->injectTouchEnded(0, Vec2());
  EXPECT_TRUE(trace.empty());
  // 0.4 s of the fade are left, so this step ends it.
  director()->frame(0.5);
  EXPECT_FALSE(director()->isInTransition());
  tap();
  EXPECT_EQ(trace.front(), "next.began");
}

}  // namespace
