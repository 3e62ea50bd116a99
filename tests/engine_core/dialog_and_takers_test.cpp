// What the headless driver reads from the engine: dialogs heard as they
// enter and leave the running scene, and which nodes took a touch.
#include "tests/engine_core/fixture.h"

using namespace engine;

namespace {

class Dialogs : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Node::setDialogObserver(
        [this](Node* n, bool open) { trace.push_back(n->getName() + (open ? " open" : " close")); });
  }
  void TearDown() override {
    Node::setDialogObserver(nullptr);
    EngineTest::TearDown();
  }
  Node* dialog(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    n->setDialog(true);
    return n;
  }
};

TEST_F(Dialogs, OpenOnEnteringTheRunningSceneAndCloseOnLeavingIt) {
  Node* shop = dialog("shop");
  Node* inner = dialog("confirm");
  shop->addChild(inner);  // not running yet: nothing
  EXPECT_TRUE(trace.empty());
  scene->addChild(shop);    // both enter
  Node* plain = addNode();  // an unmarked node is never told
  plain->removeFromParent();
  shop->removeFromParent();  // both leave
  EXPECT_EQ(trace, (std::vector<std::string>{"shop open", "confirm open", "shop close", "confirm close"}));
}

TEST_F(Dialogs, MarkingARunningNodeOpensItAndUnmarkingClosesIt) {
  Node* banner = addNode();
  banner->setName("banner");
  banner->setDialog(true);
  banner->setDialog(true);  // no change, no second open
  banner->setDialog(false);
  EXPECT_EQ(trace, (std::vector<std::string>{"banner open", "banner close"}));
}

TEST_F(Dialogs, ASceneReplacedClosesItsDialogsAndOpensTheNewOnes) {
  scene->addChild(dialog("old"));
  Scene* next = Scene::create();
  next->addChild(dialog("new"));
  director()->replaceScene(next);
  director()->frame(1.0 / 60);
  EXPECT_EQ(trace, (std::vector<std::string>{"old open", "old close", "new open"}));
}

class TouchTakers : public enginetest::EngineTest {
 protected:
  EventDispatcher* events() { return director()->getEventDispatcher(); }
  void listen(Node* node, bool claim, bool swallow) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [claim](Touch*, Event*) { return claim; };
    events()->addEventListenerWithSceneGraphPriority(l, node);
  }
};

TEST_F(TouchTakers, AreTheNodesThatClaimedUntilASwallowerInTheOrderTheyHeard) {
  Node* below = addNode();
  Node* middle = addNode();
  Node* passer = addNode();  // hears first, does not claim
  listen(below, true, false);
  listen(middle, true, true);
  listen(passer, false, false);
  events()->injectTouchBegan(0, Vec2(1, 1));
  EXPECT_EQ(events()->touchTakers(0), (std::vector<Node*>{middle}));  // it swallowed: below never heard
  events()->injectTouchEnded(0, Vec2(1, 1));
  EXPECT_TRUE(events()->touchTakers(0).empty());
}

TEST_F(TouchTakers, LeaveOutANodeDestroyedWhileTheTouchIsDown) {
  Node* first = addNode();
  Node* second = addNode();
  listen(first, true, false);
  listen(second, true, false);
  events()->injectTouchBegan(0, Vec2(1, 1));
  EXPECT_EQ(events()->touchTakers(0), (std::vector<Node*>{second, first}));
  second->removeFromParent();
  director()->frame(1.0 / 60);  // the pool lets go of it
  EXPECT_EQ(events()->touchTakers(0), (std::vector<Node*>{first}));
}

}  // namespace
