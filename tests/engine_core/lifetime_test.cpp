// Nodes are reference counted and removal is final: nothing of a removed
// node fires, nothing runs on a destroyed one, and nothing leaks. Run under
// AddressSanitizer, a wrong answer here is a crash report.
#include "tests/engine_core/fixture.h"

using namespace engine;

namespace {

class Lifetime : public enginetest::EngineTest {
 protected:
  // A node with every kind of pending call-back: a timer, a one-shot, an
  // action sequence ending in a call-back, a per-frame update and a touch
  // listener. Each one notes its name when it fires.
  Node* busyNode(Node* parent, const std::string& name) {
    Node* n = addNode(parent);
    n->setContentSize(Size(800, 1280));
    n->schedule([this, name](float) { note(name + ".timer"); }, 0.1f, "timer");
    n->scheduleOnce([this, name](float) { note(name + ".once"); }, 0.5f, "once");
    n->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this, name] { note(name + ".action"); })));
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this, name](Touch*, Event*) {
      note(name + ".touch");
      return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    return n;
  }
};

TEST_F(Lifetime, RemovingAParentStopsEverythingOfItsSubtreeAtOnce) {
  Node* parent = addNode();
  WeakRef<Node> child(busyNode(parent, "child"));
  WeakRef<Node> grandchild(busyNode(child.get(), "grandchild"));
  director()->frame(0.05);
  parent->removeFromParent();
  EXPECT_TRUE(child) << "alive until the running call-back (here: none) ends";
  director()->frame(1.0);
  EXPECT_FALSE(child);
  EXPECT_FALSE(grandchild);
  director()->getEventDispatcher()->injectTouchBegan(0, Vec2(10, 10));
  director()->frame(1.0);
  EXPECT_TRUE(trace.empty()) << trace.front();
  EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
  EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(director()->getEventDispatcher()->listenerCount(), 0u);
}

TEST_F(Lifetime, ARemovedNodeStillHeldElsewhereFiresNothingMore) {
  Ref<Node> held(busyNode(scene, "held"));
  held->removeFromParent();  // with cleanup
  director()->frame(2.0);
  EXPECT_TRUE(trace.empty());
  // Re-added, it is a fresh node: nothing of the old schedule comes back.
  scene->addChild(held.get());
  director()->frame(2.0);
  EXPECT_TRUE(trace.empty());
}

TEST_F(Lifetime, RemovingWithoutCleanupPausesAndReAddingResumes) {
  Ref<Node> n(busyNode(scene, "n"));
  director()->frame(0.15);  // one tick
  n->removeFromParentAndCleanup(false);
  director()->frame(3.0);
  EXPECT_EQ(trace, (std::vector<std::string>{"n.timer@100000"}));
  scene->addChild(n.get());  // 3.15 s: the action had 0.15 s left, the one-shot 0.35 s
  director()->frame(0.4);
  // Same due time: the timer was scheduled before the action and the one-shot.
  EXPECT_EQ(trace, (std::vector<std::string>{"n.timer@100000", "n.timer@3200000", "n.timer@3300000", "n.action@3300000",
                                             "n.timer@3400000", "n.timer@3500000", "n.once@3500000"}));
}

// A node whose exit code, after the base exit, takes one of its children out
// of the subtree that is leaving, while a removal with cleanup is under way.
class Mover : public Node {
 public:
  std::function<void()> afterExit;
  void onExit() override {
    Node::onExit();
    if (afterExit) afterExit();
  }
};

struct MovedOutCase {
  const char* name;
  bool reAddAtOnce;  // into the running scene, from the exit code
  std::vector<std::string> trace;
};

void PrintTo(const MovedOutCase& c, std::ostream* os) { *os << c.name; }

class ChildMovedOutOnExit : public Lifetime, public ::testing::WithParamInterface<MovedOutCase> {};

// The child left the subtree before the cleanup reached it: it is paused as
// any node that left without cleanup, and goes on from where it stood when
// it is back in the scene.
TEST_P(ChildMovedOutOnExit, KeepsItsTimersAndActionsPausedUntilItEntersAgain) {
  const MovedOutCase& c = GetParam();
  Mover* mover = create<Mover>();
  scene->addChild(mover);
  Ref<Node> child(addNode(mover));
  child->schedule([this](float) { note("timer"); }, 0.1f, "timer");
  child->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { note("action"); })));
  mover->afterExit = [&] {
    child->removeFromParentAndCleanup(false);
    if (c.reAddAtOnce) scene->addChild(child.get());
  };
  director()->frame(0.15);
  mover->removeFromParent();
  director()->frame(1.0);  // to 1.15 s
  if (!c.reAddAtOnce) scene->addChild(child.get());
  director()->frame(0.2);
  EXPECT_EQ(trace, c.trace);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChildMovedOutOnExit,
    ::testing::Values(
        MovedOutCase{"KeptAside", false, {"timer@100000", "timer@1200000", "timer@1300000", "action@1300000"}},
        MovedOutCase{"IntoTheScene",
                     true,
                     {"timer@100000", "timer@200000", "timer@300000", "action@300000", "timer@400000", "timer@500000",
                      "timer@600000", "timer@700000", "timer@800000", "timer@900000", "timer@1000000",
                      "timer@1100000", "timer@1200000", "timer@1300000"}}),
    [](const ::testing::TestParamInfo<MovedOutCase>& info) { return std::string(info.param.name); });

TEST_F(Lifetime, ACallBackMayRemoveAndReleaseOtherNodesWithPendingCallBacks) {
  // One call-back destroys a node whose call-backs are due at the same time.
  Node* victim = busyNode(scene, "victim");
  Node* killer = addNode();
  killer->scheduleOnce(
      [this, victim](float) {
        note("killer");
        victim->removeFromParent();
      },
      0.3f, "kill");  // the victim's action is due at 0.3 too, queued earlier
  director()->frame(1.0);
  EXPECT_EQ(trace, (std::vector<std::string>{"victim.timer@100000", "victim.timer@200000", "victim.timer@300000",
                                             "victim.action@300000", "killer@300000"}));
}

TEST_F(Lifetime, ANodeDestroyedInsideItsOwnTimerIsSafe) {
  Node* n = addNode();
  WeakRef<Node> weak(n);
  n->retain();  // someone else's reference, dropped in the call-back
  n->removeFromParent();
  scene->addChild(n);
  n->release();
  int calls = 0;
  n->schedule(
      [&calls, n](float) {
        ++calls;
        n->removeFromParent();
      },
      0.1f, "t");
  director()->frame(1.0);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(weak);
}

TEST_F(Lifetime, DestroyingASpriteMidAnimationTouchesNothingOfIt) {
  // A running frame animation that restores its frame on stop must not
  // reach into a sprite that is being destroyed.
  auto tex = std::make_shared<Texture>();
  tex->width = tex->height = 8;
  Animation* a = Animation::createWithSpriteFrames({SpriteFrame::whole(tex), SpriteFrame::whole(tex)}, 0.1f, 5);
  a->setRestoreOriginalFrame(true);
  Ref<Sprite> s(Sprite::create());
  s->runAction(Animate::create(a));
  scene->addChild(s.get());
  director()->frame(0.15);
  s->removeFromParentAndCleanup(false);  // still running, paused
  s.reset();
  director()->frame(1.0);
  EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(Lifetime, CreatedAndNeverAddedIsDeletedAtTheFrameEnd) {
  WeakRef<Node> loose(Node::create());
  WeakRef<Sprite> kept;
  Ref<Sprite> owner(Sprite::create());
  kept = owner.get();
  WeakRef<Action> action(MoveBy::create(1.f, Vec2()));
  WeakRef<EventListener> listener(EventListenerKeyboard::create());
  EXPECT_TRUE(loose);
  director()->frame(0.0);
  EXPECT_FALSE(loose);
  EXPECT_FALSE(action);
  EXPECT_FALSE(listener);
  EXPECT_TRUE(kept);
  owner.reset();
  EXPECT_FALSE(kept);
}

TEST_F(Lifetime, EveryCopyOfAWeakHandleSeesTheObjectGoAndOutlivesIt) {
  Node* n = Node::create();
  Ref<Node> owner(n);
  director()->frame(0.0);  // the pool lets go: only `owner` holds it
  WeakRef<Node> first(n);
  WeakRef<Node> copied(first);
  WeakRef<Node> moved(WeakRef<Node>{n});
  WeakRef<Node> assigned;
  assigned = copied;
  WeakRef<Node> cleared(n);
  cleared = WeakRef<Node>();
  for (const WeakRef<Node>* w : {&first, &copied, &moved, &assigned}) EXPECT_EQ(w->get(), n);
  EXPECT_TRUE(cleared.expired());
  owner.reset();
  for (const WeakRef<Node>* w : {&first, &copied, &moved, &assigned}) EXPECT_TRUE(w->expired());
  // Handles made, copied and dropped after the object died still agree.
  WeakRef<Node> late(first);
  first = WeakRef<Node>();
  EXPECT_TRUE(late.expired());
  EXPECT_TRUE(copied.expired());
}

TEST_F(Lifetime, WeakHandleGuardsADeferredCallBack) {
  Node* dialog = addNode();
  WeakRef<Node> weak(dialog);
  int shown = 0;
  // A call-back that outlives the dialog (a host answer, a later timer).
  director()->getScheduler()->scheduleOnce(
      [weak, &shown](float) {
        if (Node* d = weak.get()) {
          d->setVisible(true);
          ++shown;
        }
      },
      this, 1.f, false, "answer");
  director()->frame(0.5);
  dialog->removeFromParent();  // nobody holds it: gone before time moves on
  director()->frame(2.0);
  EXPECT_EQ(shown, 0);
  director()->getScheduler()->unscheduleAllForTarget(this);
}

TEST_F(Lifetime, ReplacingTheSceneEndsTheOldScenesCallBacks) {
  busyNode(scene, "old");
  WeakRef<Scene> oldScene(scene);
  director()->frame(0.05);
  director()->replaceScene(Scene::create());
  director()->frame(2.0);
  EXPECT_FALSE(oldScene);
  EXPECT_TRUE(trace.empty());
}

TEST_F(Lifetime, ResetDropsEverythingPending) {
  busyNode(scene, "n");
  director()->postToMainThread([this] { note("posted"); });
  director()->reset();
  EXPECT_EQ(director()->nowMicros(), 0);
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  director()->frame(2.0);
  EXPECT_TRUE(trace.empty());
  scene = Scene::create();
  director()->runWithScene(scene);
}

}  // namespace
