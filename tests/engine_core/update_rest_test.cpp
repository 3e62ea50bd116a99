// A per-frame update at rest: passed by in its place, each frame end noted,
// running again when its time comes or its notes are full.
#include <limits>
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
    Scheduler* s = director()->getScheduler();
    s->scheduleUpdate([](const void*, float) { current->ran("a"); }, &a, 0, false);
    s->scheduleUpdate([](const void*, float) { current->ran("b"); }, &b, 0, false, nullptr, &rest);
    s->scheduleUpdate([](const void*, float) { current->ran("c"); }, &c, 0, false);
  }
  void ran(const char* who) { order.push_back(std::string(who) + "@" + std::to_string(director()->nowMicros())); }

  static UpdateRestTest* current;
  Scheduler::UpdateRest rest;
  int a = 0, b = 0, c = 0;  // the updates' targets
  std::vector<std::string> order;
};

UpdateRestTest* UpdateRestTest::current = nullptr;

TEST_F(UpdateRestTest, IsPassedByUntilItsTimeAndRunsInItsPlace) {
  rest.until = 300;
  for (int i = 0; i < 4; ++i) director()->frame(100e-6);
  EXPECT_EQ(order, (std::vector<std::string>{"a@100", "c@100", "a@200", "c@200", "a@300", "b@300", "c@300", "a@400",
                                             "b@400", "c@400"}));
  // The frames it was passed by, noted for it to make up for (its own
  // call-back here leaves the notes as they are).
  ASSERT_EQ(rest.passed, 2);
  EXPECT_EQ(rest.frameEnds[0], 100);
  EXPECT_EQ(rest.frameEnds[1], 200);
}

TEST_F(UpdateRestTest, RunsOnceItsNotesAreFull) {
  rest.until = std::numeric_limits<Micros>::max();
  const int frames = Scheduler::UpdateRest::kRoom + 1;
  for (int i = 0; i < frames; ++i) director()->frame(1e-3);
  int runs = 0;
  for (const std::string& o : order) runs += o[0] == 'b';
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(order.back(), "c@" + std::to_string(frames * 1000));
  EXPECT_EQ(order[order.size() - 2], "b@" + std::to_string(frames * 1000));
  EXPECT_EQ(rest.passed, Scheduler::UpdateRest::kRoom);
  EXPECT_EQ(rest.frameEnds[0], 1000);
  EXPECT_EQ(rest.frameEnds[Scheduler::UpdateRest::kRoom - 1], Scheduler::UpdateRest::kRoom * 1000);
}

// The frame end notes a rest only while its update is live and not paused,
// whatever comes and goes around it in the list.
TEST_F(UpdateRestTest, NotesFramesOnlyWhileLiveAndNotPaused) {
  struct Case {
    const char* what;
    void (*afterFirst)(Scheduler*, const void* a, const void* b);   // between frames 1 and 2
    void (*afterSecond)(Scheduler*, const void* a, const void* b);  // between frames 2 and 3
    std::vector<Micros> noted;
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
    rest = Scheduler::UpdateRest{};
    order.clear();
    SetUp();
    rest.until = std::numeric_limits<Micros>::max();
    Scheduler* s = director()->getScheduler();
    director()->frame(100e-6);
    c.afterFirst(s, &a, &b);
    director()->frame(100e-6);
    c.afterSecond(s, &a, &b);
    director()->frame(100e-6);
    EXPECT_EQ(std::vector<Micros>(rest.frameEnds, rest.frameEnds + rest.passed), c.noted) << c.what;
    EXPECT_EQ(order.back(), "c@300") << c.what;
  }
}

}  // namespace
