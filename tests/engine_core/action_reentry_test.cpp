// Action code that runs while the action manager is busy with a node's list
// of actions: a stop hook that starts, stops or reuses actions, or lets go
// of the node, in the middle of "stop all". The manager walks a copy and
// checks each entry; under AddressSanitizer a slip here is a crash report.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine_core/fixture.h"

using namespace engine;

namespace {

// Waits for its duration and runs `onStop` once, the first time it is
// stopped (stop all, stop by tag, or its own end).
class StopHook : public ActionInterval {
 public:
  static StopHook* create(float seconds, std::function<void()> onStop) {
    auto* h = new StopHook(secondsToMicros(seconds), std::move(onStop));
    h->autorelease();
    return h;
  }
  void update(float) override {}
  void stop() override {
    std::function<void()> f = std::move(onStop_);
    onStop_ = nullptr;
    ActionInterval::stop();
    if (f) f();
  }
  StopHook* clone() const override { return create(getDuration(), onStop_); }

 private:
  StopHook(Micros d, std::function<void()> f) : ActionInterval(d), onStop_(std::move(f)) {}
  std::function<void()> onStop_;
};

Action* noteAfter(float seconds, std::vector<std::string>& log, const std::string& what) {
  return Sequence::create(DelayTime::create(seconds), CallFunc::create([&log, what] { log.push_back(what); }));
}

struct World {
  Node* n;  // the node whose actions are stopped
  Node* m;  // another node
  std::vector<std::string>& log;
};

struct Reentry {
  const char* name;
  // Sets up actions on w.n (and w.m), then stops them the case's way.
  std::function<void(World& w)> run;
  std::size_t leftOnN;  // running on n right after the stop
  std::vector<std::string> expected;  // log after 2 s more
};

const Reentry kReentries[] = {
    {"a stop hook starts an action on its own node during stop all",
     [](World& w) {
       Node* n = w.n;
       std::vector<std::string>& log = w.log;
       n->runAction(StopHook::create(1.f, [n, &log] { n->runAction(noteAfter(0.2f, log, "started by the hook")); }));
       n->runAction(noteAfter(0.5f, log, "stopped"));
       n->stopAllActions();
     },
     1,
     {"started by the hook"}},
    {"a stop hook stops the next action and another node takes its slot",
     [](World& w) {
       Node* n = w.n;
       Node* m = w.m;
       std::vector<std::string>& log = w.log;
       Action* victim = noteAfter(0.5f, log, "victim");
       n->runAction(StopHook::create(1.f, [n, m, victim, &log] {
         n->stopAction(victim);
         m->runAction(noteAfter(0.3f, log, "other node"));
       }));
       n->runAction(victim);
       n->runAction(noteAfter(0.5f, log, "last"));
       n->stopAllActions();
     },
     0,
     {"other node"}},
    {"a stop hook starts a tagged action during stop all by tag",
     [](World& w) {
       Node* n = w.n;
       std::vector<std::string>& log = w.log;
       Action* hook = StopHook::create(1.f, [n, &log] { n->runAction(noteAfter(0.2f, log, "new tagged"))->setTag(4); });
       hook->setTag(4);
       n->runAction(hook);
       n->runAction(noteAfter(0.4f, log, "untagged"));
       n->runAction(noteAfter(0.4f, log, "tagged"))->setTag(4);
       n->stopAllActionsByTag(4);
     },
     2,
     {"new tagged", "untagged"}},
    {"a stop hook stops every action of its node during stop by tag",
     [](World& w) {
       Node* n = w.n;
       std::vector<std::string>& log = w.log;
       Action* hook = StopHook::create(1.f, [n] { n->stopAllActions(); });
       hook->setTag(2);
       n->runAction(hook);
       n->runAction(noteAfter(0.4f, log, "tagged"))->setTag(2);
       n->runAction(noteAfter(0.4f, log, "untagged"));
       n->stopAllActionsByTag(2);
     },
     0,
     {}},
    {"an action ending starts one on its node from its stop hook",
     [](World& w) {
       Node* n = w.n;
       std::vector<std::string>& log = w.log;
       n->runAction(StopHook::create(0.1f, [n, &log] { n->runAction(noteAfter(0.2f, log, "follow-up")); }));
       n->runAction(noteAfter(0.6f, log, "alongside"));
     },
     2,
     {"follow-up", "alongside"}},
};

class ActionReentry : public enginetest::EngineTest, public ::testing::WithParamInterface<Reentry> {};

TEST_P(ActionReentry, KeepsTheNodesListRight) {
  const Reentry& c = GetParam();
  std::vector<std::string> log;
  World w{addNode(), addNode(), log};
  c.run(w);
  EXPECT_EQ(w.n->getNumberOfRunningActions(), c.leftOnN);
  director()->advance(2.0);
  EXPECT_EQ(log, c.expected);
  EXPECT_EQ(w.n->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(w.m->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, ActionReentry, ::testing::ValuesIn(kReentries),
                         [](const ::testing::TestParamInfo<Reentry>& i) {
                           std::string s = i.param.name;
                           for (char& ch : s) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return s;
                         });

// A hook started by "stop all" on a node that is then destroyed: nothing may
// run on the dead node (the manager must not have lost track of it).
TEST_F(ActionReentry, AnActionAStopHookStartedDiesWithItsNode) {
  std::vector<std::string> log;
  Ref<Node> held(Node::create());
  Node* n = held.get();
  scene->addChild(n);
  n->runAction(StopHook::create(1.f, [n, &log] {
    n->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&log] { log.push_back("x"); })));
  }));
  n->stopAllActions();
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  director()->frame(0.1);
  n->removeFromParentAndCleanup(false);  // no cleanup: the action stays with the node
  director()->frame(0.1);
  held.reset();  // the node dies with its action still on it
  director()->advance(1.0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

// A stop hook that lets go of the last reference to its node while "stop
// all" still has that node's later actions to stop.
TEST_F(ActionReentry, AStopHookMayReleaseItsNodeDuringStopAll) {
  std::vector<std::string> log;
  auto held = std::make_shared<Ref<Node>>(Node::create());
  Node* n = held->get();
  WeakRef<Node> weak(n);
  n->runAction(StopHook::create(1.f, [held] { held->reset(); }));
  n->runAction(noteAfter(0.2f, log, "after the node died"));
  drainPool();  // only `held` holds the node now
  n->stopAllActions();
  EXPECT_FALSE(weak);
  director()->advance(1.0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

}  // namespace
