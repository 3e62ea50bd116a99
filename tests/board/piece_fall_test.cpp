// A vegetable's fall is one action that must play exactly as the sequence of
// engine parts it stands for: a MoveBy per step of the path, each 0.9 times
// as long as the one before, a Spawn of a MoveBy and a ScaleTo for each half
// of the landing bounce, and a CallFunc. Each case is played with both, with
// frame-end steps skipped while nothing draws and without, in fresh copies
// of the process; everything seen on the way must be the same bit for bit.
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/actions.h"
#include "game/board/piece_fall.h"
#include "tests/engine_core/fixture.h"
#include "tests/engine_core/node_looks.h"

using namespace engine;

namespace {

using Path = PieceFall::Path;
using MakeFall = std::function<Action*(const Path&, float squash, std::function<void()> landed)>;

// The fall built from the engine's own parts.
Action* fallFromParts(const Path& path, float squash, std::function<void()> landed) {
  std::vector<FiniteTimeAction*> parts;
  // The steps last 0.117, 0.1053, 0.0948, 0.0853 and 0.0768 s, so five rows take about 0.479 s;
  // the bounce adds 0.18 s.
  float step = 0.9f * 0.13f;
  for (const auto& [dr, dc] : path) {
    // A path entry is a row change, then a column change, so x comes from the second number: {-1,
    // 1} moves the piece 78 points right and 78 down.
    parts.push_back(MoveBy::create(step, Vec2(dc * 78.f, dr * 78.f)));
    step *= 0.9f;
  }
  // The 5 points down are taken back by the next part, so the piece ends on its cell. A squash of
  // 0.04 scales it to 1.04 wide and 0.89 high on the way.
  parts.push_back(Spawn::create(MoveBy::create(0.1f, Vec2(0, -5)), ScaleTo::create(0.1f, 1 + squash, 0.85f + squash)));
  parts.push_back(Spawn::create(MoveBy::create(0.08f, Vec2(0, 5)), ScaleTo::create(0.08f, 1.f)));
  // Being last, the call-back runs only after both halves of the bounce; with a null one no part
  // is added.
  if (landed) parts.push_back(CallFunc::create(std::move(landed)));
  return Sequence::createWithVector(parts);
}

Action* pieceFall(const Path& path, float squash, std::function<void()> landed) {
  return PieceFall::create(path, squash, std::move(landed));
}

struct Record {
  std::string seen;
  void look(const Node* n, const char* label) {
    // The clock goes into every line, so the same look at a different time also counts as a
    // difference.
    seen += std::string(label) + " " + enginetest::looksOf(n) + "@" +
            std::to_string(Director::getInstance()->nowMicros()) + "\n";
  }
};

// Looks once after each frame, never before the first one.
void frames(int count, const Node* n, Record& out, double dt = 1.0 / 60) {
  for (int i = 0; i < count; ++i) {
    Director::getInstance()->frame(dt);
    out.look(n, "frame");
  }
}

Node* pieceAt(Node* parent, Vec2 at) {
  Node* n = Node::create();
  n->setContentSize(Size(78, 78));
  n->setAnchorPoint(Vec2(0.5f, 0.5f));
  n->setPosition(at);
  parent->addChild(n);
  return n;
}

const Path kDown5(5, {-1.f, 0.f});

// The fall is handed in, so one script drives both kinds of fall and only the fall itself can
// differ.
struct Case {
  const char* name;
  std::function<void(Scene* scene, const MakeFall& fall, Record& out)> play;
};

const Case kCases[] = {
    {"a new vegetable falls five rows into its cell",
     [](Scene* scene, const MakeFall& fall, Record& out) {
       Node* p = pieceAt(scene, Vec2(300, 700));
       p->runAction(fall(kDown5, 0.04f, nullptr));
       frames(60, p, out);
     }},
    {"slides left and right on the way down, in frames longer than its moves",
     [](Scene* scene, const MakeFall& fall, Record& out) {
       Node* p = pieceAt(scene, Vec2(300, 700));
       p->runAction(fall({{-1, 0}, {-1, 1}, {-1, -1}, {-1, 0}, {-1, 1}}, 0.09f, nullptr));
       // A frame of 0.1 s is longer than the third move (0.0948 s) and those after it, so one
       // frame can end a move and start the next. The frames of 0.25 s outlast the whole bounce.
       frames(4, p, out, 0.1);
       frames(3, p, out, 0.013);
       frames(4, p, out, 0.25);
     }},
    {"a path longer than any board's column",
     [](Scene* scene, const MakeFall& fall, Record& out) {
       Node* p = pieceAt(scene, Vec2(100, 1500));
       // The 34 steps shrink to a total of about 1.14 s, well inside the 3.3 s played here.
       p->runAction(fall(Path(34, {-1.f, 0.f}), 0.f, nullptr));
       frames(100, p, out, 1.0 / 30);
     }},
    {"a blast nearby jumps it and puts it back while it lands, and it grows meanwhile",
     [](Scene* scene, const MakeFall& fall, Record& out) {
       Node* p = pieceAt(scene, Vec2(300, 700));
       const Vec2 home(300, 700 - 3 * 78);
       p->runAction(fall(Path(3, {-1.f, 0.f}), 0.05f, nullptr));
       // 0.3 s, just short of the 0.317 s that three steps take, so the jump and the growth
       // overlap the bounce. Two actions then change the position and two the scale, and the way
       // they combine must match too.
       frames(18, p, out);
       p->runAction(Sequence::create(JumpBy::create(0.3f, Vec2(0, 0), 10.f, 1),
                                     CallFunc::create([p, home] { p->setPosition(home); })));
       p->runAction(Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.15f, 1.f)));
       frames(40, p, out);
     }},
    {"looks at odd moments between frame ends, and a call-back that reads it as it lands",
     [](Scene* scene, const MakeFall& fall, Record& out) {
       Node* p = pieceAt(scene, Vec2(300, 700));
       Node* clock = Node::create();
       scene->addChild(clock);
       // The moves end at 0.117, 0.222 and 0.317 s and the bounce at 0.497 s, so these looks fall
       // within moves, on a boundary, in the bounce and after it.
       for (float at : {0.05f, 0.117f, 0.2f, 0.31f, 0.333f, 0.4f, 0.52f})
         clock->runAction(Sequence::create(DelayTime::create(at), CallFunc::create([p, &out] { out.look(p, "mid"); })));
       p->runAction(fall({{-1, 0}, {-1, 0}, {-1, 1}}, 0.02f, [p, &out] { out.look(p, "landed"); }));
       frames(50, p, out);
       frames(2, p, out, 0.5);
     }},
    {"a call-back that takes the piece off the board ends the fall there",
     [](Scene* scene, const MakeFall& fall, Record& out) {
       Node* p = pieceAt(scene, Vec2(300, 700));
       // The piece is still looked at after it has left its parent, so this reference has to keep
       // it alive.
       Ref<Node> keep(p);
       p->runAction(fall(kDown5, 0.07f, [p, &out] {
         out.look(p, "landed");
         p->removeFromParent();
       }));
       frames(60, p, out);
       // An action left running by only one of the two falls shows up here.
       out.seen += std::to_string(Director::getInstance()->getActionManager()->getNumberOfRunningActions()) + " running\n";
     }},
    {"taken off the board in the middle of its fall",
     [](Scene* scene, const MakeFall& fall, Record& out) {
       Node* p = pieceAt(scene, Vec2(300, 700));
       Ref<Node> keep(p);
       // Removal comes after 0.2 s, before the steps are over; a call-back made by one fall alone
       // would put an extra line in its record.
       p->runAction(fall(kDown5, 0.03f, [&out] { out.seen += "landed\n"; }));
       frames(12, p, out);
       p->removeFromParent();
       frames(40, p, out);
     }},
};

class PieceFalls : public enginetest::EngineTest, public ::testing::WithParamInterface<int> {
 protected:
  std::string play(const MakeFall& fall, bool skip) {
    // Nodes, clock and running actions of one play cannot reach the next; only the text comes
    // back.
    return enginetest::playInACopyOfThisProcess([&] {
      director()->getActionManager()->setSkipUnseenSteps(skip);
      Record out;
      kCases[GetParam()].play(scene, fall, out);
      return out.seen;
    });
  }
};

TEST_P(PieceFalls, PlaysAsTheSequenceOfEnginePartsWould) {
  SCOPED_TRACE(kCases[GetParam()].name);
  for (bool skip : {false, true}) {
    const std::string parts = play(fallFromParts, skip);
    // Two empty records would compare as equal, so the record from the parts must first hold
    // something.
    ASSERT_GT(parts.size(), 200u) << parts;
    EXPECT_EQ(enginetest::firstDifference(parts, play(pieceFall, skip)), "") << (skip ? "skipping" : "every step");
  }
}

// The range runs over indices into kCases, so a case added there is played without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, PieceFalls, ::testing::Range(0, static_cast<int>(std::size(kCases))));

}  // namespace
