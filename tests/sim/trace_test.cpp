/*
 * Compares the text the trace writer produces, character by character, using a string stream in
 * place of a file. It covers the escaping of strings, the board line of a level with shapes, the
 * holding back of lines and the rounding of points. Times go in as microseconds and come out as
 * seconds with six decimals.
 */
#include "game/sim/trace.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The input is a std::string because one case contains a NUL byte, which would end a C string
// early; that case passes its length, 5. The expected text includes the surrounding quotes.
struct Escape {
  std::string in;
  const char* out;
};

class JsonStrings : public testing::TestWithParam<Escape> {};

// Whatever the game sends, each trace line stays one line of valid JSON.
TEST_P(JsonStrings, Escape) { EXPECT_EQ(sim::jsonString(GetParam().in), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(Trace, JsonStrings,
                         testing::Values(Escape{"Swap.mp3", "\"Swap.mp3\""}, Escape{"a\"b\\c", "\"a\\\"b\\\\c\""},
                                         Escape{"line\nbreak\ttab\rret", "\"line\\nbreak\\ttab\\rret\""},
                                         Escape{std::string("nul\0x", 5), "\"nul\\u0000x\""},
                                         Escape{"\x1f\x7f", "\"\\u001f\\u007f\""},
                                         Escape{"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
                                         Escape{"bad \xff byte", "\"bad \\ufffd byte\""},
                                         Escape{"cut \xe2\x82", "\"cut \\ufffd\\ufffd\""},
                                         Escape{"overlong \xc0\xaf", "\"overlong \\ufffd\\ufffd\""}));

TEST(TraceBoard, ShapeLevelsShowTheirShapesInsteadOfCollectSlots) {
  std::ostringstream out;
  sim::TraceWriter trace(out);
  sim::BoardState b;
  b.level = 7, b.rows = 1, b.cols = 2;
  // The cells are a flat list that the writer cuts into rows, here one row of two. The second
  // cell's first flag is false, so it prints as three nulls and its zeros do not show.
  b.cells = {{true, 9, 0, true, 86}, {false, 0, 0, false, 0}};
  b.collectLevel = false;
  b.shapes = {32, 47};
  b.shapesDone = 1;
  b.locked = true;
  b.running = false;
  trace.board(12345678, b);
  EXPECT_EQ(out.str(),
            "{\"t\":12.345678,\"event\":\"board\",\"level\":7,\"rows\":1,\"cols\":2,\"cells\":[[[9,0,86],"
            "[null,null,null]]],\"moves\":0,\"score\":0,\"stars\":0,\"shapes\":[32,47],\"shapes_done\":1,"
            "\"locked\":true,\"running\":false}\n");
}

// Lines of a frame wait until it is over; its scene change goes in front of
// them; lines dropped with a level that did not open never go out.
TEST(TraceHold, HeldLinesWaitAndTheSceneComesFirst) {
  std::ostringstream out;
  sim::TraceWriter trace(out);
  trace.holdLines();
  trace.sound(250000, "say \"hi\".mp3");
  trace.rule(250000, "score", {{"points", 40}});
  trace.flush();
  EXPECT_EQ(out.str(), "") << "held lines stay held through a flush";
  // Called last, but it must come out first.
  trace.scene(0, "GameScene");
  trace.releaseLines();
  EXPECT_EQ(out.str(),
            "{\"t\":0.000000,\"event\":\"scene\",\"name\":\"GameScene\"}\n"
            "{\"t\":0.250000,\"event\":\"sound\",\"file\":\"say \\\"hi\\\".mp3\"}\n"
            "{\"t\":0.250000,\"event\":\"score\",\"points\":40}\n");
  // Empties the stream so that the second half is compared alone.
  out.str("");
  trace.holdLines();
  trace.sound(-1500000, "Swap.mp3");
  // Dropping also ends the hold: the lock line below goes out without a release.
  trace.dropHeldLines();
  trace.lock(12000001, true);
  EXPECT_EQ(out.str(), "{\"t\":12.000001,\"event\":\"lock\",\"locked\":true}\n");
}

TEST(TracePoints, RoundToTheHundredthWithoutTrailingZeros) {
  // 695.499 rounds to 695.50 and loses its last zero, a whole number loses the point as well, and
  // -0.004 must give "0" without a minus sign.
  const std::pair<double, const char*> cases[] = {{412.5, "412.5"},   {40, "40"},     {-3.25, "-3.25"},
                                                  {0.004, "0"},       {-0.004, "0"},  {695.499, "695.5"},
                                                  {1280.1, "1280.1"}, {-0.5, "-0.5"}, {33.333333, "33.33"}};
  for (const auto& c : cases) EXPECT_EQ(sim::formatPoints(c.first), c.second) << c.first;
}

}  // namespace
