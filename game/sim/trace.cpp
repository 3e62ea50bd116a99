/*
 * Turns game events into JSON lines and passes them to the trace stream. An event method calls
 * makeLine, where a Piece collects head, fields and tail in a stack buffer and empties it into
 * lines_ when it is destroyed. Only then may lineDone run, which writes lines_ out unless lines
 * are being held. While nothing is held, lines_ is therefore empty between calls. The scene event
 * is the exception: during a hold it moves its line to the front. Text is escaped on the way, with
 * a short path for strings that need no escaping.
 */
#include "game/sim/trace.h"

#include "game/sim/script.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace sim {
namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0.
size_t utf8Length(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The top bits of the first byte give the length: 0xE2 >> 4 is 0xE, so 3 bytes. A continuation
  // byte such as 0x80 fits no pattern and gives 0, as does a sequence cut off by the end of the
  // string.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return 0;
  if (n == 2 && c < 0xC2) return 0;  // overlong
  return n;
}

void appendEscape(std::string* out, unsigned code) {
  static const char hex[] = "0123456789abcdef";
  const char buf[6] = {'\\',           'u', hex[(code >> 12) & 0xf], hex[(code >> 8) & 0xf], hex[(code >> 4) & 0xf],
                       hex[code & 0xf]};
  out->append(buf, sizeof buf);
}

// The bytes that stand for themselves inside a JSON string: printable
// ASCII other than the quote and the backslash. Sound and event names are
// made of nothing else.
struct PlainBytes {
  bool plain[256] = {};
  PlainBytes() {
    for (int c = 0x20; c < 0x7f; ++c) plain[c] = c != '"' && c != '\\';
  }
};
const PlainBytes kPlain;

// The cast matters where char is signed: a byte from 0x80 up would otherwise be a negative index.
bool plainByte(char c) { return kPlain.plain[static_cast<unsigned char>(c)]; }

// Writes `n` in decimal from `p` on; returns the end.
char* writeUnsigned(char* p, unsigned long long n) {
  // The digits come out lowest first and are copied back in reverse. 24 places are enough for the
  // 20 digits of the largest 64-bit value, and the do loop makes 0 come out as one digit.
  char digits[24];
  int k = 0;
  do {
    digits[k++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n);
  while (k) *p++ = digits[--k];
  return p;
}

// Writes `points` rounded to the hundredth, without trailing zeros, from
// `p` on (at most 24 bytes); returns the end.
char* writePoints(char* p, double points) {
  // Working in whole hundredths keeps the output exact: -3.25 becomes -325, written as a minus, 3
  // and the fraction 25. 40.5 becomes 4050, whose fraction 50 loses its last zero. -0.001 rounds
  // to zero and gets no sign.
  const double hundredths = std::round(points * 100.0);
  // JSON has no form for infinity or NaN, so they come out as 0. So do values beyond the limit,
  // which lies below 2^53 and keeps the cast to long long in range.
  if (!std::isfinite(hundredths) || std::fabs(hundredths) > 9e15) {
    *p++ = '0';
    return p;
  }
  long long n = static_cast<long long>(hundredths);
  if (n < 0) {
    *p++ = '-';
    n = -n;
  }
  p = writeUnsigned(p, static_cast<unsigned long long>(n / 100));
  const int frac = static_cast<int>(n % 100);
  if (frac == 0) return p;
  *p++ = '.';
  *p++ = static_cast<char>('0' + frac / 10);
  if (frac % 10) *p++ = static_cast<char>('0' + frac % 10);
  return p;
}

}  // namespace

void appendJsonString(std::string* out, const std::string& text) {
  out->push_back('"');
  // The leading run of plain bytes is copied in one go; the loop below looks at single characters
  // only from the first byte that may need escaping.
  size_t plain = 0;
  while (plain < text.size() && plainByte(text[plain])) ++plain;
  out->append(text, 0, plain);
  for (size_t i = plain; i < text.size();) {
    char c = text[i];
    if (c == '"' || c == '\\') {
      out->push_back('\\');
      out->push_back(c);
      ++i;
    } else if (c == '\n') {
      out->append("\\n"), ++i;
    } else if (c == '\t') {
      out->append("\\t"), ++i;
    } else if (c == '\r') {
      out->append("\\r"), ++i;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      appendEscape(out, static_cast<unsigned char>(c)), ++i;
    } else if (size_t n = utf8Length(text, i)) {
      out->append(text, i, n);
      i += n;
    } else {
      appendEscape(out, 0xfffd);  // a byte that is not UTF-8: the replacement character
      ++i;
    }
  }
  out->push_back('"');
}

std::string jsonString(const std::string& text) {
  std::string out;
  appendJsonString(&out, text);
  return out;
}

std::string formatPoints(double points) {
  char buf[32];
  return std::string(buf, writePoints(buf, points));
}

namespace {

// A trace line made on the stack and added to the pending text in few
// pieces: a sound line goes out at almost every frame of a busy turn, and
// every append to a string costs a call.
class Piece {
 public:
  explicit Piece(std::string* out) : out_(out) {}
  Piece(const Piece&) = delete;
  Piece& operator=(const Piece&) = delete;
  ~Piece() { flush(); }

  void put(char c) {
    if (used_ == kRoom) flush();
    buf_[used_++] = c;
  }
  void put(const char* s, size_t n) {
    // used_ never exceeds kRoom, so the subtraction cannot wrap. Text longer than the whole buffer
    // goes straight to the string, but after the flush, or it would overtake the bytes already
    // collected.
    if (n > kRoom - used_) {
      flush();
      if (n > kRoom) {
        out_->append(s, n);
        return;
      }
    }
    std::memcpy(buf_ + used_, s, n);
    used_ += n;
  }
  // A literal's length is known here, so its bytes are copied without a call.
  template <size_t N>
  void put(const char (&literal)[N]) {
    // The array size counts the terminating zero, which must not reach the trace.
    constexpr size_t n = N - 1;
    static_assert(n <= kRoom, "a literal longer than the line buffer");
    if (n > kRoom - used_) flush();
    std::memcpy(buf_ + used_, literal, n);
    used_ += n;
  }
  void putBool(bool b) { b ? put("true") : put("false"); }
  void putInt(long long n) {
    room(kNumberRoom);
    char* p = buf_ + used_;
    if (n < 0) *p++ = '-';
    // Subtracting from zero in unsigned arithmetic gives the magnitude even for the lowest long
    // long, where plain negation would overflow.
    p = writeUnsigned(p, n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n));
    used_ = static_cast<size_t>(p - buf_);
  }
  // "[first,second]", after a comma unless it is the first of its list.
  void putIntPair(bool first, int a, int b) {
    first ? put('[') : put(",[");
    putInt(a);
    put(',');
    putInt(b);
    put(']');
  }
  // `micros` as seconds with six decimals, as formatSeconds writes them.
  void putSeconds(int64_t micros) {
    // The extra seven bytes are the decimal point and six decimals; they are written through p
    // without further checks.
    room(kNumberRoom + 7);
    char* p = buf_ + used_;
    if (micros < 0) *p++ = '-';
    const uint64_t m = micros < 0 ? 0 - static_cast<uint64_t>(micros) : static_cast<uint64_t>(micros);
    p = writeUnsigned(p, m / 1000000);
    // The remainder is split into three pairs so that leading zeros survive: 1240000 gives 1 and
    // 240000, then 24, 00 and 00, written as 1.240000.
    const unsigned rest = static_cast<unsigned>(m % 1000000);
    *p = '.';
    putPair(p + 1, rest / 10000);
    putPair(p + 3, rest / 100 % 100);
    putPair(p + 5, rest % 100);
    used_ = static_cast<size_t>(p + 7 - buf_);
  }
  void putPoints(double points) {
    char buf[32];
    put(buf, static_cast<size_t>(writePoints(buf, points) - buf));
  }
  void putJson(const std::string& text) {
    size_t plain = 0;
    while (plain < text.size() && plainByte(text[plain])) ++plain;
    if (plain == text.size()) {
      put('"');
      put(text.data(), text.size());
      put('"');
      return;
    }
    // appendJsonString writes to the string directly, past the buffer, so the bytes collected so
    // far have to go out first to keep the order.
    flush();
    appendJsonString(out_, text);
  }

 private:
  void flush() {
    if (used_) out_->append(buf_, used_);
    used_ = 0;
  }
  // At least `n` bytes free in the buffer (n <= kRoom).
  void room(size_t n) {
    if (n > kRoom - used_) flush();
  }
  // Two digits of `n` < 100 at `p`.
  static void putPair(char* p, unsigned n) {
    static const char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "4041424344454647484950515253545556575859606162636465666768697071727374757677787980"
        "81828384858687888990919293949596979899";
    std::memcpy(p, kPairs + 2 * n, 2);
  }
  static constexpr size_t kRoom = 256;
  static constexpr size_t kNumberRoom = 21;  // a sign and 20 digits
  std::string* out_;
  // Left uninitialised on purpose of speed is not needed to know: only the first used_ bytes hold
  // data.
  char buf_[kRoom];
  size_t used_ = 0;
};

// Every event line starts so.
void head(Piece& line, int64_t t, const char* event, size_t eventSize) {
  line.put("{\"t\":");
  line.putSeconds(t);
  line.put(",\"event\":\"");
  // The name goes in unescaped, unlike field names and values, so callers must pass one that needs
  // no JSON escaping.
  line.put(event, eventSize);
  line.put('"');
}

void tail(Piece& line) { line.put("}\n"); }

// A whole event line: its head, what `body` puts after it, its end.
template <class Body>
void makeLine(std::string* lines, int64_t t, const char* event, size_t eventSize, const Body& body) {
  // The destructor of `line` moves the last bytes into `lines`, so the text is complete only once
  // this function has returned. `body` must put a comma before its first field, since the head
  // ends right after the event name.
  Piece line(lines);
  head(line, t, event, eventSize);
  body(line);
  tail(line);
}
template <size_t N, class Body>
void makeLine(std::string* lines, int64_t t, const char (&event)[N], const Body& body) {
  makeLine(lines, t, event, N - 1, body);
}

}  // namespace

void TraceWriter::writeOut() {
  if (lines_.empty()) return;
  // The text is dropped even if the write fails; the stream keeps the failed state, and written()
  // reports it later.
  out_.write(lines_.data(), static_cast<std::streamsize>(lines_.size()));
  lines_.clear();
}

void TraceWriter::dropHeldLines() {
  // Forgetting the lines also ends the hold, so the next event is written at once.
  holding_ = false;
  lines_.clear();
}

void TraceWriter::sound(int64_t t, const std::string& file) {
  makeLine(&lines_, t, "sound", [&](Piece& line) {
    line.put(",\"file\":");
    line.putJson(file);
  });
  lineDone();
}

void TraceWriter::musicPlay(int64_t t, const std::string& file, bool loop) {
  makeLine(&lines_, t, "music", [&](Piece& line) {
    line.put(",\"file\":");
    line.putJson(file);
    line.put(",\"loop\":");
    line.putBool(loop);
  });
  lineDone();
}

void TraceWriter::musicStop(int64_t t) {
  makeLine(&lines_, t, "music", [&](Piece& line) { line.put(",\"file\":null"); });
  lineDone();
}

void TraceWriter::host(int64_t t, const std::string& message) {
  makeLine(&lines_, t, "host", [&](Piece& line) {
    line.put(",\"message\":");
    line.putJson(message);
  });
  lineDone();
}

void TraceWriter::rule(int64_t t, const std::string& event, const std::vector<std::pair<std::string, int>>& fields) {
  makeLine(&lines_, t, event.data(), event.size(), [&](Piece& line) {
    // The fields become members of the event object itself, in the given order. With no fields,
    // the line has just its time and name.
    for (const auto& f : fields) {
      line.put(',');
      line.putJson(f.first);
      line.put(':');
      line.putInt(f.second);
    }
  });
  lineDone();
}

void TraceWriter::scene(int64_t t, const std::string& name) {
  // The length before the new line marks where it starts. With held lines A and B, the scene line
  // S is appended as A B S, and the rotation below turns that into S A B. With nothing held before
  // it, `from` is 0 and the rotation changes nothing.
  const size_t from = lines_.size();
  makeLine(&lines_, t, "scene", [&](Piece& line) {
    line.put(",\"name\":");
    line.putJson(name);
  });
  if (!holding_)
    writeOut();
  else  // in front of the frame's held lines
    std::rotate(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.end());
}

void TraceWriter::background(int64_t t, const std::vector<std::pair<std::string, std::string>>& saved, bool written) {
  makeLine(&lines_, t, "background", [&](Piece& line) {
    line.put(",\"saved\":[");
    for (size_t i = 0; i < saved.size(); ++i) {
      i ? line.put(",[") : line.put('[');
      line.putJson(saved[i].first);
      line.put(',');
      line.putJson(saved[i].second);
      line.put(']');
    }
    line.put("],\"written\":");
    line.putBool(written);
  });
  lineDone();
}

void TraceWriter::foreground(int64_t t) {
  makeLine(&lines_, t, "foreground", [](Piece&) {});
  lineDone();
}

void TraceWriter::restart(int64_t t) {
  makeLine(&lines_, t, "restart", [](Piece&) {});
  lineDone();
}

void TraceWriter::boardEvent(int64_t t, const BoardEvent& e) {
  makeLine(&lines_, t, e.name.data(), e.name.size(), [&](Piece& line) {
    for (const BoardField& f : e.fields) {
      line.put(',');
      line.putJson(f.name);
      line.put(':');
      // The kind decides which member of the field is read: `value`, `words` or `cells`. Cells
      // become a list of number pairs, and an empty list still gives [].
      switch (f.kind) {
        case BoardField::Kind::Number: line.putInt(f.value); break;
        case BoardField::Kind::Text: line.putJson(f.words); break;
        case BoardField::Kind::Cells:
          line.put('[');
          for (size_t i = 0; i < f.cells.size(); ++i) line.putIntPair(i == 0, f.cells[i].first, f.cells[i].second);
          line.put(']');
          break;
      }
    }
  });
  lineDone();
}

// Layers, widgets and labels are written as arrays without keys, so a reader depends on the
// position of each value. A widget is its name, x, y, width, height, enabled and touchable; a
// label is its name, text, x and y.
void TraceWriter::ui(int64_t t, const UiState& ui) {
  makeLine(&lines_, t, "ui", [&](Piece& line) {
    line.put(",\"scene\":");
    line.putJson(ui.scene);
    line.put(",\"layers\":[");
    for (size_t i = 0; i < ui.layers.size(); ++i) {
      i ? line.put(",[") : line.put('[');
      line.putJson(ui.layers[i].name);
      line.put(',');
      line.putInt(ui.layers[i].z);
      line.put(']');
    }
    line.put("],\"widgets\":[");
    for (size_t i = 0; i < ui.widgets.size(); ++i) {
      const UiWidget& w = ui.widgets[i];
      i ? line.put(",[") : line.put('[');
      line.putJson(w.name);
      for (double v : {w.x, w.y, w.width, w.height}) {
        line.put(',');
        line.putPoints(v);
      }
      w.enabled ? line.put(",true") : line.put(",false");
      w.touchable ? line.put(",true]") : line.put(",false]");
    }
    line.put("],\"labels\":[");
    for (size_t i = 0; i < ui.labels.size(); ++i) {
      const UiLabel& l = ui.labels[i];
      i ? line.put(",[") : line.put('[');
      // A label without a name is written as null, not as an empty string.
      if (l.name.empty())
        line.put("null");
      else
        line.putJson(l.name);
      line.put(',');
      line.putJson(l.text);
      line.put(',');
      line.putPoints(l.x);
      line.put(',');
      line.putPoints(l.y);
      line.put(']');
    }
    line.put(']');
  });
  lineDone();
}

void TraceWriter::settingSaved(int64_t t, const std::string& key, const std::string& value) {
  makeLine(&lines_, t, "save", [&](Piece& line) {
    line.put(",\"key\":");
    line.putJson(key);
    line.put(",\"value\":");
    // The value is written as a JSON string whatever it holds, so a stored 5 appears as "5".
    line.putJson(value);
  });
  lineDone();
}

void TraceWriter::settingsFlushed(int64_t t, bool written) {
  makeLine(&lines_, t, "flush", [&](Piece& line) {
    line.put(",\"written\":");
    line.putBool(written);
  });
  lineDone();
}

void TraceWriter::lock(int64_t t, bool locked) {
  makeLine(&lines_, t, "lock", [&](Piece& line) {
    line.put(",\"locked\":");
    line.putBool(locked);
  });
  lineDone();
}

void TraceWriter::dialog(int64_t t, const std::string& name, bool open) {
  makeLine(&lines_, t, "dialog", [&](Piece& line) {
    line.put(",\"name\":");
    line.putJson(name);
    line.put(",\"open\":");
    line.putBool(open);
  });
  lineDone();
}

void TraceWriter::error(int64_t t, int lineNo, const std::string& message) {
  makeLine(&lines_, t, "error", [&](Piece& line) {
    // Without a script line the field is left out altogether instead of being written as 0.
    if (lineNo > 0) {
      line.put(",\"line\":");
      line.putInt(lineNo);
    }
    line.put(",\"message\":");
    line.putJson(message);
  });
  lineDone();
}

void TraceWriter::board(int64_t t, const BoardState& b) {
  makeLine(&lines_, t, "board", [&](Piece& line) {
    line.put(",\"level\":");
    line.putInt(b.level);
    line.put(",\"rows\":");
    line.putInt(b.rows);
    line.put(",\"cols\":");
    line.putInt(b.cols);
    line.put(",\"cells\":[");
    for (int r = 0; r < b.rows; ++r) {
      r ? line.put(",[") : line.put('[');
      for (int c = 0; c < b.cols; ++c) {
        // Cells are stored row after row: with 8 columns, row 2 and column 3 give index 19.
        size_t index = static_cast<size_t>(r * b.cols + c);
        // If `cells` is shorter than rows * cols, the rest is filled with default cells, so the
        // grid keeps its full size. Such a cell has neither piece nor obstacle and reads
        // [null,null,null].
        const CellState cell = index < b.cells.size() ? b.cells[index] : CellState{};
        c ? line.put(",[") : line.put('[');
        if (cell.hasPiece) {
          line.putInt(cell.type);
          line.put(',');
          line.putInt(cell.grade);
        } else {
          line.put("null,null");
        }
        if (cell.hasObstacle) {
          line.put(',');
          line.putInt(cell.obstacle);
          line.put(']');
        } else {
          line.put(",null]");
        }
      }
      line.put(']');
    }
    line.put("],\"moves\":");
    line.putInt(b.moves);
    line.put(",\"score\":");
    line.putInt(b.score);
    line.put(",\"stars\":");
    line.putInt(b.stars);
    // Exactly one of the two goals is written, so a reader can tell the kind of level by whether
    // `collect` or `shapes` is there.
    if (b.collectLevel) {
      line.put(",\"collect\":[");
      for (size_t i = 0; i < b.collect.size(); ++i) line.putIntPair(i == 0, b.collect[i].first, b.collect[i].second);
      line.put(']');
    } else {
      line.put(",\"shapes\":[");
      for (size_t i = 0; i < b.shapes.size(); ++i) {
        if (i) line.put(',');
        line.putInt(b.shapes[i]);
      }
      line.put("],\"shapes_done\":");
      line.putInt(b.shapesDone);
    }
    line.put(",\"locked\":");
    line.putBool(b.locked);
    line.put(",\"running\":");
    line.putBool(b.running);
  });
  lineDone();
}

}  // namespace sim
