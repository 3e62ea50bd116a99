#pragma once
// A JSON value from a script's `host` line or a replay's host entry is checked
// before it is sent on. The check reads iteratively (its stack is on the heap)
// and refuses values nested deeper than kScriptJsonDepthCap, so a line of a
// hundred thousand '[' is a clear error and not a stack overflow.
#include <cstddef>
#include <string>

namespace sim {

// Far above anything the host speaks (its answers are three levels deep) and
// above the bridge's own cap, so a script can still test that the bridge
// refuses deep answers.
constexpr int kScriptJsonDepthCap = 64;

struct JsonCheck {
  bool ok = false;
  size_t end = 0;   // where the first value ended (with stopAtEnd)
  std::string why;  // what is wrong, when not ok
};

// Checks that `text` starts with one JSON value (stopAtEnd: text may follow it)
// or is exactly one JSON value.
JsonCheck checkJsonValue(const std::string& text, bool stopAtEnd);

}  // namespace sim
