// Timers and per-frame updates on the virtual clock.
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "tests/engine_core/fixture.h"

using namespace engine;

namespace {

// Checks when the scheduler calls timers, per-frame updates and posted tasks, by moving a virtual
// clock and comparing recorded times, deltas or call orders with exact expectations. Time moves in
// two ways: one frame() of any length, inside which timers still fire at their own due moments,
// and advance(), which plays the span as a run of short frames. Timers are reached either through
// a node, whose leaving and entering the scene pauses and resumes them, or straight through the
// scheduler with an explicit target.
class SchedulerTest : public enginetest::EngineTest {};

// repeat counts the calls after the first one. A nonzero delay takes the place of the first
// interval instead of adding to it.
struct TimerCase {
  const char* name;
  float interval;
  unsigned repeat;
  float delay;
  std::vector<Micros> firings;  // within 1.2 s
};

const TimerCase kTimerCases[] = {
    {"every quarter second for ever", 0.25f, Scheduler::kRepeatForever, 0.f, {250000, 500000, 750000, 1000000}},
    {"repeat 2 means three calls", 0.1f, 2, 0.f, {100000, 200000, 300000}},
    {"delay first then the interval", 0.5f, 1, 0.3f, {300000, 800000}},
    {"repeat 0 with a delay is one call", 1.f, 0, 0.05f, {50000}},
    {"interval 0 after its delay runs at frame ends", 0.f, 2, 0.2f, {200000, 1200000}},
};

class TimerTable : public enginetest::EngineTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTable, FiresAtExactlyTheseTimes) {
  const TimerCase& c = GetParam();
  Node* n = addNode();
  std::vector<Micros> fired;
  n->schedule([&](float) { fired.push_back(director()->nowMicros()); }, c.interval, c.repeat, c.delay, "t");
  director()->frame(1.2);
  EXPECT_EQ(fired, c.firings);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TimerTable, ::testing::ValuesIn(kTimerCases),
                         [](const ::testing::TestParamInfo<TimerCase>& i) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, so the sentence is rewritten. Two case names must
                           // still differ after that.
                           std::string s = i.param.name;
                           for (char& ch : s) {
                             // std::isalnum is undefined for negative values, hence the cast.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return s;
                         });

TEST_F(SchedulerTest, CallBackGetsTheTimeSinceItsPreviousCall) {
  Node* n = addNode();
  std::vector<float> dts;
  // Calls come at 0.2, 0.7 and 1.2 s, so the first delta is the delay, not the interval. Running
  // on to 2.0 s leaves room for a wrong fourth call at 1.7.
  n->schedule([&](float dt) { dts.push_back(dt); }, 0.5f, 2, 0.2f, "t");
  director()->advance(2.0);
  ASSERT_EQ(dts.size(), 3u);
  EXPECT_FLOAT_EQ(dts[0], 0.2f);
  EXPECT_FLOAT_EQ(dts[1], 0.5f);
  EXPECT_FLOAT_EQ(dts[2], 0.5f);
}

TEST_F(SchedulerTest, UnscheduleFromInsideItsOwnCallBackAndFromAnother) {
  Node* n = addNode();
  int own = 0, other = 0;
  n->schedule(
      [&](float) {
        if (++own == 2) n->unschedule("own");
      },
      0.1f, "own");
  n->schedule([&](float) { ++other; }, 0.1f, "other");
  // Falls between the third call of "other" at 0.3 s and its fourth at 0.4, which fixes the
  // expected count at 3.
  n->scheduleOnce([&](float) { n->unschedule("other"); }, 0.35f, "stopper");
  director()->advance(1.0);
  EXPECT_EQ(own, 2);
  EXPECT_EQ(other, 3);
  EXPECT_FALSE(n->isScheduled("own"));
  EXPECT_FALSE(n->isScheduled("other"));
  EXPECT_FALSE(n->isScheduled("stopper"));  // one-shots leave when done
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesTheTimer) {
  Node* n = addNode();
  std::vector<std::string> calls;
  n->schedule([&](float) { calls.push_back("old"); }, 0.3f, "k");
  director()->frame(0.2);
  n->schedule([&](float) { calls.push_back("new"); }, 0.3f, "k");
  director()->frame(0.35);  // old would have fired at 0.3; the new one fires at 0.5
  EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
  // One timer left shows that the old entry is gone, not merely silent.
  EXPECT_EQ(director()->getScheduler()->timerCount(), 1u);
}

TEST_F(SchedulerTest, ExitPausesAndEnterResumesWithTheRemainingTime) {
  // The Ref keeps the node alive while it has no parent; it is used again after the removal.
  Ref<Node> n(addNode());
  std::vector<Micros> fired;
  n->scheduleOnce([&](float) { fired.push_back(director()->nowMicros()); }, 1.f, "once");
  director()->frame(0.4);
  // Without cleanup the timer is only paused and keeps its 0.6 s; the 5 s frame must not use them
  // up.
  n->removeFromParentAndCleanup(false);
  director()->frame(5.0);
  EXPECT_TRUE(fired.empty());
  scene->addChild(n.get());  // 0.6 s left, from 5.4 s on
  director()->frame(1.0);
  EXPECT_EQ(fired, (std::vector<Micros>{6000000}));
}

TEST_F(SchedulerTest, PerFrameUpdatesRunOncePerFrameAtItsEndByPriority) {
  struct Ticker : Node {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void update(float dt) override {
      // Adding 0.5 rounds the delta to whole milliseconds, so a float slightly below its value is
      // not cut down by the cast.
      log->push_back(name + ":" + std::to_string(static_cast<int>(dt * 1000 + 0.5f)) + "@" +
                     std::to_string(Director::getInstance()->nowMicros()));
    }
  };
  std::vector<std::string> log;
  auto make = [&](const std::string& name, int priority) {
    auto* t = engine::create<Ticker>();
    t->log = &log;
    t->name = name;
    scene->addChild(t);
    t->scheduleUpdateWithPriority(priority);
    return t;
  };
  // Scheduled out of priority order on purpose. Lower numbers run first, and "b" and "c", both 0,
  // keep the order in which they were scheduled.
  make("b", 0);
  make("late", 5);
  make("a", -1);
  make("c", 0);
  director()->frame(0.25);
  director()->frame(0.75);
  EXPECT_EQ(log, (std::vector<std::string>{"a:250@250000", "b:250@250000", "c:250@250000", "late:250@250000",
                                           "a:750@1000000", "b:750@1000000", "c:750@1000000", "late:750@1000000"}));
}

// Updates scheduled, unscheduled or paused by another update wait for the
// next frame, and then run in their priority order.
TEST_F(SchedulerTest, UpdatesChangedDuringTheFrameEndTakeEffectNextFrame) {
  struct Ticker : Node {
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void()> onUpdate;
    void update(float) override {
      log->push_back(name);
      // The hook is emptied before it is called, so it runs once and the second frame only logs.
      if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
  };
  std::vector<std::string> log;
  auto make = [&](const std::string& name) {
    auto* t = engine::create<Ticker>();
    t->log = &log;
    t->name = name;
    scene->addChild(t);
    return t;
  };
  Ticker* first = make("first");
  Ticker* early = make("early");
  Ticker* gone = make("gone");
  Ticker* paused = make("paused");
  Ticker* last = make("last");
  first->scheduleUpdateWithPriority(0);
  paused->scheduleUpdateWithPriority(3);
  last->scheduleUpdateWithPriority(5);
  first->onUpdate = [&] {
    early->scheduleUpdateWithPriority(-1);  // before everyone, from the next frame on
    gone->scheduleUpdateWithPriority(4);
    gone->unscheduleUpdate();  // never runs
    paused->pause();           // misses this frame already
    last->scheduleUpdateWithPriority(1);  // replaced: runs this frame no more, then at its new place
  };
  director()->frame(0.1);
  director()->frame(0.1);
  // Frame one logs "first" alone. In frame two the order is early (-1), first (0), last (1);
  // "paused" is never resumed, so it stays out.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "early", "first", "last"}));
}

TEST_F(SchedulerTest, IntervalZeroTimerRunsOncePerFrame) {
  Node* n = addNode();
  int calls = 0;
  n->schedule([&](float) { ++calls; }, 0.f, "every-frame");
  director()->advance(0.5);  // 30 frames
  EXPECT_EQ(calls, 30);
}

TEST_F(SchedulerTest, ATargetOutsideAnySceneRunsWhenScheduledUnpaused) {
  // The way a singleton that is never added to a scene keeps its clock.
  Ref<Node> single(Node::create());
  int ticks = 0;
  // The false starts the timer unpaused; with no scene to enter, nothing else would resume this
  // node. In 3.5 s it is called at 1, 2 and 3 s.
  director()->getScheduler()->schedule([&](float) { ++ticks; }, single.get(), 1.f, false, "tick", single.get());
  director()->advance(3.5);
  EXPECT_EQ(ticks, 3);
  // This Ref is the last owner. A timer that outlived its target would show in the count, and in
  // ticks during the next 2 s.
  single.reset();  // destroyed: its timers go with it
  EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
  director()->advance(2.0);
  EXPECT_EQ(ticks, 3);
}

TEST_F(SchedulerTest, PostedTasksRunOnTheMainThreadInPostOrderAtTheNextFrame) {
  std::vector<int> order;
  std::vector<std::thread> threads;
  std::mutex m;
  std::vector<int> posted;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&, i] {
      // One lock covers both the note and the post, so posted lists the tasks in the very order
      // they were queued, whichever thread comes first.
      std::lock_guard<std::mutex> lock(m);
      posted.push_back(i);
      director()->postToMainThread([&order, i] { order.push_back(i); });
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_TRUE(order.empty());  // never inside the caller
  director()->postToMainThread([&] {
    // A task posted by a task waits for the frame after.
    director()->postToMainThread([&order] { order.push_back(100); });
  });
  director()->frame(0.01);
  // Equality also shows that 100 has not run yet, although the task that posts it ran in this
  // frame.
  EXPECT_EQ(order, posted);
  director()->frame(0.01);
  EXPECT_EQ(order.back(), 100);
}

}  // namespace
