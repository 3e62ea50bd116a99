// While nothing draws, frame-end steps of plain tweens are skipped and made
// up when someone looks. Each case is played twice, skipping on and off, and
// everything seen on the way must be the same bit for bit: the node's
// properties read by whichever path comes first (getter, setter, transform,
// displayed colour, bounding box), call-backs reading mid-frame, writes
// between frames, stops, pauses, several writers on one node.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/headless_backend.h"
#include "tests/engine_core/fixture.h"
#include "tests/engine_core/node_looks.h"

using namespace engine;

namespace {

// What the looks at nodes saw, one line each. The first reader changes from
// look to look (each path must make the owed steps by itself); the rest
// follow.
struct Looker {
  std::string seen;
  unsigned looks = 0;
  std::size_t owing = 0;  // nodes found owing steps

  void look(Node* n, const char* label) {
    check(n);
    std::string first = enginetest::readBy(looks++, n);
    seen += std::string(label) + ": " + first + "| " + enginetest::looksOf(n) + "@" +
            std::to_string(Director::getInstance()->nowMicros()) + "\n";
  }
  // Only notes whether the node owes steps (before a write or a stop).
  void check(Node* n) {
    if (Director::getInstance()->getActionManager()->owesSteps(n)) ++owing;
  }
};

// Not a plain tween: keeps its node beside another one, reading it at every
// step (so in the middle of a frame end).
class Follow : public ActionInterval {
 public:
  static Follow* create(float seconds, const Node* watched) {
    auto* f = new Follow(secondsToMicros(seconds), watched);
    f->autorelease();
    return f;
  }
  void update(float) override {
    if (target_) target_->setPosition(watched_->getPosition() + Vec2(watched_->getScaleX(), 5.f));
  }
  Follow* clone() const override { return create(getDuration(), watched_); }

 private:
  Follow(Micros d, const Node* watched) : ActionInterval(d), watched_(watched) {}
  const Node* watched_;
};

struct Case {
  const char* name;
  // Builds nodes below `scene`, runs actions and frames, looks on the way.
  std::function<void(Scene* scene, Looker& eye)> play;
};

Node* child(Node* parent, const Vec2& at = Vec2(10, 20)) {
  Node* n = Node::create();
  n->setContentSize(Size(40, 30));
  n->setAnchorPoint(Vec2(0.5f, 0.5f));
  n->setPosition(at);
  parent->addChild(n);
  return n;
}

void frames(int count, Node* n, Looker& eye, double dt = 1.0 / 60) {
  for (int i = 0; i < count; ++i) {
    Director::getInstance()->frame(dt);
    eye.look(n, "frame");
  }
}

void framesUnseen(int count, double dt = 1.0 / 60) {
  for (int i = 0; i < count; ++i) Director::getInstance()->frame(dt);
}

// A sprite showing the first of `count` frames of one strip, each frame a
// different size (so a frame change moves the sprite's corners too).
Sprite* animatedSprite(Node* parent, int count, std::vector<SpriteFrame>& frames, const Vec2& at = Vec2(30, 40)) {
  auto tex = std::make_shared<Texture>();
  tex->name = "strip" + std::to_string(count);
  tex->width = 20 * count;
  tex->height = 20;
  frames.clear();
  for (int i = 0; i < count; ++i) {
    SpriteFrame f = SpriteFrame::whole(tex);
    f.rect = Rect(20.f * i, 0, 10.f + i, 20);
    f.originalSize = Size(10.f + i, 20.f - i);
    frames.push_back(f);
  }
  Sprite* s = Sprite::createWithSpriteFrame(frames[0]);
  s->setPosition(at);
  parent->addChild(s);
  return s;
}

Animate* animate(const std::vector<SpriteFrame>& frames, float delay, unsigned loops = 1, bool restore = false) {
  Animation* a = Animation::createWithSpriteFrames(frames, delay, loops);
  a->setRestoreOriginalFrame(restore);
  return Animate::create(a);
}

const Case kCases[] = {
    {"a scale read mid-frame from a timer",
     [](Scene* scene, Looker& eye) {
       Node* n = child(scene);
       n->runAction(ScaleTo::create(1.f, 2.f, 0.5f));
       n->schedule([n, &eye](float) { eye.look(n, "timer"); }, 0.105f, "look");
       framesUnseen(70);
     }},
    {"a write between frames under a running move",
     [](Scene* scene, Looker& eye) {
       Node* n = child(scene);
       n->runAction(MoveBy::create(1.f, Vec2(100, -40)));
       n->runAction(RotateBy::create(0.7f, 95.f));
       for (int i = 0; i < 8; ++i) {
         framesUnseen(5);
         eye.check(n);
         n->setPositionX(n->getPositionX() + 3.f);  // the write lands after the step it follows
         framesUnseen(2);
         n->setPosition(Vec2(7.f * i, 2.f));
         eye.look(n, "moved");
         framesUnseen(1);
         n->setRotation(11.f * i);
         n->setScale(1.f + 0.1f * i);
         eye.look(n, "turned");
       }
       frames(10, n, eye);
     }},
    {"an owing action stopped, by itself, by tag, all at once",
     [](Scene* scene, Looker& eye) {
       Node* a = child(scene);
       Node* b = child(scene);
       Node* c = child(scene);
       Action* move = a->runAction(MoveTo::create(1.f, Vec2(300, 300)));
       b->runAction(FadeTo::create(1.f, 10))->setTag(4);
       c->runAction(TintTo::create(1.f, 0, 100, 200));
       c->runAction(ScaleBy::create(1.f, 3.f));
       framesUnseen(13);
       for (Node* n : {a, b, c}) eye.check(n);
       a->stopAction(move);
       b->stopActionByTag(4);
       c->stopAllActions();
       framesUnseen(5);
       for (Node* n : {a, b, c}) eye.look(n, "stopped");
     }},
    {"an owing node paused and resumed",
     [](Scene* scene, Looker& eye) {
       Node* n = child(scene);
       n->runAction(Sequence::create(ScaleTo::create(0.5f, 1.5f), MoveBy::create(0.5f, Vec2(50, 0)), nullptr));
       framesUnseen(17);
       eye.check(n);
       n->pause();
       framesUnseen(20);
       n->resume();
       eye.look(n, "resumed");
       frames(40, n, eye);
     }},
    {"two writers of one property, and breathing under a pop",
     [](Scene* scene, Looker& eye) {
       Node* n = child(scene);
       auto* breathe = Sequence::create(ScaleTo::create(0.4f, 0.97f, 1.03f), ScaleTo::create(0.4f, 1.03f, 0.97f));
       n->runAction(RepeatForever::create(
           Sequence::create(Repeat::create(breathe, 3), ScaleTo::create(0.3f, 1.f), DelayTime::create(0.6f))));
       n->runAction(Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.15f, 1.f)));
       n->runAction(MoveBy::create(0.5f, Vec2(0, -78)));
       n->runAction(Sequence::create(DelayTime::create(0.1f), MoveBy::create(0.6f, Vec2(78, 0))));
       n->runAction(RepeatForever::create(Sequence::create(RotateBy::create(0.3f, 10.f), RotateBy::create(0.3f, -10.f))));
       frames(40, n, eye);
       framesUnseen(200);
       frames(5, n, eye);
     }},
    {"actions started on a node that owes steps stack on what it shows",
     [](Scene* scene, Looker& eye) {
       Node* n = child(scene);
       n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
       n->runAction(FadeOut::create(2.f));
       framesUnseen(9);
       n->runAction(MoveBy::create(0.5f, Vec2(0, 40)));  // reads the position the first move left
       n->runAction(FadeTo::create(0.3f, 255));
       framesUnseen(11);
       n->runAction(EaseOut::create(Spawn::create(ScaleTo::create(0.6f, 1.5f), MoveBy::create(0.6f, Vec2(0, 70))), 2.f));
       n->runAction(EaseBackOut::create(MoveTo::create(0.4f, Vec2(5, 5))));
       frames(50, n, eye);
     }},
    {"a call-back at a due moment reads the node and its sibling",
     [](Scene* scene, Looker& eye) {
       Node* a = child(scene);
       Node* b = child(scene);
       b->runAction(JumpBy::create(1.2f, Vec2(40, 0), 30.f, 3));
       a->runAction(BezierTo::create(1.f, BezierConfig{{0, 90}, {90, 90}, {90, 0}}));
       a->runAction(Sequence::create(MoveBy::create(0.31f, Vec2(5, 5)), CallFunc::create([a, b, &eye] {
                                       eye.look(a, "due");
                                       eye.look(b, "due sibling");
                                     }),
                                     MoveBy::create(0.2f, Vec2(-5, 0)), nullptr));
       framesUnseen(80);
       eye.look(a, "end");
       eye.look(b, "end");
     }},
    {"a child seen through its moving, fading, tinted parents",
     [](Scene* scene, Looker& eye) {
       Node* top = child(scene, Vec2(100, 100));
       Node* mid = child(top);
       Node* leaf = child(mid);
       top->runAction(MoveBy::create(1.f, Vec2(-30, 70)));
       top->runAction(FadeTo::create(0.8f, 90));
       mid->runAction(RotateTo::create(0.9f, 200.f));
       mid->runAction(TintTo::create(0.9f, 100, 20, 30));
       leaf->runAction(ScaleTo::create(0.5f, -1.f, 2.f));
       frames(70, leaf, eye);
     }},
    {"a node read in the middle of a frame end, between the slots of its own tweens",
     [](Scene* scene, Looker& eye) {
       // Slots freed earlier in the process are taken first, in no known
       // order; with them all taken, new actions get slots in the order
       // they start, so that the follower's slot lies between a's two.
       Node* waits = child(scene);
       for (int i = 0; i < 20000; ++i) waits->runAction(DelayTime::create(100.f));
       Node* a = child(scene);
       Node* b = child(scene);
       a->runAction(MoveTo::create(1.f, Vec2(200, 100)));
       b->runAction(Follow::create(1.f, a));
       a->runAction(Sequence::create(DelayTime::create(0.05f),
                                     Spawn::create(MoveBy::create(0.8f, Vec2(-50, 0)), ScaleTo::create(0.8f, 3.f))));
       for (int i = 0; i < 60; ++i) {
         framesUnseen(1);
         eye.check(a);
         eye.look(b, "follower");  // a is looked at only by the follower: it owes steps from frame to frame
       }
       eye.look(a, "followed");
     }},
    {"a tween beside an action that is not one steps every frame",
     [](Scene* scene, Looker& eye) {
       Node* n = child(scene);
       n->runAction(MoveBy::create(1.f, Vec2(30, 30)));
       framesUnseen(10);
       Action* slow = n->runAction(Speed::create(ScaleTo::create(1.f, 3.f), 0.5f));
       frames(20, n, eye);
       n->stopAction(slow);
       n->runAction(RepeatForever::create(Sequence::create(RotateBy::create(0.2f, 30.f), CallFunc::create([] {}))));
       frames(50, n, eye);
     }},
    {"frames of odd lengths, a curve that turns back, a node removed while it owes steps",
     [](Scene* scene, Looker& eye) {
       Node* n = child(scene);
       Node* back = child(scene);
       Ref<Node> kept(n);
       n->runAction(Sequence::create(EaseIn::create(MoveBy::create(0.37f, Vec2(11, 13)), 3.f),
                                     EaseInOut::create(Sequence::create(ScaleTo::create(0.2f, 2.f),
                                                                        RotateBy::create(0.3f, 40.f))),
                                     nullptr));
       back->runAction(EaseElasticOut::create(
           Sequence::create(ScaleTo::create(0.2f, 2.f), MoveBy::create(0.3f, Vec2(40.f, 0)))));
       for (double dt : {0.003, 0.05, 0.0171, 0.1, 0.0007, 0.2}) {
         framesUnseen(2, dt);
         eye.look(n, "odd");
         eye.look(back, "back");
       }
       n->removeFromParent();
       eye.look(n, "removed");
     }},
    {"frame animations read mid-frame, written over, stopped early, beside tweens",
     [](Scene* scene, Looker& eye) {
       std::vector<SpriteFrame> four, six, three;
       Sprite* fire = animatedSprite(scene, 4, four);
       fire->runAction(RepeatForever::create(animate(four, 0.1f)));
       Sprite* stars = animatedSprite(scene, 6, six, Vec2(5, 5));
       stars->runAction(RepeatForever::create(animate(six, 0.1f, 1, true)));
       stars->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.4f, 0.97f, 1.03f),
                                                               ScaleTo::create(0.4f, 1.03f, 0.97f))));
       Sprite* once = animatedSprite(scene, 3, three, Vec2(60, 0));
       Ref<Node> kept(once);  // looked at after it removed itself
       once->runAction(Sequence::create(animate(three, 0.08f, 2), RemoveSelf::create()));
       Sprite* early = animatedSprite(scene, 3, three, Vec2(0, 60));
       Action* restoring = early->runAction(animate(three, 0.05f, 3, true));
       fire->schedule([fire, &eye](float) { eye.look(fire, "timer"); }, 0.137f, "look");
       for (int i = 0; i < 6; ++i) {
         framesUnseen(7);
         eye.check(fire);
         fire->setSpriteFrame(six[static_cast<std::size_t>(i)]);  // lands after the change it follows
         eye.check(stars);
         stars->setContentSize(Size(3.f * i, 4.f));  // and so does this
         framesUnseen(3);
         eye.look(fire, "written");
         eye.look(stars, "sized");
         if (i == 1) {
           eye.check(early);
           early->stopAction(restoring);
         }
         framesUnseen(2);
         eye.look(early, "early");
         eye.look(once, "once");
       }
       frames(30, stars, eye);
     }},
};

class UnseenSteps : public enginetest::EngineTest, public ::testing::WithParamInterface<int> {
 protected:
  // The case played from here in a copy of the process: what was seen,
  // after a first line that says whether any node owed steps.
  std::string playCase(bool skip) {
    return enginetest::playInACopyOfThisProcess([&] {
      director()->getActionManager()->setSkipUnseenSteps(skip);
      Looker eye;
      kCases[GetParam()].play(scene, eye);
      return std::string(eye.owing ? "owing\n" : "none owing\n") + eye.seen;
    });
  }
};

TEST_P(UnseenSteps, EverythingSeenIsWhatEveryFrameWouldShow) {
  SCOPED_TRACE(kCases[GetParam()].name);
  const std::string every = playCase(false);
  const std::string skipping = playCase(true);
  EXPECT_EQ(every.rfind("none owing\n", 0), 0u) << every.substr(0, 80);
  ASSERT_EQ(skipping.rfind("owing\n", 0), 0u) << "no step was skipped: the case shows nothing";
  EXPECT_EQ(enginetest::firstDifference(skipping.substr(6), every.substr(11)), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnseenSteps, ::testing::Range(0, static_cast<int>(std::size(kCases))));

class UnseenStepsDrawn : public enginetest::EngineTest {};

// A backend draws what every frame shows: nothing is owed then, and steps
// owed before it came are made before its first picture.
TEST_F(UnseenStepsDrawn, NothingIsSkippedWhileABackendDraws) {
  Node* n = child(scene);
  n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
  director()->frame(0.25);
  EXPECT_TRUE(director()->getActionManager()->owesSteps(n));
  HeadlessBackend backend;
  director()->setRenderBackend(&backend);
  director()->frame(0.25);
  EXPECT_FALSE(director()->getActionManager()->owesSteps(n));
  EXPECT_FLOAT_EQ(n->getPositionX(), 10.f + 30.f);
  director()->setRenderBackend(nullptr);
}

}  // namespace
