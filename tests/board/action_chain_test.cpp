// The board's chains of plain steps must play exactly as the sequences of
// engine parts they stand for. Each case builds one shape both ways, plays
// it with frame-end steps skipped while nothing draws and without, in fresh
// copies of the process, and everything seen on the way (every frame, looks
// at odd moments, call-backs) must be the same bit for bit.
#include <functional>
#include <iterator>
#include <string>

#include "engine/core/actions.h"
#include "game/board/action_chain.h"
#include "tests/engine_core/fixture.h"
#include "tests/engine_core/node_looks.h"

using namespace engine;

namespace {

// One run written out as text, so that runs made in separate processes can be compared as strings.
struct Record {
  std::string seen;
  void look(const Node* n, const char* label) {
    // The clock is part of the line, so a node that looks right at the wrong moment still counts
    // as a difference.
    seen += std::string(label) + " " + enginetest::looksOf(n) + "@" +
            std::to_string(Director::getInstance()->nowMicros()) + "\n";
  }
};

// One shape: its engine sequence and its chain; `call` is the call-back the
// shape carries (if it has one).
struct Shape {
  const char* name;
  // Makers rather than ready actions, so that each run builds its own inside its own copy of the
  // process.
  std::function<Action*(std::function<void()> call)> engineParts;
  std::function<Action*(std::function<void()> call)> chain;
};

const Shape kShapes[] = {
    {"a growth's bounce",
     [](auto) { return Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.15f, 1.f)); },
     [](auto) { return ActionChain::create()->scaleTo(0.2f, 1.2f)->scaleTo(0.15f, 1.f); }},
    {"a score pulse across and up",
     [](auto) { return Sequence::create(ScaleTo::create(0.1f, 1.3f, 0.9f), ScaleTo::create(0.1f, 1.f)); },
     [](auto) { return ActionChain::create()->scaleTo(0.1f, 1.3f, 0.9f)->scaleTo(0.1f, 1.f); }},
    {"a meteor's flight, landing and leaving",
     [](auto call) {
       // RemoveSelf takes the node off its parent while the scene still has looks to make, which
       // is why the scenes hold a Ref to it.
       return Sequence::create(MoveTo::create(0.37f, Vec2(410, 95)), CallFunc::create(call), RemoveSelf::create());
     },
     [](auto call) { return ActionChain::create()->moveTo(0.37f, Vec2(410, 95))->call(call)->removeSelf(); }},
    {"a wait, then the next step of the turn",
     [](auto call) { return Sequence::create(DelayTime::create(0.45f), CallFunc::create(call)); },
     [](auto call) { return ActionChain::create()->wait(0.45f)->call(call); }},
    {"no wait at all",
     [](auto call) { return Sequence::create(DelayTime::create(0.f), CallFunc::create(call)); },
     [](auto call) { return ActionChain::create()->wait(0.f)->call(call); }},
    {"moves, a move with a squash, waits and calls in between",
     [](auto call) {
       // The Spawn moves and scales over the same 0.1 s, which the chain writes as one step. The
       // calls fall due at 0.117 + 0.1 = 0.217 s and at 0.317 s; the last move ends at 0.517 s,
       // followed by a scale that takes no time.
       return Sequence::create(MoveBy::create(0.117f, Vec2(0, -78)), DelayTime::create(0.1f), CallFunc::create(call),
                               Spawn::create(MoveBy::create(0.1f, Vec2(0, -5)), ScaleTo::create(0.1f, 1.04f, 0.89f)),
                               CallFunc::create(call), MoveTo::create(0.2f, Vec2(30, 40)), ScaleTo::create(0.f, 2.f));
     },
     [](auto call) {
       return ActionChain::create()
           ->moveBy(0.117f, Vec2(0, -78))
           ->wait(0.1f)
           ->call(call)
           ->moveByAndScaleTo(0.1f, Vec2(0, -5), 1.04f, 0.89f)
           ->call(call)
           ->moveTo(0.2f, Vec2(30, 40))
           ->scaleTo(0.f, 2.f);
     }},
};

// The underscore keeps the name apart from engine::Scene, which the using-directive brings in and
// play takes.
struct Scene_ {
  const char* name;
  // Plays the shape (made by `make`) on a node of `scene`.
  std::function<void(Scene* scene, const std::function<Action*(std::function<void()>)>& make, Record& out)> play;
};

Node* nodeAt(Node* parent, Vec2 at) {
  Node* n = Node::create();
  n->setContentSize(Size(78, 78));
  n->setPosition(at);
  parent->addChild(n);
  return n;
}

// Looks after each frame, so what a call-back records during the frame stands ahead of that
// frame's own line.
void frames(int count, const Node* n, Record& out, double dt = 1.0 / 60) {
  for (int i = 0; i < count; ++i) {
    Director::getInstance()->frame(dt);
    out.look(n, "frame");
  }
}

const Scene_ kScenes[] = {
    {"alone, frame by frame",
     [](Scene* scene, const auto& make, Record& out) {
       Node* n = nodeAt(scene, Vec2(100, 200));
       Ref<Node> keep(n);
       n->runAction(make([n, &out] { out.look(n, "call"); }));
       // Fifty frames last 0.83 s, enough for the longest shape, which ends at 0.517 s.
       frames(50, n, out);
     }},
    {"beside a jump and a second scale, in long frames, looked at between frames",
     [](Scene* scene, const auto& make, Record& out) {
       Node* n = nodeAt(scene, Vec2(100, 200));
       Ref<Node> keep(n);
       // The timers sit on a node of their own, so they go on when the shape takes n off the
       // scene.
       Node* clock = Node::create();
       scene->addChild(clock);
       // Most of these fall inside a 0.07 s frame: 0.1 lies in the second, 0.217 in the fourth.
       // The latter is also when the longest shape makes its first call.
       for (float at : {0.05f, 0.1f, 0.2f, 0.217f, 0.35f, 0.45f})
         clock->runAction(Sequence::create(DelayTime::create(at), CallFunc::create([n, &out] { out.look(n, "mid"); })));
       // The starting order is part of the case: the jump starts before the shape and the delayed
       // scale after it, so the shape shares position and scale with actions on either side.
       n->runAction(JumpBy::create(0.3f, Vec2(0, 0), 10.f, 1));
       n->runAction(make([n, &out] { out.look(n, "call"); }));
       n->runAction(Sequence::create(DelayTime::create(0.05f), ScaleTo::create(0.2f, 0.5f)));
       frames(6, n, out, 0.07);
       // The short frames end at 0.42 s, so the first long one runs to 0.72 s and must finish the
       // longest shape's move and its closing scale in one go.
       frames(3, n, out, 0.3);
     }},
    {"stopped halfway by its node leaving",
     [](Scene* scene, const auto& make, Record& out) {
       Node* n = nodeAt(scene, Vec2(100, 200));
       Ref<Node> keep(n);
       n->runAction(make([&out] { out.seen += "call\n"; }));
       // Seven frames are 0.1167 s, just short of the longest shape's first move of 0.117 s, so
       // that one is cut off within a step.
       frames(7, n, out);
       n->removeFromParent();
       // Half a second more, in which a call-back that outlived the removal would add its "call"
       // line.
       frames(30, n, out);
     }},
};

class ActionChains : public enginetest::EngineTest,
                     public ::testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  // Plays the case's shape in the case's scene; the parameter holds the index into kShapes, then
  // the one into kScenes. The lambda runs in the copied process, so its clock, actions and skip
  // setting do not carry over to the next play, and only the text comes back.
  std::string play(bool chain, bool skip) {
    const Shape& shape = kShapes[std::get<0>(GetParam())];
    return enginetest::playInACopyOfThisProcess([&] {
      director()->getActionManager()->setSkipUnseenSteps(skip);
      Record out;
      kScenes[std::get<1>(GetParam())].play(scene, chain ? shape.chain : shape.engineParts, out);
      // Counts what still runs at the end, so an action that lingers after its last step shows up
      // even when the node looks right.
      out.seen += std::to_string(director()->getActionManager()->getNumberOfRunningActions()) + " running\n";
      return out.seen;
    });
  }
};

TEST_P(ActionChains, PlayAsTheSequenceOfEnginePartsWould) {
  SCOPED_TRACE(std::string(kShapes[std::get<0>(GetParam())].name) + ", " + kScenes[std::get<1>(GetParam())].name);
  for (bool skip : {false, true}) {
    const std::string parts = play(false, skip);
    // Two empty records would compare as equal, so the engine's own must first show that something
    // was played.
    ASSERT_GT(parts.size(), 200u) << parts;
    EXPECT_EQ(enginetest::firstDifference(parts, play(true, skip)), "") << (skip ? "skipping" : "every step");
  }
}

// The ranges come from the tables' sizes, so a new shape or scene is tested with all the others
// without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, ActionChains,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kShapes))),
                                            ::testing::Range(0, static_cast<int>(std::size(kScenes)))));

}  // namespace
