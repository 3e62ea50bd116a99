// A seeded soak: nodes that run random actions and timers, add new nodes,
// and remove random others (and themselves) from their call-backs. Under
// the sanitizers this is the proof that removal is safe; the trace must also
// be the same for one long frame and for 60 Hz frames.
#include <functional>

#include "tests/engine_core/fixture.h"

using namespace engine;

namespace {

class Soak : public enginetest::EngineTest {
 protected:
  std::vector<WeakRef<Node>> registry;

  Node* pickAlive() {
    if (registry.empty()) return nullptr;
    return registry[static_cast<std::size_t>(random31()) % registry.size()].get();
  }

  void noteAbout(const char* what, int id) { note(std::string(what) + std::to_string(id)); }

  // A node whose call-backs do random damage, built from random draws so
  // that the same seed always builds the same thing.
  void spawnNode(Node* parent, int depth) {
    Node* n = Node::create();
    int id = static_cast<int>(registry.size());
    n->setTag(id);
    parent->addChild(n, randomInt(-2, 2));
    registry.emplace_back(n);
    float d = 0.05f + 0.01f * static_cast<float>(randomInt(0, 40));
    auto damage = CallFunc::create([this, id, depth] {
      noteAbout("hit", id);
      switch (randomInt(0, 5)) {
        case 0:
          if (Node* victim = pickAlive()) victim->removeFromParent();
          break;
        case 1:
        case 5:
          if (Node* p = pickAlive(); p && depth < 6 && registry.size() < 1500) spawnNode(p, depth + 1);
          break;
        case 2:
          if (Node* victim = pickAlive()) victim->stopAllActions();
          break;
        case 3:
          if (Node* victim = pickAlive()) victim->removeAllChildren();
          break;
        default:
          if (Node* victim = pickAlive()) victim->unscheduleAllCallbacks();
          break;
      }
    });
    switch (randomInt(0, 3)) {
      case 0: n->runAction(RepeatForever::create(Sequence::create(MoveBy::create(d, Vec2(1, 0)), damage))); break;
      case 1:
        n->runAction(Sequence::create(DelayTime::create(d), Spawn::create(damage, ScaleTo::create(d, 2.f)),
                                      RemoveSelf::create()));
        break;
      case 2: n->runAction(Repeat::create(Sequence::create(EaseIn::create(FadeOut::create(d), 2.f), damage), 3)); break;
      default:
        n->schedule(
            [this, id, depth](float) {
              noteAbout("tick", id);
              if (randomInt(0, 5) == 0) {
                if (Node* self = registry[static_cast<std::size_t>(id)].get()) self->removeFromParent();
              } else if (Node* p = pickAlive(); p && depth < 6 && registry.size() < 1500) {
                spawnNode(p, depth + 1);
              }
            },
            d, "tick");
        break;
    }
  }

  std::vector<std::string> run(const std::function<void()>& drive) {
    director()->reset();
    scene = Scene::create();
    director()->runWithScene(scene);
    trace.clear();
    registry.clear();
    randomSeed(2024);
    for (int i = 0; i < 200; ++i) spawnNode(scene, 0);
    drive();
    return trace;
  }
};

TEST_F(Soak, RandomRemovalFromCallBacksIsSafeAndChunkingDoesNotMatter) {
  auto oneFrame = run([] { director()->frame(20.0); });
  EXPECT_GT(oneFrame.size(), 1000u);
  auto frames = run([] { director()->advance(20.0); });
  EXPECT_EQ(frames, oneFrame);
  director()->reset();
  EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
  for (const auto& w : registry) EXPECT_FALSE(w);  // nothing leaked, nothing kept
  scene = Scene::create();
  director()->runWithScene(scene);
}

}  // namespace
