// The driver's optional trace events, through the driver program:
// --trace-saves (every settings write and flush) and --trace-detail (the
// board's hint, input lock, matches, refills and the cells of a formed shape).
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The directory macros are string literals supplied by the build, so they join with the path at
// compile time.
const std::string kSim = ALLOTMENT_BINARY_DIR "/apps/allotment-sim";
const std::string kFixtures = ALLOTMENT_TEST_DIR "/fixtures/content";

// Runs the driver as a separate process and returns its standard output. Content, level, seed and
// clock are fixed, which is what lets the tests below expect exact times. A second call in the
// same test reuses both paths and overwrites them.
std::string traceOf(const std::string& options, const std::string& script) {
  const std::string in = simtest::tempPath("options-script"), out = simtest::tempPath("options-trace");
  // The unnamed stream closes at the end of this statement, so the script is complete on disk
  // before the driver opens it.
  std::ofstream(in, std::ios::binary) << "wait 2.4\n" << script;  // the target banner takes every touch until 2.3 s
  // The options stay outside the quotes so that the shell splits them into words, or drops them
  // when empty.
  const std::string cmd = "'" + kSim + "' --content '" + kFixtures +
                          "' --level 3 --seed 5 --clock '2026-12-23 12:00:00' " + options + " --script '" + in +
                          "' > '" + out + "' 2>/dev/null";
  // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros can't be used in a function that
  // returns a value.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream trace(out, std::ios::binary);
  std::stringstream s;
  s << trace.rdbuf();
  return s.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(TraceSaves, ShowTheBackgroundsKeysInTheOrderItWroteThem) {
  const std::string trace = traceOf("--trace-saves", "press settingsButton\nwait 0.3\npress musicButton\nbackground\n");
  std::vector<std::string> written;
  std::string background;
  bool pressed = false;
  // The captures keep their quotes, so they can be pasted straight into the JSON expected below.
  const std::regex save("\"event\":\"save\",\"key\":(\"[^\"]*\"),\"value\":(\"[^\"]*\")");
  for (const std::string& line : lines(trace)) {
    std::smatch m;
    if (line.find("\"event\":\"background\"") != std::string::npos) background = line;
    if (!std::regex_search(line, m, save)) continue;
    // The music switch writes its key at once.
    if (m[1] == "\"music\"") {
      EXPECT_EQ(m[2], "\"false\"");
      pressed = true;
      continue;
    }
    // Saves made before the music switch belong to the start of the level or the settings dialog
    // and are left out. What follows must match the background line's list, pair by pair and in
    // order.
    if (pressed) written.push_back("[" + m[1].str() + "," + m[2].str() + "]");
  }
  ASSERT_TRUE(pressed) << trace;
  std::string joined;
  for (const std::string& w : written) joined += (joined.empty() ? "" : ",") + w;
  EXPECT_NE(background.find("\"saved\":[" + joined + "],\"written\":true}"), std::string::npos) << trace;
  // 2.7 s is the 2.4 s wait that traceOf puts in front plus the script's 0.3 s.
  EXPECT_NE(trace.find("{\"t\":2.700000,\"event\":\"flush\",\"written\":true}\n"), std::string::npos) << trace;
}

TEST(TraceSaves, AreOffByDefault) {
  EXPECT_EQ(traceOf("", "background\n").find("\"event\":\"save\""), std::string::npos);
}

TEST(TraceDetail, ShowsTheTurnsMoments) {
  const std::string trace = traceOf("--trace-detail", "swap 1 1 d\nsettle\nwait 7\n");
  // The swap locks the board at once, at 2.4 s. The unlock falls on a frame end: 245/60 s, rounded
  // up, is 4.083334. The hint is expected without a time or cells, only after the unlock.
  const char* const expected[] = {
      "{\"t\":2.400000,\"event\":\"lock\",\"locked\":true}\n",
      "{\"t\":2.640000,\"event\":\"match\",\"code\":1,\"row\":1,\"col\":2,\"cells\":[[1,2],[0,2],[2,2]]}\n",
      "{\"t\":3.040000,\"event\":\"refill\"}\n",
      "{\"t\":4.083334,\"event\":\"lock\",\"locked\":false}\n",
      "\"event\":\"hint\",\"cells\":[",
  };
  size_t at = 0;
  for (const char* e : expected) {
    // Starting from the previous hit makes this a check of the order as well.
    at = trace.find(e, at);
    ASSERT_NE(at, std::string::npos) << e << "\n" << trace;
  }
  // Without the option none of them.
  const std::string plain = traceOf("", "swap 1 1 d\nsettle\nwait 7\n");
  for (const char* name : {"\"lock\"", "\"match\"", "\"refill\"", "\"hint\""})
    EXPECT_EQ(plain.find(std::string("\"event\":") + name), std::string::npos) << name;
}

}  // namespace
