// A per-frame update at rest: passed by in its place, handed the frame ends
// it was passed by, running again when its time comes.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine_core/fixture.h"

using namespace engine;

namespace {

class UpdateRestTest : public enginetest::EngineTest {
 protected:
  // Three updates in scheduling order; the middle one can rest.
  void SetUp() override {
    EngineTest::SetUp();
    current = this;
    rest = std::make_unique<Scheduler::UpdateRest>(
        [](const void*, const Micros* ends, int n) { current->handed.insert(current->handed.end(), ends, ends + n); });
    Scheduler* s = director()->getScheduler();
    s->scheduleUpdate([](const void*, float) { current->ran("a"); }, &a, 0, false);
    s->scheduleUpdate([](const void*, float) { current->ran("b"); }, &b, 0, false, nullptr, rest.get());
    s->scheduleUpdate([](const void*, float) { current->ran("c"); }, &c, 0, false);
  }
  void TearDown() override {
    EngineTest::TearDown();
    rest.reset();
    handed.clear();
    order.clear();
    duringA = duringC = nullptr;
  }
  void ran(const char* who) {
    order.push_back(std::string(who) + "@" + std::to_string(director()->nowMicros()));
    auto& hook = who[0] == 'a' ? duringA : duringC;
    if (who[0] != 'b' && hook) {
      auto once = std::move(hook);
      hook = nullptr;
      once();
    }
  }
  std::vector<std::string> runsOf(char who) const {
    std::vector<std::string> runs;
    for (const std::string& o : order)
      if (o[0] == who) runs.push_back(o);
    return runs;
  }

  static UpdateRestTest* current;
  std::unique_ptr<Scheduler::UpdateRest> rest;
  int a = 0, b = 0, c = 0;  // the updates' targets
  std::vector<std::string> order;
  std::vector<Micros> handed;            // frame ends handed to the rest, in order
  std::function<void()> duringA, duringC;  // run once, inside a's or c's next update
};

UpdateRestTest* UpdateRestTest::current = nullptr;

TEST_F(UpdateRestTest, IsPassedByUntilItsTimeAndRunsInItsPlace) {
  rest->setUntil(300);
  for (int i = 0; i < 4; ++i) director()->frame(100e-6);
  EXPECT_EQ(order, (std::vector<std::string>{"a@100", "c@100", "a@200", "c@200", "a@300", "b@300", "c@300", "a@400",
                                             "b@400", "c@400"}));
  // The frames it was passed by, handed over as it woke.
  EXPECT_EQ(handed, (std::vector<Micros>{100, 200}));
  EXPECT_FALSE(rest->resting());
}

TEST_F(UpdateRestTest, IsHandedItsFramesWhenTheLogIsFullAndRestsOn) {
  rest->setUntil(std::numeric_limits<Micros>::max());
  const int frames = int(Scheduler::kRestRoom) + 2;
  for (int i = 0; i < frames; ++i) director()->frame(1e-3);
  EXPECT_TRUE(runsOf('b').empty());
  ASSERT_EQ(handed.size(), Scheduler::kRestRoom);
  EXPECT_TRUE(rest->resting());
  rest->catchUp();
  std::vector<Micros> every;
  for (int i = 1; i <= frames; ++i) every.push_back(Micros(i) * 1000);
  EXPECT_EQ(handed, every);
}

// The frame end owes a rest only frames its update was live and not paused
// for, whatever comes and goes around it in the list.
TEST_F(UpdateRestTest, IsOwedFramesOnlyWhileLiveAndNotPaused) {
  struct Case {
    const char* what;
    void (*afterFirst)(Scheduler*, const void* a, const void* b);   // between frames 1 and 2
    void (*afterSecond)(Scheduler*, const void* a, const void* b);  // between frames 2 and 3
    std::vector<Micros> owed;
  } cases[] = {
      {"paused, then resumed", [](Scheduler* s, const void*, const void* b) { s->pauseTarget(b); },
       [](Scheduler* s, const void*, const void* b) { s->resumeTarget(b); }, {100, 300}},
      {"unscheduled", [](Scheduler* s, const void*, const void* b) { s->unscheduleUpdate(b); },
       [](Scheduler*, const void*, const void*) {}, {100}},
      {"one added before it",
       [](Scheduler* s, const void*, const void*) {
         static int d = 0;
         s->scheduleUpdate([](const void*, float) {}, &d, -1, false);
       },
       [](Scheduler*, const void*, const void*) {}, {100, 200, 300}},
      {"the one before it goes", [](Scheduler* s, const void* a, const void*) { s->unscheduleAllForTarget(a); },
       [](Scheduler*, const void*, const void*) {}, {100, 200, 300}},
      {"paused while the one before it goes, then resumed",
       [](Scheduler* s, const void* a, const void* b) {
         s->pauseTarget(b);
         s->unscheduleUpdate(a);
       },
       [](Scheduler* s, const void*, const void* b) { s->resumeTarget(b); }, {100, 300}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    rest->setUntil(std::numeric_limits<Micros>::max());
    Scheduler* s = director()->getScheduler();
    director()->frame(100e-6);
    c.afterFirst(s, &a, &b);
    director()->frame(100e-6);
    c.afterSecond(s, &a, &b);
    director()->frame(100e-6);
    rest->catchUp();
    EXPECT_EQ(handed, c.owed) << c.what;
    EXPECT_TRUE(runsOf('b').empty()) << c.what;
    EXPECT_EQ(order.back(), "c@300") << c.what;
  }
}

// Inside a frame end, the update before it in the list and the one after it
// see it on either side of its place: before it, the frame end has not yet
// passed it by (it owes nothing for this frame, a rest ended now runs in this
// frame end, and a rest resumed now is passed by); after it, it has.
TEST_F(UpdateRestTest, ItsPlaceInTheFrameEndDecidesWhatItIsOwedAndWhenItRuns) {
  enum Act { look, endRest, resume };
  struct Case {
    const char* what;
    bool fromA;  // else from c
    Act act;
    std::vector<Micros> handed;  // by the end of frame 3
    std::vector<std::string> runsOfB;
  } cases[] = {
      {"looked at from before its place", true, look, {100}, {}},
      {"looked at from after its place", false, look, {100, 200}, {}},
      {"woken from before its place", true, endRest, {100}, {"b@200", "b@300"}},
      {"woken from after its place", false, endRest, {100, 200}, {"b@300"}},
      {"resumed from before its place", true, resume, {100}, {}},
      {"resumed from after its place", false, resume, {100}, {}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    rest->setUntil(std::numeric_limits<Micros>::max());
    director()->frame(100e-6);
    if (c.act == resume) director()->getScheduler()->pauseTarget(&b);
    (c.fromA ? duringA : duringC) = [this, c] {
      if (c.act == endRest) {
        rest->setUntil(0);
      } else if (c.act == look) {
        rest->catchUp();
      } else {
        director()->getScheduler()->resumeTarget(&b);
      }
    };
    director()->frame(100e-6);
    director()->frame(100e-6);
    EXPECT_EQ(handed, c.handed) << c.what;
    EXPECT_EQ(runsOf('b'), c.runsOfB) << c.what;
    EXPECT_EQ(rest->resting(), c.act != endRest) << c.what;
    // Its runs keep their place between a and c.
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i][0] == 'b') {
        EXPECT_EQ(order[i - 1][0], 'a') << c.what;
        EXPECT_EQ(order[i + 1][0], 'c') << c.what;
      }
    if (c.act == endRest) continue;
    rest->catchUp();
    const bool passedAt200 = c.act == look || c.fromA;
    EXPECT_EQ(handed, passedAt200 ? (std::vector<Micros>{100, 200, 300}) : (std::vector<Micros>{100, 300})) << c.what;
  }
}

TEST_F(UpdateRestTest, ARestThatGoesLeavesItsUpdateRunningEveryFrame) {
  rest->setUntil(std::numeric_limits<Micros>::max());
  director()->frame(100e-6);
  rest.reset();
  director()->frame(100e-6);
  director()->frame(100e-6);
  EXPECT_EQ(runsOf('b'), (std::vector<std::string>{"b@200", "b@300"}));
  EXPECT_TRUE(handed.empty());
}

}  // namespace
