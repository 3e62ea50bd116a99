// Every action kind: where it ends and exactly when; the well-known traps of
// action systems; tags, counts and speed.
#include <cmath>
#include <functional>

#include "tests/engine_core/fixture.h"

using namespace engine;

namespace {

// Runs actions on real nodes while the test steps the director's clock by hand, so an end can be
// checked to the microsecond. Most of the checking is table driven: a row holds a function that
// builds the action and the result expected, and a parameterised test runs it on a new node. The
// tables cover end values, call-backs that disturb their own action, and what composites answer
// about their parts. Single tests between them cover frame animations, easing curves, tags, speed
// and nodes outside the scene.
class Actions : public enginetest::EngineTest {};

// ---- end state and duration ----------------------------------------------

struct EndCase {
  const char* name;
  // A function and not a ready action, because the table is built before any test runs and each
  // test needs an action of its own.
  std::function<Action*()> make;
  // In microseconds, and 0 for actions that finish at once.
  Micros duration;
  // Checks the value really stored, not an equivalent one. RotateTo from 30 to 350 goes the
  // shorter way, 40 degrees back, and ends at -10, while RotateBy 720 is not shortened and ends at
  // 750.
  std::function<void(Node*)> expectEnd;
};

// Every node starts at (10, 20), scale 1, rotation 30, opacity 200, colour
// white, visible.
const EndCase kEndCases[] = {
    {"MoveTo", [] { return MoveTo::create(0.24f, Vec2(100, 50)); }, 240000,
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 50)); }},
    {"MoveBy", [] { return MoveBy::create(0.5f, Vec2(78, -78)); }, 500000,
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(88, -58)); }},
    {"JumpTo", [] { return JumpTo::create(0.4f, Vec2(0, 0), 50.f, 2); }, 400000,
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 0)); }},
    {"JumpBy", [] { return JumpBy::create(0.3f, Vec2(5, 5), 30.f, 3); }, 300000,
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(15, 25)); }},
    {"BezierTo",
     [] {
       // The last pair is the point where the path ends; the first two just bend it.
       return BezierTo::create(0.6f, BezierConfig{{0, 300}, {300, 300}, {300, 0}});
     },
     600000, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(300, 0)); }},
    {"BezierBy",
     [] {
       // Here the points are offsets from the start, so the end is (10, 20) + (40, 0) = (50, 20).
       return BezierBy::create(0.6f, BezierConfig{{0, 300}, {300, 300}, {40, 0}});
     },
     600000, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(50, 20)); }},
    {"ScaleTo", [] { return ScaleTo::create(0.2f, 1.5f); }, 200000,
     [](Node* n) {
       EXPECT_FLOAT_EQ(n->getScaleX(), 1.5f);
       EXPECT_FLOAT_EQ(n->getScaleY(), 1.5f);
     }},
    {"ScaleTo xy", [] { return ScaleTo::create(0.2f, 2.f, 0.5f); }, 200000,
     [](Node* n) {
       EXPECT_FLOAT_EQ(n->getScaleX(), 2.f);
       EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
     }},
    {"ScaleBy", [] { return Sequence::create(ScaleBy::create(0.1f, 2.f), ScaleBy::create(0.1f, 3.f)); }, 200000,
     [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 6.f); }},
    {"ScaleBy xy", [] { return ScaleBy::create(0.1f, -1.f, 2.f); }, 100000,
     [](Node* n) {
       // A negative factor mirrors the node: the scale has to pass through zero and come out at
       // -1.
       EXPECT_FLOAT_EQ(n->getScaleX(), -1.f);
       EXPECT_FLOAT_EQ(n->getScaleY(), 2.f);
     }},
    {"RotateTo shorter way", [] { return RotateTo::create(0.3f, -60.f); }, 300000,
     [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -60.f); }},
    {"RotateTo across 360", [] { return RotateTo::create(0.3f, 350.f); }, 300000,
     [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -10.f); }},
    {"RotateBy", [] { return RotateBy::create(1.f, 720.f); }, 1000000,
     [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 750.f); }},
    {"FadeIn", [] { return FadeIn::create(0.3f); }, 300000, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
    {"FadeOut", [] { return FadeOut::create(0.3f); }, 300000, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
    {"FadeTo", [] { return FadeTo::create(0.3f, 128); }, 300000, [](Node* n) { EXPECT_EQ(n->getOpacity(), 128); }},
    {"TintTo", [] { return TintTo::create(0.3f, 255, 0, 10); }, 300000,
     [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 0, 10)); }},
    {"Show", [] { return Sequence::create(Hide::create(), Show::create()); }, 0,
     [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
    {"Hide", [] { return Hide::create(); }, 0, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
    {"Place", [] { return Place::create(Vec2(7, 8)); }, 0, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(7, 8)); }},
    {"DelayTime", [] { return DelayTime::create(1.25f); }, 1250000,
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 20)); }},
    {"Sequence",
     [] {
       // The parts' times add up, 0.1 + 0.2 + 0.3 = 0.6 s, and the second move starts from where
       // the first one ended.
       return Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), DelayTime::create(0.2f),
                               MoveBy::create(0.3f, Vec2(0, 1)));
     },
     600000, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(11, 21)); }},
    {"Sequence longer than four parts",
     [] {
       // Each part moves by a different amount, so a part lost or run twice shows in the sum: x
       // gains 1 + 2 + 3 and y the same, which gives (16, 26).
       return Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), MoveBy::create(0.1f, Vec2(0, 1)),
                               MoveBy::create(0.1f, Vec2(2, 0)), MoveBy::create(0.1f, Vec2(0, 2)),
                               MoveBy::create(0.1f, Vec2(3, 0)), MoveBy::create(0.1f, Vec2(0, 3)));
     },
     600000, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(16, 26)); }},
    {"Spawn of more than four parts",
     [] {
       // Each part changes another property and ends at another time. The shorter ones must keep
       // their end values until the fade finishes at 0.5 s.
       return Spawn::create(MoveBy::create(0.1f, Vec2(1, 0)), FadeOut::create(0.5f), RotateBy::create(0.2f, 10.f),
                            ScaleTo::create(0.3f, 2.f), TintTo::create(0.4f, 1, 2, 3));
     },
     500000,
     [](Node* n) {
       EXPECT_EQ(n->getPosition(), Vec2(11, 20));
       EXPECT_EQ(n->getOpacity(), 0);
       EXPECT_FLOAT_EQ(n->getRotation(), 40.f);
       EXPECT_FLOAT_EQ(n->getScaleX(), 2.f);
       EXPECT_EQ(n->getColor(), Color3B(1, 2, 3));
     }},
    {"Spawn lasts as the longest",
     [] { return Spawn::create(MoveBy::create(0.1f, Vec2(1, 0)), FadeOut::create(0.7f)); }, 700000,
     [](Node* n) {
       EXPECT_EQ(n->getPosition(), Vec2(11, 20));
       EXPECT_EQ(n->getOpacity(), 0);
     }},
    {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(2, 0)), 4); }, 400000,
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(18, 20)); }},
    {"Repeat 0 times", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(2, 0)), 0); }, 0,
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 20)); }},
    {"Speed", [] { return Speed::create(MoveBy::create(1.f, Vec2(10, 0)), 4.f); }, 250000,
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(20, 20)); }},
    {"EaseBackOut", [] { return EaseBackOut::create(MoveTo::create(0.5f, Vec2(0, 0))); }, 500000,
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 0)); }},
    {"EaseElasticOut", [] { return EaseElasticOut::create(ScaleTo::create(0.5f, 3.f)); }, 500000,
     [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 3.f); }},
    {"EaseBounceOut of a sequence",
     [] {
       // A bounce curve touches the end and falls back several times before it settles, so the
       // second move is finished and partly undone on the way. Both moves must have landed at the
       // end: 10 + 1 + 1 = 12.
       return EaseBounceOut::create(
           Sequence::create(MoveBy::create(0.2f, Vec2(1, 0)), MoveBy::create(0.2f, Vec2(1, 0))));
     },
     400000, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(12, 20)); }},
    {"RemoveSelf", [] { return RemoveSelf::create(); }, 0, [](Node* n) { EXPECT_EQ(n->getParent(), nullptr); }},
    {"Empty sequence", [] { return Sequence::create(nullptr); }, 0, [](Node*) {}},
    {"Trailing nullptr is skipped",
     [] {
       // The inner spawn has a single real part beside its nullptr. Neither nullptr may add time
       // or a step, so the whole lasts 0.1 + 0.1 s.
       return Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), Spawn::create(FadeOut::create(0.1f), nullptr),
                               nullptr);
     },
     200000,
     [](Node* n) {
       EXPECT_EQ(n->getPosition(), Vec2(11, 20));
       EXPECT_EQ(n->getOpacity(), 0);
     }},
};

class ActionEnd : public enginetest::EngineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ActionEnd, EndsOnItsValueExactlyAtItsDuration) {
  const EndCase& c = GetParam();
  Node* n = addNode();
  n->setPosition(10, 20);
  n->setRotation(30);
  // Different from the fades' targets 0, 128 and 255, so a fade that did nothing cannot pass.
  n->setOpacity(200);
  // RemoveSelf takes the node out of the tree, and `expectEnd` still has to read it afterwards.
  Ref<Node> keep(n);
  n->runAction(c.make());
  if (c.duration > 0) {
    // One long frame that stops a microsecond short of the end. MoveTo's 240000 gives a frame of
    // 239999 microseconds, after which the action must still be running. Instant actions have no
    // such moment and skip this.
    director()->frame(microsToSeconds(c.duration - 1));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "finished early";
  }
  // The missing microsecond brings the clock exactly to the duration, so an action that needs any
  // more time fails the count below.
  director()->frame(microsToSeconds(1));
  director()->frame(0);  // a zero frame: instant actions run at the current time
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "still running at its duration";
  c.expectEnd(n);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ActionEnd, ::testing::ValuesIn(kEndCases),
                         [](const ::testing::TestParamInfo<EndCase>& i) {
                           // Test names may hold just letters, digits and underscores, so
                           // "RotateTo across 360" becomes "RotateTo_across_360". Two rows must
                           // not become the same name this way.
                           std::string s = i.param.name;
                           for (char& ch : s) {
                             // The cast matters because isalnum is undefined for a negative char.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return s;
                         });

// `count` frames of 10 x 10 side by side on one picture: frame i starts at x = 10 i.
std::vector<SpriteFrame> stripFrames(int count) {
  auto tex = std::make_shared<Texture>();
  tex->width = 10 * count;
  tex->height = 10;
  std::vector<SpriteFrame> frames;
  for (int i = 0; i < count; ++i) {
    SpriteFrame f = SpriteFrame::whole(tex);
    // The left edge identifies a frame from here on: the tests read getMinX() and get 10 times the
    // frame's number.
    f.rect = Rect(10.f * i, 0, 10, 10);
    f.originalSize = Size(10, 10);
    frames.push_back(f);
  }
  return frames;
}

// A sprite of the game's own kind (a piece is one).
class OwnSprite : public Sprite {};

TEST_F(Actions, FrameAnimationShowsEachFrameInTurnAndCanRestoreTheOriginal) {
  std::vector<SpriteFrame> frames = stripFrames(4);
  // Both kinds of sprite run with and without restoring, since the subclass must show the same
  // frames as the plain sprite.
  const struct {
    bool own, restore;
  } runs[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto& [own, restore] : runs) {
    SCOPED_TRACE(own ? "a sprite subclass" : "a sprite");
    Sprite* s = own ? engine::create<OwnSprite>() : Sprite::create();
    scene->addChild(s);
    // Taken before the animation starts, as the frame to compare with when it is over.
    SpriteFrame original = s->getSpriteFrame();
    Animation* a = Animation::createWithSpriteFrames(frames, 0.1f, 2);
    a->setRestoreOriginalFrame(restore);
    // Four frames of 0.1 s, played twice.
    EXPECT_FLOAT_EQ(a->getDuration(), 0.8f);
    s->runAction(Animate::create(a));
    std::vector<float> shown;
    // The first look comes after 0.1 s, when frame 1 is already due, so the list starts with 10
    // and frame 0 first appears at 0.4 s. The eighth look falls on the end of the animation, which
    // is why the comparison below takes just seven.
    for (int i = 0; i < 8; ++i) {
      director()->frame(0.1);
      shown.push_back(s->getSpriteFrame().rect.getMinX());
    }
    // Frame i of each loop from i * 0.1 s on; at 0.8 s the animation is over.
    EXPECT_EQ(std::vector<float>(shown.begin(), shown.begin() + 7), (std::vector<float>{10, 20, 30, 0, 10, 20, 30}));
    // With restoring on, the frame from before the run is back; with it off, the sprite is left on
    // a frame of the animation.
    EXPECT_EQ(s->isFrameDisplayed(original), restore);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
  }
}

// Between two of its frames a frame animation is left alone at frame ends,
// and so is a wait; at 60 frames a second each frame must still appear at
// the first frame end at or after its moment, however it is wrapped.
TEST_F(Actions, WrappedFrameAnimationsShowEachFrameAtTheFirstFrameEndAfterItsMoment) {
  std::vector<SpriteFrame> frames = stripFrames(3);
  // 3 frames of 0.1 s (6 frames at 60 a second), twice: 0.6 s.
  auto animate = [&] { return Animate::create(Animation::createWithSpriteFrames(frames, 0.1f, 2)); };
  struct Wrap {
    const char* name;
    std::function<Action*()> make;
    // A wait of 0.05 s takes three frame ends at 60 a second.
    int lead;   // frame ends before the animation starts
    // One run lasts 36 frame ends and is over at the 36th, so 35 is the last to check; two runs
    // give 71. The 1000 lies beyond the loop below and so sets no limit.
    int until;  // last frame end (from its start) that shows a running frame
  };
  const Wrap wraps[] = {
      {"bare", [&]() -> Action* { return animate(); }, 0, 35},
      {"after a wait", [&]() -> Action* { return Sequence::create(DelayTime::create(0.05f), animate()); }, 3, 35},
      {"beside a longer wait", [&]() -> Action* { return Spawn::create(DelayTime::create(2.f), animate()); }, 0, 35},
      {"repeated", [&]() -> Action* { return Repeat::create(animate(), 2); }, 0, 71},
      {"for ever", [&]() -> Action* { return RepeatForever::create(animate()); }, 0, 1000},
  };
  for (const Wrap& w : wraps) {
    Sprite* s = Sprite::create();
    scene->addChild(s);
    s->runAction(w.make());
    // Eighty frame ends are enough to pass the end of the longest finite case, at 72.
    for (int f = 1; f <= 80; ++f) {
      director()->frame(1.0 / 60);
      int local = f - w.lead;
      // Before the start and after the end there is no running frame to compare with.
      if (local < 1 || local > w.until) continue;
      // Six frame ends show one picture: local 5 gives frame 0, 6 gives frame 1, 17 gives frame 2,
      // and 18 starts the loop again at 0.
      int expected = (local / 6) % 3;
      ASSERT_EQ(s->getSpriteFrame().rect.getMinX(), 10.f * expected) << w.name << ", frame end " << f;
    }
    s->removeFromParent();
  }
}

TEST_F(Actions, EveryCurveStartsAtZeroEndsAtOneAndOvershootsWhereItShould) {
  struct Curve {
    const char* name;
    // A plain function pointer, so curves that take a second parameter are wrapped in lambdas that
    // capture nothing and fix its value.
    float (*f)(float);
    // Whether the curve leaves the range 0 to 1 somewhere between its ends.
    bool overshoots;
  };
  const Curve curves[] = {
      {"in", [](float t) { return ease::in(t, 2.5f); }, false},
      {"out", [](float t) { return ease::out(t, 2.5f); }, false},
      {"inOut", [](float t) { return ease::inOut(t, 3.f); }, false},
      {"expIn", ease::exponentialIn, false},
      {"expOut", ease::exponentialOut, false},
      {"expInOut", ease::exponentialInOut, false},
      {"sineIn", ease::sineIn, false},
      {"sineOut", ease::sineOut, false},
      {"sineInOut", ease::sineInOut, false},
      {"elasticOut", [](float t) { return ease::elasticOut(t, 0.3f); }, true},
      {"backIn", ease::backIn, true},
      {"backOut", ease::backOut, true},
      {"backInOut", ease::backInOut, true},
      {"bounceIn", ease::bounceIn, false},
      {"bounceOut", ease::bounceOut, false},
      {"bounceInOut", ease::bounceInOut, false},
  };
  for (const Curve& c : curves) {
    // The start may be a thousandth off, but the end may not: the curve has to reach 1 there for
    // an eased action to land on its target.
    EXPECT_NEAR(c.f(0.f), 0.f, 1e-3f) << c.name;
    EXPECT_FLOAT_EQ(c.f(1.f), 1.f) << c.name;
    bool outside = false;
    for (int i = 1; i < 100; ++i) {
      float v = c.f(i / 100.f);
      // The small margin keeps rounding near 0 and 1 from counting as an overshoot.
      outside = outside || v < -1e-4f || v > 1.f + 1e-4f;
    }
    // Works both ways: a curve that strays without being marked fails, and so does a marked one
    // that stays inside.
    EXPECT_EQ(outside, c.overshoots) << c.name;
  }
}

TEST_F(Actions, EaseBackOutMovesPastTheTargetBeforeSettling) {
  Node* n = addNode();
  n->runAction(EaseBackOut::create(MoveTo::create(1.f, Vec2(100, 0))));
  float maxX = 0.f;
  // Sixty frames make up the whole second. The largest x has to be collected on the way, because
  // the final position shows nothing of the overshoot.
  for (int i = 0; i < 60; ++i) {
    director()->frame(1.0 / 60);
    maxX = std::max(maxX, n->getPositionX());
  }
  EXPECT_GT(maxX, 100.f);
  EXPECT_EQ(n->getPosition(), Vec2(100, 0));
}

// ---- the pitfalls --------------------------------------------------------

struct Pitfall {
  const char* name;
  // Builds the action on `n`; call-backs write to `log`.
  std::function<Action*(Node* n, std::vector<std::string>& log)> make;
  // The exact entries in order, so a call-back that fires twice or too late fails as surely as a
  // missing one.
  std::vector<std::string> expected;  // log after 1 s
  // False for the cases that take the node out of the tree; the test then expects the node to be
  // deleted.
  bool nodeStaysInTree;
};

const Pitfall kPitfalls[] = {
    {"call-back inside a spawn fires once",
     [](Node*, std::vector<std::string>& log) {
       // The call-back is over at once while the spawn goes on for 0.5 s, and later steps of the
       // spawn must not fire it again.
       return Spawn::create(CallFunc::create([&log] { log.push_back("cb"); }), DelayTime::create(0.5f));
     },
     {"cb"},
     true},
    {"repeat for ever of a sequence repeats",
     [](Node*, std::vector<std::string>& log) {
       // The test's frames are 0.5 s long, so two rounds of 0.25 s fall into each. A repeat that
       // managed one round per frame would log two ticks and not four.
       return RepeatForever::create(
           Sequence::create(DelayTime::create(0.25f), CallFunc::create([&log] { log.push_back("tick"); })));
     },
     {"tick", "tick", "tick", "tick"},
     true},
    {"call-back stopping its own action fires once, nothing after it",
     [](Node* n, std::vector<std::string>& log) {
       // "after" is due at the same moment as the stop, so the sequence must notice in the middle
       // of a step that it was stopped. The repeat around it must not begin another round either.
       return RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([n, &log] {
                                                       log.push_back("stop");
                                                       n->stopAllActions();
                                                     }),
                                                     CallFunc::create([&log] { log.push_back("after"); })));
     },
     {"stop"},
     true},
    {"call-back removing its own node fires once and is safe",
     [](Node* n, std::vector<std::string>& log) {
       // The node goes away while its own action is still on the call stack, and the rest of that
       // step must neither run "after" nor use the node.
       return Sequence::create(DelayTime::create(0.1f), CallFunc::create([n, &log] {
                                 log.push_back("remove");
                                 n->removeFromParent();
                               }),
                               CallFunc::create([&log] { log.push_back("after"); }));
     },
     {"remove"},
     false},
    {"remove-self ends the sequence",
     [](Node*, std::vector<std::string>& log) {
       // No delay separates the parts, so "after" would run in the same step if RemoveSelf did not
       // end the sequence.
       return Sequence::create(CallFunc::create([&log] { log.push_back("before"); }), RemoveSelf::create(),
                               CallFunc::create([&log] { log.push_back("after"); }));
     },
     {"before"},
     false},
    {"repeat of an instant action stops after its count",
     [](Node*, std::vector<std::string>& log) {
       // The three rounds take no time at all, so the count alone has to end the repeat.
       return Repeat::create(CallFunc::create([&log] { log.push_back("x"); }), 3);
     },
     {"x", "x", "x"},
     true},
    {"zero-duration actions complete in order",
     [](Node* n, std::vector<std::string>& log) {
       // All of this falls due at one moment. The second call-back checks that a move of zero
       // length has already put the node at (5, 5) when the next part runs.
       return Sequence::create(
           CallFunc::create([&log] { log.push_back("a"); }), MoveTo::create(0.f, Vec2(5, 5)),
           CallFunc::create([n, &log] { log.push_back(n->getPosition() == Vec2(5, 5) ? "b-moved" : "b-not-moved"); }),
           DelayTime::create(0.f), Spawn::create(CallFunc::create([&log] { log.push_back("c"); })),
           CallFunc::create([&log] { log.push_back("d"); }));
     },
     {"a", "b-moved", "c", "d"},
     true},
    {"a call-back that runs a new action on its node",
     [](Node* n, std::vector<std::string>& log) {
       // The new action joins the node's list while that list is being stepped. It needs 0.2 s,
       // which the second frame of 0.5 s covers however much of the first one counted for it.
       return Sequence::create(DelayTime::create(0.2f), CallFunc::create([n, &log] {
                                 log.push_back("first");
                                 n->runAction(Sequence::create(DelayTime::create(0.2f),
                                                               CallFunc::create([&log] { log.push_back("second"); })));
                               }));
     },
     {"first", "second"},
     true},
    {"a sequence holding a call-back that stops the sequence from a spawn",
     [](Node* n, std::vector<std::string>& log) {
       // The stop comes from two levels down: the spawn must skip its other part, and the sequence
       // around it must skip what follows.
       return Sequence::create(Spawn::create(CallFunc::create([n, &log] {
                                               log.push_back("s");
                                               n->stopAllActions();
                                             }),
                                             CallFunc::create([&log] { log.push_back("sibling"); })),
                               CallFunc::create([&log] { log.push_back("after"); }));
     },
     {"s"},
     true},
};

class ActionPitfall : public enginetest::EngineTest, public ::testing::WithParamInterface<Pitfall> {};

TEST_P(ActionPitfall, BehavesSoundly) {
  const Pitfall& p = GetParam();
  std::vector<std::string> log;
  Node* n = addNode();
  // Watches for the node's deletion without delaying it.
  WeakRef<Node> weak(n);
  n->runAction(p.make(n, log));
  // Two coarse frames and not many fine ones, so that delays and the call-backs behind them fall
  // due inside a single step.
  director()->frame(0.5);
  director()->frame(0.5);
  EXPECT_EQ(log, p.expected);
  if (p.nodeStaysInTree) {
    // An assertion that ends the test, because the next line uses the node.
    ASSERT_TRUE(weak);
    EXPECT_EQ(n->getParent(), scene);
  } else {
    EXPECT_FALSE(weak) << "a removed node nobody holds is deleted at the frame end";
  }
  director()->advance(1.0);  // nothing more fires, nothing touches freed memory
  // The endless ticking case goes on logging during the extra second, so it is left out here; it
  // is recognised by its four expected ticks.
  if (p.expected != std::vector<std::string>(4, "tick")) {
    EXPECT_EQ(log, p.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ActionPitfall, ::testing::ValuesIn(kPitfalls),
                         [](const ::testing::TestParamInfo<Pitfall>& i) {
                           std::string s = i.param.name;
                           for (char& ch : s) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return s;
                         });

// ---- tags, counts, speed, misuse -----------------------------------------

TEST_F(Actions, TagsStopOneOrAllAndCountsFollow) {
  Node* n = addNode();
  // No time passes in this test, so a change in the counts comes from a stop call and not from an
  // action ending. Two actions share tag 2 to tell stopping one from stopping all.
  for (int tag : {1, 2, 2, 3}) n->runAction(DelayTime::create(5.f))->setTag(tag);
  EXPECT_EQ(n->getNumberOfRunningActions(), 4u);
  EXPECT_EQ(n->getNumberOfRunningActionsByTag(2), 2u);
  ASSERT_NE(n->getActionByTag(3), nullptr);
  EXPECT_EQ(n->getActionByTag(9), nullptr);
  n->stopActionByTag(2);
  EXPECT_EQ(n->getNumberOfRunningActionsByTag(2), 1u);
  n->stopAllActionsByTag(2);
  EXPECT_EQ(n->getNumberOfRunningActionsByTag(2), 0u);
  n->stopActionByTag(42);  // unknown tag: nothing
  // What is left are the actions tagged 1 and 3.
  EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
  n->stopAction(n->getActionByTag(1));
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  n->stopAllActions();
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  // The manager keeps its own total, which has to fall along with the node's count.
  EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, SpeedCanChangeWhileRunning) {
  Node* n = addNode();
  Speed* s = Speed::create(MoveBy::create(1.f, Vec2(100, 0)), 1.f);
  n->runAction(s);
  director()->frame(0.5);
  EXPECT_FLOAT_EQ(n->getPositionX(), 50.f);
  // At speed 0 the action stands still but is not finished: it keeps its place at 50 and stays on
  // the node.
  s->setSpeed(0.f);
  director()->frame(0.5);
  EXPECT_FLOAT_EQ(n->getPositionX(), 50.f);
  s->setSpeed(2.f);
  // Half of the move is left, and at double speed that takes 0.25 s. The new speed applies from
  // now on and does not rescale the time already played.
  director()->frame(0.25);
  EXPECT_FLOAT_EQ(n->getPositionX(), 100.f);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RunningOneActionOnTwoNodesIsRefusedCloneWorks) {
  Node* a = addNode();
  Node* b = addNode();
  Action* move = MoveBy::create(0.2f, Vec2(10, 0));
  a->runAction(move);
  // The action already belongs to the first node, so this call must leave both nodes as they were:
  // nothing starts on the second, and the first still makes its whole move.
  b->runAction(move);
  EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
  // A clone has no node yet and can run beside its original.
  b->runAction(static_cast<MoveBy*>(move)->clone());
  director()->advance(0.2);
  EXPECT_EQ(a->getPosition(), Vec2(10, 0));
  EXPECT_EQ(b->getPosition(), Vec2(10, 0));
  EXPECT_EQ(a->runAction(nullptr), nullptr);
}

TEST_F(Actions, ReversedSequenceComesBack) {
  Node* n = addNode();
  auto* go = Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), JumpBy::create(0.1f, Vec2(0, 5), 9.f, 1),
                              ScaleBy::create(0.1f, 2.f), RotateBy::create(0.1f, 90.f));
  // The way there and its reverse are parts of one sequence, 0.8 s in all. The reverse has to undo
  // the steps by their opposites, such as a scale by 2 with one by a half, to come back to scale
  // 1.
  n->runAction(Sequence::create(go, go->reverse()));
  director()->advance(1.0);
  // The positions get a small tolerance because adding and subtracting floats need not cancel
  // exactly.
  EXPECT_NEAR(n->getPositionX(), 0.f, 1e-4f);
  EXPECT_NEAR(n->getPositionY(), 0.f, 1e-4f);
  EXPECT_FLOAT_EQ(n->getScale(), 1.f);
  EXPECT_FLOAT_EQ(n->getRotation(), 0.f);
}

TEST_F(Actions, ActionsOfANodeNotYetInTheSceneWaitUntilItEnters) {
  Ref<Node> n(Node::create());  // kept: out of the tree it would go at the frame end
  n->runAction(MoveBy::create(1.f, Vec2(10, 0)));
  director()->frame(5.0);
  // The five seconds outside the scene must not count, now or later: after entering, half a second
  // gives x = 5 and not the end of the move.
  EXPECT_EQ(n->getPosition(), Vec2(0, 0));
  scene->addChild(n.get());
  director()->frame(0.5);
  EXPECT_FLOAT_EQ(n->getPositionX(), 5.f);
  n->removeFromParentAndCleanup(false);  // exits: paused, not stopped
  director()->frame(3.0);
  EXPECT_FLOAT_EQ(n->getPositionX(), 5.f);
  scene->addChild(n.get());
  director()->frame(0.5);
  // The move goes on from 5 where it was paused. Had leaving the tree stopped it, x would still be
  // 5.
  EXPECT_FLOAT_EQ(n->getPositionX(), 10.f);
}

// ---- what a composite says about its parts -------------------------------

// The manager lets unseen steps and moments pass on these answers, so a
// composite must give the answer its parts give, however it is built.
struct Classified {
  const char* name;
  std::function<Action*()> make;
  // Expected from `onlyTweensBetweenDue`. It is false for the endless repeat of an instant part
  // and for the sequence under a back curve.
  bool tweensBetweenDue;
  // Expected from `tweensOnly`. One call-back anywhere inside makes it false, and so does
  // repeating for ever.
  bool tweensOnly;
  // In microseconds from the start: the first call-back inside, or the end if there is none. A
  // move of 0.1 s before a call-back gives 100000, two tweens of 0.1 and 0.2 s give 300000, and an
  // endless repeat gives kNever.
  Micros nextActingDue;  // before the first step
};

// Does nothing when it runs; it is there so that a composite holds a part that is not a tween.
FiniteTimeAction* tick() { return CallFunc::create([] {}); }

const Classified kClassified[] = {
    {"moves", [] { return Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), ScaleTo::create(0.2f, 2.f)); },
     true, true, 300000},
    {"move then call-back", [] { return Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), tick(), MoveBy::create(0.1f, Vec2(1, 0))); },
     true, false, 100000},
    {"empty sequence", [] { return Sequence::create(nullptr); }, true, true, 0},
    {"spawn of tweens", [] { return Spawn::create(MoveBy::create(0.1f, Vec2(1, 0)), FadeTo::create(0.3f, 10)); },
     true, true, 300000},
    {"spawn with a call-back inside",
     [] { return Spawn::create(FadeTo::create(0.3f, 10), Sequence::create(DelayTime::create(0.2f), tick())); },
     true, false, 200000},
    {"repeat of tweens", [] { return Repeat::create(Sequence::create(ScaleTo::create(0.1f, 2.f), ScaleTo::create(0.1f, 1.f)), 3); },
     true, true, 600000},
    {"repeat of a call-back", [] { return Repeat::create(tick(), 2); }, true, false, 0},
    {"forever tweening", [] { return RepeatForever::create(Sequence::create(ScaleTo::create(0.1f, 2.f), DelayTime::create(0.1f))); },
     true, false, kNever},
    {"forever of nothing long", [] { return RepeatForever::create(Sequence::create(tick())); }, false, false, kNever},
    {"eased moves", [] { return Sequence::create(EaseIn::create(MoveBy::create(0.1f, Vec2(1, 0)), 2.f), DelayTime::create(0.1f)); },
     true, true, 200000},
    {"a sequence under a curve that goes back",
     [] { return Sequence::create(EaseBackOut::create(Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), MoveBy::create(0.1f, Vec2(1, 0))))); },
     false, false, 0},
};

class ActionClassified : public enginetest::EngineTest, public ::testing::WithParamInterface<Classified> {};

TEST_P(ActionClassified, AnswersAsItsPartsDo) {
  // These actions are not run on a node, so the test has to hold them itself.
  Ref<Action> a(GetParam().make());
  EXPECT_EQ(a->onlyTweensBetweenDue(), GetParam().tweensBetweenDue);
  EXPECT_EQ(a->tweensOnly(), GetParam().tweensOnly);
  EXPECT_EQ(a->nextActingDue(), GetParam().nextActingDue);
  // A clone builds its composite anew, and it has to reach the same answers as the original.
  Ref<Action> copy(a->clone());
  EXPECT_EQ(copy->onlyTweensBetweenDue(), GetParam().tweensBetweenDue);
  EXPECT_EQ(copy->tweensOnly(), GetParam().tweensOnly);
}

INSTANTIATE_TEST_SUITE_P(Table, ActionClassified, ::testing::ValuesIn(kClassified),
                         [](const ::testing::TestParamInfo<Classified>& i) {
                           std::string s = i.param.name;
                           for (char& ch : s) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return s;
                         });

}  // namespace
