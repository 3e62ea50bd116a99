// While nothing draws, the due moments of a node's only action that just end
// and start tween parts are not queued; a look makes the ones that have
// passed. Each case is played with skipping on and off, and everything seen
// on the way must be the same bit for bit: looks from timers at the very
// moments of the boundaries (keyed before and after the action), writes
// right after a start, a second action, a pause, a drawn frame.
#include <functional>
#include <string>

#include "engine/core/headless_backend.h"
#include "tests/engine_core/fixture.h"
#include "tests/engine_core/node_looks.h"

using namespace engine;

namespace {

// Plays scripted scenes twice, with the skipping of unseen action steps off and on, and compares
// the text of every look taken on the way. Each case builds nodes under the given scene, starts
// actions, lets frames pass and reports only through an Eye, which appends one stamped line per
// look. The run without skipping is the reference, so the cases need no expected values of their
// own. A last test asks the clock directly for its next due moment, to show that steps really are
// skipped.
struct Eye {
  std::string seen;
  unsigned looks = 0;
  // The first reading is taken in its own statement because the operands of + have no fixed order,
  // and looksOf must not read the node before readBy does. The running number passed to readBy
  // changes with each look. The time stamp makes a look at the wrong moment differ too.
  void look(Node* n, const char* label) {
    std::string first = enginetest::readBy(looks++, n);
    seen += std::string(label) + ": " + first + "| " + enginetest::looksOf(n) + "@" +
            std::to_string(Director::getInstance()->nowMicros()) + "\n";
  }
};

// The parent holds the node; the returned pointer owns nothing, so a case that removes the node
// and still needs it takes a Ref first.
Node* child(Node* parent) {
  Node* n = Node::create();
  n->setContentSize(Size(40, 30));
  n->setPosition(Vec2(10, 20));
  parent->addChild(n);
  return n;
}

// At the default step 6 frames are 0.1 s, which gives the moments in the cases below.
void unseen(int count, double dt = 1.0 / 60) {
  for (int i = 0; i < count; ++i) Director::getInstance()->frame(dt);
}

// Four moves of 0.1 s, a scale, a spawn, then a call-back that looks.
Sequence* chain(Node* n, Eye& eye) {
  // Counted from the start, the moves end at 0.1, 0.2, 0.3 and 0.4 s, the scale at 0.65, and the
  // spawn at 0.85, when the call-back looks. The call-back keeps a bare node pointer and a
  // reference to the eye, so both must last as long as the action can run.
  return Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 10)),
                          MoveBy::create(0.1f, Vec2(-5, 0)), MoveTo::create(0.1f, Vec2(70, 70)),
                          ScaleTo::create(0.25f, 2.f),
                          Spawn::create(MoveBy::create(0.2f, Vec2(0, -30)), ScaleTo::create(0.1f, 1.f)),
                          CallFunc::create([n, &eye] { eye.look(n, "call-back"); }));
}

struct Case {
  const char* name;
  std::function<void(Scene* scene, Eye& eye)> play;
};

const Case kCases[] = {
    {"timers keyed before and after the chain look at its boundaries",
     [](Scene* scene, Eye& eye) {
       Node* n = child(scene);
       // Scheduled before the action, while "after" below comes later, so at a shared moment such
       // as 0.1 s there is a look from either side of the chain's own step.
       n->schedule([n, &eye](float) { eye.look(n, "timer before"); }, 0.1f, "before");
       n->runAction(chain(n, eye));
       n->schedule([n, &eye](float) { eye.look(n, "timer after"); }, 0.05f, "after");
       unseen(70);
     }},
    {"a write right after the start, and between the boundaries",
     [](Scene* scene, Eye& eye) {
       Node* n = child(scene);
       n->scheduleOnce(
           [n, &eye](float) {
             n->runAction(chain(n, eye));
             n->setPosition(Vec2(-40, 3));  // the first move starts from here
           },
           0.02f, "start");
       unseen(12);
       // At 0.2 s the chain, started at 0.02, is 0.18 s old and inside its second move. Three
       // frames later it is 0.23 s old, so the new scale is written long before the scale step
       // starts at 0.4 and must be what that step starts from.
       n->setPositionY(n->getPositionY() + 7.f);
       unseen(3);
       n->setScale(0.5f);
       unseen(40);
       eye.look(n, "end");
     }},
    {"started between frames, written before the next one",
     [](Scene* scene, Eye& eye) {
       Node* n = child(scene);
       unseen(3);
       n->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(30, 0)), MoveBy::create(0.2f, Vec2(0, 30))));
       n->setPosition(Vec2(100, 100));
       // 0.25 s: the boundary at 0.2 has passed unseen, and the look falls inside the second move.
       unseen(15);
       eye.look(n, "moved");
       unseen(15);
       eye.look(n, "end");
     }},
    {"breathing for ever, looked at after a long while, then a second action",
     [](Scene* scene, Eye& eye) {
       Node* n = child(scene);
       auto* breathe = Sequence::create(ScaleTo::create(0.4f, 0.97f, 1.03f), ScaleTo::create(0.4f, 1.03f, 0.97f));
       // One round is 3 x 0.8 + 0.3 + 0.6 = 3.3 s, so the look after 300 frames (5 s) falls 1.7 s
       // into the second round, in its third breath.
       n->runAction(RepeatForever::create(
           Sequence::create(Repeat::create(breathe, 3), ScaleTo::create(0.3f, 1.f), DelayTime::create(0.6f))));
       unseen(300);
       eye.look(n, "breathing");
       // The node now has two actions, both scaling it, so it is no longer the single-action case;
       // a look each frame follows the overlap and what comes after it.
       n->runAction(Sequence::create(DelayTime::create(0.05f), ScaleTo::create(0.2f, 1.2f)));
       for (int i = 0; i < 30; ++i) {
         unseen(1);
         eye.look(n, "two");
       }
     }},
    {"paused among unseen moments and resumed",
     [](Scene* scene, Eye& eye) {
       Node* n = child(scene);
       n->runAction(chain(n, eye));
       unseen(9);
       // Paused 0.15 s in, with one boundary passed. The 20 paused frames must not count: four
       // frames after resuming, the chain stands at about 0.217 s, in its third move.
       n->pause();
       unseen(20);
       n->resume();
       unseen(4);
       eye.look(n, "resumed");
       unseen(40);
     }},
    {"a drawn frame among unseen ones",
     [](Scene* scene, Eye& eye) {
       Node* n = child(scene);
       n->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.15f, Vec2(9, 0)),
                                                           MoveBy::create(0.15f, Vec2(-9, 4)))));
       unseen(20);
       HeadlessBackend backend;
       Director::getInstance()->setRenderBackend(&backend);
       unseen(3);
       // Taken away before the local backend goes out of scope, as the director was given its
       // address.
       Director::getInstance()->setRenderBackend(nullptr);
       unseen(20);
       eye.look(n, "after");
     }},
    {"leaving the scene among unseen moments, looked at later, put back",
     [](Scene* scene, Eye& eye) {
       Ref<Node> n(child(scene));
       n->runAction(chain(n.get(), eye));
       unseen(9);
       n->removeFromParentAndCleanup(true);  // a pause, then the stop
       unseen(20);
       eye.look(n.get(), "removed");
       scene->addChild(n.get());
       n->runAction(MoveBy::create(0.1f, Vec2(3, 3)));
       unseen(9);
       eye.look(n.get(), "back");
     }},
    {"removed by timers at the very moment of a boundary, keyed before and after",
     [](Scene* scene, Eye& eye) {
       Ref<Node> early(child(scene));
       Ref<Node> late(child(scene));
       // The timers sit on the scene, not on the nodes they remove. At 0.1 s this one, scheduled
       // before the chains, comes ahead of the first move's end; the other, scheduled after them,
       // comes behind it.
       scene->scheduleOnce([&](float) { early->removeFromParentAndCleanup(true); }, 0.1f, "early");
       early->runAction(chain(early.get(), eye));
       late->runAction(chain(late.get(), eye));
       scene->scheduleOnce([&](float) { late->removeFromParentAndCleanup(true); }, 0.1f, "late");
       unseen(30);
       eye.look(early.get(), "early");
       eye.look(late.get(), "late");
     }},
    {"paused, stopped while paused, then started again; stopped while running",
     [](Scene* scene, Eye& eye) {
       Node* paused = child(scene);
       Node* running = child(scene);
       paused->runAction(chain(paused, eye));
       running->runAction(chain(running, eye));
       // Both chains are now 0.233 s old, in the third move. The paused one is stopped there, the
       // running one five frames later in its fourth, so the two must end up differently.
       unseen(14);
       paused->pause();
       unseen(5);
       paused->stopAllActions();
       running->stopAllActions();
       unseen(5);
       paused->runAction(ScaleTo::create(0.1f, 3.f));  // starting looks first
       paused->resume();
       unseen(9);
       eye.look(paused, "paused");
       eye.look(running, "running");
     }},
    {"removed for good: the unseen steps die with the node",
     [](Scene* scene, Eye& eye) {
       Node* n = child(scene);
       n->runAction(chain(n, eye));
       unseen(9);
       // No Ref holds this node, so n must not be used from here on, and its chain's call-back
       // never looks. Everything seen comes from the second node.
       n->removeFromParentAndCleanup(true);
       Node* m = child(scene);  // reuses what the first left
       m->runAction(chain(m, eye));
       unseen(70);
     }},
};

class UnseenMoments : public enginetest::EngineTest, public ::testing::WithParamInterface<int> {
 protected:
  std::string playCase(bool skip) {
    return enginetest::playInACopyOfThisProcess([&] {
      // Set before the case starts any action, so the whole play runs in one mode.
      director()->getActionManager()->setSkipUnseenSteps(skip);
      Eye eye;
      kCases[GetParam()].play(scene, eye);
      return eye.seen;
    });
  }
};

TEST_P(UnseenMoments, EverythingSeenIsWhatEveryMomentWouldShow) {
  SCOPED_TRACE(kCases[GetParam()].name);
  const std::string every = playCase(false);
  // Two empty texts would compare equal, so a case that never looked must fail here.
  ASSERT_FALSE(every.empty());
  EXPECT_EQ(enginetest::firstDifference(playCase(true), every), "");
}

// The parameter is an index into kCases, so a new entry there is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, UnseenMoments, ::testing::Range(0, static_cast<int>(std::size(kCases))));

// The chain's boundaries are not queued while nothing draws: the clock's
// next moment is its call-back's.
class UnseenBoundaries : public enginetest::EngineTest {};

TEST_F(UnseenBoundaries, AreNotQueued) {
  Node* n = child(scene);
  director()->frame(1.0 / 60);
  const Micros start = director()->nowMicros();
  n->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 10)),
                                CallFunc::create([] {})));
  director()->frame(1.0 / 60);
  // Had the end of the first move been queued, the next due moment would be start + 100000.
  EXPECT_EQ(director()->getClock().nextDue(), start + 200000);
  director()->frame(0.1);
  // About 0.117 s after the start the first move is complete, 10 + 10 = 20, and the second has
  // just begun to raise y from 20: the reads bring the skipped boundary up to date.
  EXPECT_FLOAT_EQ(n->getPositionX(), 20.f);
  EXPECT_GT(n->getPositionY(), 20.f);
}

}  // namespace
