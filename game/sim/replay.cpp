/*
 * Turns the inputs of a run into lines of text and turns such text back into a Replay.
 * ReplayWriter expects open, then start for the header, then one call per input; each input goes
 * through line(), which stamps it with its virtual time and flushes. readReplay loads a file and
 * hands its text to parseReplay, which checks header and entries in one pass and fills the result
 * only when the whole text is good. Writer and parser must agree on kMagic and on the word for
 * each entry, so a change to one side needs the same change on the other.
 */
#include "game/sim/replay.h"

#include "game/sim/script.h"

#include "game/sim/json_check.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace sim {
namespace {

const char* const kMagic = "allotment-sim replay 1";

const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "?";
}

// Unlike a script's coordinates, an exponent is accepted here, because formatCoord may write one:
// 0.00001 comes out as 1e-05. The end check refuses trailing text such as "4x", and isfinite
// refuses "inf" and "nan", which from_chars does read.
bool parseDouble(const std::string& s, double* out) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

}  // namespace

std::string formatCoord(double value) {
  char buf[64];
  // to_chars ignores the locale, so the decimal mark is a point on every machine; 400.0 is written
  // as "400".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : "0";
}

bool ReplayWriter::open(const std::string& path, std::string* why) {
  // Binary mode keeps '\n' a single byte on every platform, and trunc drops what an earlier run
  // left under this name.
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    *why = "cannot write the replay file \"" + path + "\"";
    return false;
  }
  return true;
}

// Must run after open and before the first input: parseReplay wants the magic on line one and
// refuses header words once an entry has been read. Either start or level is written, not both, as
// the parser takes the two as one choice.
void ReplayWriter::start(const ReplayStart& s) {
  out_ << kMagic << "\nseed " << s.seed << "\nclock " << s.clock.toString() << '\n';
  if (s.start)
    out_ << "start\n";
  else
    out_ << "level " << s.level << '\n';
  if (s.boosters.any()) out_ << "boosters " << s.boosters.toString() << '\n';
  out_.flush();
}

void ReplayWriter::line(int64_t t, const std::string& what) {
  // With no open file the input is dropped without an error.
  if (!out_.is_open()) return;
  out_ << "at " << formatSeconds(t) << ' ' << what << '\n';
  out_.flush();
}

void ReplayWriter::touch(int64_t t, TouchPhase phase, double x, double y) {
  line(t, std::string("touch ") + phaseName(phase) + ' ' + formatCoord(x) + ' ' + formatCoord(y));
}
void ReplayWriter::keyBack(int64_t t) { line(t, "key back"); }
// The message must hold no line break, since parseReplay takes one line as one entry.
void ReplayWriter::host(int64_t t, const std::string& json) { line(t, "host " + json); }
void ReplayWriter::dump(int64_t t) { line(t, "dump"); }
void ReplayWriter::ui(int64_t t) { line(t, "ui"); }
void ReplayWriter::settle(int64_t t, int64_t maxUs) { line(t, "settle " + formatSeconds(maxUs)); }
void ReplayWriter::end(int64_t t) { line(t, "end"); }
void ReplayWriter::background(int64_t t) { line(t, "background"); }
void ReplayWriter::foreground(int64_t t) { line(t, "foreground"); }
void ReplayWriter::restart(int64_t t) { line(t, "restart"); }

bool parseReplay(const std::string& text, Replay* out, std::string* why) {
  // Filled locally and moved to *out at the very end, so a failure leaves the caller's Replay as
  // it was.
  Replay replay;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  bool haveSeed = false, haveClock = false, haveStart = false, ended = false;
  int64_t lastT = 0;
  auto fail = [&](const std::string& reason) {
    *why = "replay line " + std::to_string(lineNo) + ": " + reason;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // Tested before blank lines and comments are skipped, so nothing may stand above the magic.
    if (lineNo == 1) {
      if (raw != kMagic) return fail("not a replay file (expected \"" + std::string(kMagic) + "\")");
      continue;
    }
    if (raw.empty() || raw[0] == '#') continue;
    if (ended) return fail("nothing may follow \"end\"");
    std::istringstream words(raw);
    std::string word;
    words >> word;
    if (word == "seed" || word == "clock" || word == "level" || word == "start" || word == "boosters") {
      if (!replay.entries.empty()) return fail("\"" + word + "\" must come before the first input");
      // Takes the rest of the line and not the next word, because a clock value has a space in it.
      // Just one separating space is removed; a second one stays and makes a seed or level fail,
      // as from_chars skips no blanks.
      std::string rest;
      std::getline(words, rest);
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      if (word == "seed") {
        uint64_t seed = 0;
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), seed);
        // An unsigned from_chars takes no minus sign, so "-1" is refused here, and so is
        // 4294967296, one past kMaxSeed.
        if (haveSeed || rest.empty() || ec != std::errc() || end != rest.data() + rest.size() ||
            seed > static_cast<uint64_t>(kMaxSeed))
          return fail(haveSeed ? "seed given twice" : "bad seed \"" + rest + "\"");
        replay.start.seed = seed;
        haveSeed = true;
      } else if (word == "clock") {
        std::string reason;
        if (haveClock || !parseLocalTime(rest, &replay.start.clock, &reason))
          return fail(haveClock ? "clock given twice" : reason);
        haveClock = true;
      } else if (word == "boosters") {
        std::string reason;
        if (replay.start.boosters.any() || !parseBoosters(rest, &replay.start.boosters, &reason))
          return fail(replay.start.boosters.any() ? "boosters given twice" : reason);
      } else if (word == "start") {
        // level and start share haveStart, so a file with both, or with either one twice, is
        // refused.
        if (haveStart || !rest.empty()) return fail(haveStart ? "level or start given twice" : "bad start line");
        replay.start.start = true;
        haveStart = true;
      } else {
        int level = 0;
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), level);
        if (haveStart || rest.empty() || ec != std::errc() || end != rest.data() + rest.size())
          return fail(haveStart ? "level or start given twice" : "bad level \"" + rest + "\"");
        replay.start.level = level;
        haveStart = true;
      }
      continue;
    }
    if (word != "at") return fail("unknown entry \"" + word + "\"");
    if (!haveSeed || !haveClock || !haveStart) return fail("seed, clock and level (or start) must come first");
    ReplayEntry e;
    e.line = lineNo;
    std::string t, what, reason;
    words >> t >> what;
    if (!parseSeconds(t, &e.t, &reason)) return fail(reason);
    // Equal times are fine, since the touches of one drag fall on the same instant; only a step
    // back is refused. lastT also dates the End entry added below when the file has none.
    if (e.t < lastT) return fail("time goes backwards (" + t + " after " + formatSeconds(lastT) + ")");
    lastT = e.t;
    std::string rest;
    std::getline(words, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (what == "touch") {
      std::istringstream a(rest);
      std::string phase, xs, ys, extra;
      a >> phase >> xs >> ys >> extra;
      if (phase == "began")
        e.phase = TouchPhase::Began;
      else if (phase == "moved")
        e.phase = TouchPhase::Moved;
      else if (phase == "ended")
        e.phase = TouchPhase::Ended;
      else if (phase == "cancelled")
        e.phase = TouchPhase::Cancelled;
      else
        return fail("bad touch phase \"" + phase + "\"");
      // extra catches a fourth word, so "began 400 539 7" is refused.
      if (!parseDouble(xs, &e.x) || !parseDouble(ys, &e.y) || !extra.empty()) return fail("bad touch point");
      e.kind = ReplayEntry::Touch;
    } else if (what == "key") {
      if (rest != "back") return fail("unknown key \"" + rest + "\"");
      e.kind = ReplayEntry::KeyBack;
    } else if (what == "host") {
      // Checked while parsing, so a bad message is reported with its line before any entry is
      // played.
      JsonCheck check = checkJsonValue(rest, false);
      if (!check.ok) return fail("the host message is not one JSON value: " + check.why);
      e.kind = ReplayEntry::Host;
      e.json = rest;
    } else if (what == "dump" && rest.empty()) {
      e.kind = ReplayEntry::Dump;
    } else if (what == "ui" && rest.empty()) {
      e.kind = ReplayEntry::Ui;
    } else if (what == "settle") {
      if (!parseSeconds(rest, &e.maxUs, &reason)) return fail(reason);
      e.kind = ReplayEntry::Settle;
    } else if (what == "background" && rest.empty()) {
      e.kind = ReplayEntry::Background;
    } else if (what == "foreground" && rest.empty()) {
      e.kind = ReplayEntry::Foreground;
    } else if (what == "restart" && rest.empty()) {
      e.kind = ReplayEntry::Restart;
    } else if (what == "end" && rest.empty()) {
      e.kind = ReplayEntry::End;
      ended = true;
    } else {
      // Known words land here too when text follows them: "dump now" is refused and quoted in
      // full.
      return fail("unknown input \"" + what + (rest.empty() ? "" : " " + rest) + "\"");
    }
    replay.entries.push_back(std::move(e));
  }
  // Only an empty text gives no line at all; a single blank line already fails the magic test.
  if (lineNo == 0) return fail("the file is empty");
  if (!haveSeed || !haveClock || !haveStart) return fail("seed, clock and level (or start) are missing");
  if (!ended) {
    // A run cut short (a crash, a kill) leaves no end line: play back what is there.
    ReplayEntry e;
    e.kind = ReplayEntry::End;
    // Playback then stops at the last input's time, or at 0 when there was only a header.
    e.t = lastT;
    replay.entries.push_back(e);
  }
  *out = std::move(replay);
  return true;
}

bool readReplay(const std::string& path, Replay* out, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *why = "cannot read the replay file \"" + path + "\"";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!parseReplay(text.str(), out, why)) {
    *why = path + ": " + *why;
    return false;
  }
  return true;
}

}  // namespace sim
