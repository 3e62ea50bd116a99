// Armature descriptions: movements by index and name, their lengths, and the
// message a broken description gets.
#include "engine/fx/armature_data.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// "strike" lasts 6 + 6 + 8 = 20 ticks. The "idle" frame gives no ticks and counts as one, so both
// the sum and the default are checked below.
const char* kHammer = R"({
  "fps": 60, "size": [160, 120], "anchor": [0.5, 0],
  "movements": [
    { "name": "strike", "frames": [
      { "picture": "chuizi_0.png", "ticks": 6, "rotation": -30 },
      { "picture": "chuizi_1.png", "ticks": 6 },
      { "picture": "chuizi_2.png", "ticks": 8, "y": -10, "scale": 1.1, "opacity": 128 } ] },
    { "name": "idle", "loop": true, "frames": [ { "picture": "chuizi_0.png" } ] }
  ]
})";

TEST(ArmatureData, ReadsMovementsByIndexAndName) {
  ArmatureData a;
  std::string error;
  ASSERT_TRUE(parseArmature(kHammer, "chuizi", a, error)) << error;
  EXPECT_EQ(a.name, "chuizi");  // no "armature" member: the file's name
  EXPECT_TRUE(a.hasSize);
  EXPECT_FLOAT_EQ(a.height, 120);
  EXPECT_FLOAT_EQ(a.anchorY, 0);
  ASSERT_EQ(a.movements.size(), 2u);
  EXPECT_EQ(a.indexOf("idle"), 1);
  EXPECT_EQ(a.indexOf("kufenduan1"), -1);
  EXPECT_FALSE(a.movements[0].loop);
  EXPECT_TRUE(a.movements[1].loop);
  EXPECT_EQ(a.movements[0].totalTicks, 20);
  // Lengths are rounded to the nearest microsecond: 20/60 s is 333333.3 and gives 333333, while
  // the one tick of "idle" is 16666.7 and gives 16667.
  EXPECT_EQ(a.durationMicros(0), 333333);  // 20 ticks at 60 a second
  EXPECT_EQ(a.durationMicros(1), 16667);
  // There are only movements 0 and 1; an index past the end gives length 0.
  EXPECT_EQ(a.durationMicros(2), 0);
  EXPECT_EQ(a.movements[0].frames[2].opacity, 128);
  EXPECT_FLOAT_EQ(a.movements[0].frames[2].y, -10);
}

// Each case has one fault, so its message can only come from that check. Messages about a movement
// or frame count from 0.
TEST(ArmatureData, RefusesBrokenDescriptions) {
  const std::pair<const char*, const char*> cases[] = {
      {"{", "not JSON"},
      {"[]", "the description must be a JSON object"},
      {R"({"movements": []})", "'movements' must be a non-empty array"},
      {R"({"fps": 0, "movements": [{"frames": [{"picture": "a"}]}]})", "'fps' must be 1 to 1000"},
      {R"({"movements": [{"frames": []}]})", "movement 0: 'frames' must be a non-empty array"},
      {R"({"movements": [{"frames": [{"ticks": 2}]}]})", "movement 0 frame 0: 'picture' must be a non-empty string"},
      {R"({"movements": [{"frames": [{"picture": "a", "ticks": 0}]}]})",
       "movement 0 frame 0: 'ticks' must be a whole number of 1 or more"},
      {R"({"movements": [{"loop": "yes", "frames": [{"picture": "a"}]}]})", "movement 0: 'loop' must be true or false"},
      {R"({"size": [1], "movements": [{"frames": [{"picture": "a"}]}]})", "'size' must be an array of two numbers"},
  };
  for (const auto& [json, message] : cases) {
    // Fresh for each case, so that neither data nor a message from the case before can make this
    // one pass.
    ArmatureData a;
    std::string error;
    EXPECT_FALSE(parseArmature(json, "x", a, error)) << json;
    // rfind with start 0 matches only at the very beginning, so the message must open with the
    // expected words but may go on with details, such as where the JSON broke off.
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
  }
}

}  // namespace
