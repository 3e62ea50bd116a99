// Running the headless driver as a process of its own from a test: the
// script goes in through a file, the trace comes back as text; and the
// readers of what such a run wrote.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sim/temp_dir.h"

namespace simtest {

inline const std::string kSimProgram = ALLOTMENT_BINARY_DIR "/apps/allotment-sim";
inline const std::string kFixtureContent = ALLOTMENT_SOURCE_DIR "/tests/sim/fixtures/content";

// Runs allotment-sim with `options` (quoted as a shell wants them) on
// `script` and returns its trace; an exit other than 0 fails the test.
inline std::string runDriver(const std::string& options, const std::string& script) {
  const std::string in = tempPath("script"), out = tempPath("trace");
  std::ofstream(in) << script;
  const std::string cmd =
      "'" + kSimProgram + "' " + options + " --script '" + in + "' > '" + out + "' 2>/dev/null";
  const int raw = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
  std::ifstream trace(out);
  std::stringstream text;
  text << trace.rdbuf();
  std::remove(in.c_str());
  std::remove(out.c_str());
  return text.str();
}

// The whole of a file, as text (a trace, a replay, what a run wrote to its
// error stream).
inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of `trace` that contain `what`.
inline std::vector<std::string> linesWith(const std::string& trace, const std::string& what) {
  std::vector<std::string> out;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);)
    if (line.find(what) != std::string::npos) out.push_back(line);
  return out;
}

// The value the last background event of `trace` saved under `key`.
inline std::string savedValue(const std::string& trace, const std::string& key) {
  const std::string needle = "[\"" + key + "\",\"";
  const std::size_t at = trace.rfind(needle);
  if (at == std::string::npos) return "(not saved)";
  const std::size_t from = at + needle.size();
  return trace.substr(from, trace.find('"', from) - from);
}

}  // namespace simtest
