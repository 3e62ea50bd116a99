// The exact virtual clock's central promise: however virtual time is cut into
// frames, the same call-backs fire at the same times in the same order and
// the scene ends in the same state.
#include <cmath>
#include <cstdio>
#include <functional>

#include "tests/engine_core/fixture.h"

using namespace engine;

namespace {

class Chunking : public enginetest::EngineTest {
 protected:
  std::string pos(const Node* n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.3f,%.3f)", n->getPositionX(), n->getPositionY());
    return buf;
  }

  // A scene with mixed timers and action sequences; every call-back notes
  // itself (and, for action call-backs, where its own node is).
  void build() {
    Node* a = addNode();
    a->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.37f, Vec2(10, 0)),
                                                        CallFuncN::create([this](Node* n) { note("A" + pos(n)); }),
                                                        DelayTime::create(0.05f))));

    Node* b = addNode();
    b->setPosition(100, 100);
    b->runAction(Sequence::create(
        EaseIn::create(MoveTo::create(0.5f, Vec2(200, 300)), 2.f),
        CallFuncN::create([this](Node* n) { note("B.moved" + pos(n)); }),
        Spawn::create(ScaleTo::create(0.3f, 2.f),
                      Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { note("B.spawn"); }))),
        Repeat::create(Sequence::create(DelayTime::create(0.21f), CallFunc::create([this] { note("B.repeat"); })), 5),
        CallFunc::create([this] { note("B.gone"); }), RemoveSelf::create()));

    // An eased sequence with a call-back in the middle.
    Node* e = addNode();
    e->runAction(EaseSineInOut::create(Sequence::create(MoveBy::create(0.4f, Vec2(0, 40)),
                                                        CallFuncN::create([this](Node* n) { note("E.mid" + pos(n)); }),
                                                        MoveBy::create(0.4f, Vec2(0, 40)))));

    // A sped-up forever loop.
    Node* s = addNode();
    s->runAction(Speed::create(
        RepeatForever::create(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { note("S"); }))),
        1.5f));

    // Timers: repeating with a delay and a count, one-shots that schedule
    // more work, and one that stops another timer.
    Node* t = addNode();
    t->schedule([this](float) { note("T.tick"); }, 0.25f, 20, 0.1f, "tick");
    t->scheduleOnce(
        [this, t](float) {
          note("T.once");
          Node* late = addNode();
          late->runAction(Sequence::create(DelayTime::create(0.7f), CallFunc::create([this] { note("late.action"); })));
          t->scheduleOnce([this](float) { note("T.same-time"); }, 0.f, "now");
          t->scheduleOnce([this](float) { note("T.later"); }, 0.7f, "later");
        },
        1.333f, "once");
    t->scheduleOnce(
        [t, this](float) {
          note("T.stop-tick");
          t->unschedule("tick");
        },
        3.05f, "stopper");

    // Same due time from three sources, queued in this order: X, timer, Y.
    Node* x = addNode();
    x->runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([this] { note("X"); })));
    t->scheduleOnce([this](float) { note("T.at1"); }, 1.f, "at1");
    Node* y = addNode();
    y->runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([this] { note("Y"); })));

    // A node removed by its own timer is gone for a later call-back in
    // the same frame as well as in a later frame.
    Node* doomed = addNode();
    WeakRef<Node> weakDoomed(doomed);
    doomed->scheduleOnce([doomed](float) { doomed->removeFromParent(); }, 0.5f, "die");
    t->scheduleOnce([this, weakDoomed](float) { note(weakDoomed ? "doomed.alive" : "doomed.gone"); }, 0.6f, "look");

    // Frame animation with loops.
    auto tex = std::make_shared<Texture>();
    tex->width = 64;
    tex->height = 32;
    std::vector<SpriteFrame> frames;
    for (int i = 0; i < 4; ++i) {
      SpriteFrame f = SpriteFrame::whole(tex);
      f.rect = Rect(16.f * i, 0, 16, 32);
      f.originalSize = Size(16, 32);
      frames.push_back(f);
    }
    Sprite* anim = Sprite::create();
    scene->addChild(anim);
    anim->runAction(Sequence::create(Animate::create(Animation::createWithSpriteFrames(frames, 0.07f, 3)),
                                     CallFunc::create([this] { note("anim.end"); })));
  }

  std::string finalState() {
    std::string out;
    for (Node* n : scene->getChildren()) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "%s s=%.4f,%.4f o=%d r=%.3f v=%d n=%zu|", pos(n).c_str(), n->getScaleX(),
                    n->getScaleY(), n->getOpacity(), n->getRotation(), n->isVisible() ? 1 : 0,
                    n->getNumberOfRunningActions());
      out += buf;
    }
    return out;
  }

  std::pair<std::vector<std::string>, std::string> run(const std::function<void()>& drive) {
    director()->reset();
    scene = Scene::create();
    director()->runWithScene(scene);
    trace.clear();
    build();
    drive();
    EXPECT_EQ(director()->nowMicros(), 10000000);
    return {trace, finalState()};
  }
};

TEST_F(Chunking, OneLongFrameManyShortOnesAndRandomCutsGiveTheSameTrace) {
  auto oneFrame = run([] { director()->frame(10.0); });
  ASSERT_GT(oneFrame.first.size(), 50u);  // the scene really does things

  auto sixtyHz = run([] {
    for (int i = 0; i < 600; ++i) director()->frame(1.0 / 60.0);
  });
  auto advance = run([] { director()->advance(10.0); });
  auto ragged = run([] {
    // Frames from 1 us to 0.3 s, seeded, ending exactly at 10 s.
    randomSeed(99);
    Micros left = 10000000;
    while (left > 0) {
      Micros step = std::min<Micros>(left, 1 + random31() % 300000);
      director()->frame(microsToSeconds(step));
      left -= step;
    }
  });

  for (const auto* other : {&sixtyHz, &advance, &ragged}) {
    EXPECT_EQ(other->first, oneFrame.first);
    EXPECT_EQ(other->second, oneFrame.second);
  }
}

TEST_F(Chunking, SameTimeCallBacksFireInSchedulingOrderAndTimesAreExact) {
  auto result = run([] { director()->frame(10.0); });
  const auto& t = result.first;
  auto at = [&](const std::string& e) { return std::find(t.begin(), t.end(), e) - t.begin(); };
  // X, the timer and Y are all due at 1 s and were queued in that order.
  EXPECT_LT(at("X@1000000"), at("T.at1@1000000"));
  EXPECT_LT(at("T.at1@1000000"), at("Y@1000000"));
  // A one-shot of 0 s scheduled at 1.333 s fires at 1.333 s, after its maker.
  EXPECT_LT(at("T.once@1333000"), at("T.same-time@1333000"));
  EXPECT_NE(at("late.action@2033000"), static_cast<std::ptrdiff_t>(t.size()));
  // First tick after the delay, then every 0.25 s until stopped at 3.05 s.
  EXPECT_NE(at("T.tick@100000"), static_cast<std::ptrdiff_t>(t.size()));
  EXPECT_NE(at("T.tick@2850000"), static_cast<std::ptrdiff_t>(t.size()));
  EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& s) { return s.rfind("T.tick", 0) == 0; }), 12);
  // The eased sequence's middle call-back: where the sine curve reaches half.
  EXPECT_NE(at("E.mid(0.000,40.000)@400000"), static_cast<std::ptrdiff_t>(t.size()));
  // The animation: 4 frames x 0.07 s x 3 loops.
  EXPECT_NE(at("anim.end@840000"), static_cast<std::ptrdiff_t>(t.size()));
  EXPECT_NE(at("doomed.gone@600000"), static_cast<std::ptrdiff_t>(t.size()));
  // Speed 1.5 of a 0.3 s loop: every 0.2 s.
  EXPECT_NE(at("S@200000"), static_cast<std::ptrdiff_t>(t.size()));
  EXPECT_NE(at("S@400000"), static_cast<std::ptrdiff_t>(t.size()));
}

}  // namespace
