#include "game/sim/trace.h"

#include "game/sim/script.h"

#include <cmath>
#include <cstdio>

namespace sim {
namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0.
size_t utf8Length(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return 0;
  if (n == 2 && c < 0xC2) return 0;  // overlong
  return n;
}

void appendEscape(std::string* out, unsigned code) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\u%04x", code);
  *out += buf;
}

}  // namespace

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
      ++i;
    } else if (c == '\n') {
      out += "\\n", ++i;
    } else if (c == '\t') {
      out += "\\t", ++i;
    } else if (c == '\r') {
      out += "\\r", ++i;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      appendEscape(&out, static_cast<unsigned char>(c)), ++i;
    } else if (size_t n = utf8Length(text, i)) {
      out.append(text, i, n);
      i += n;
    } else {
      appendEscape(&out, 0xfffd);  // a byte that is not UTF-8: the replacement character
      ++i;
    }
  }
  out += '"';
  return out;
}

namespace {

// Appends `points` rounded to the hundredth, without trailing zeros.
void appendPoints(std::string* out, double points) {
  const double hundredths = std::round(points * 100.0);
  if (!std::isfinite(hundredths) || std::fabs(hundredths) > 9e15) {
    *out += "0";
    return;
  }
  long long n = static_cast<long long>(hundredths);
  if (n < 0) {
    *out += '-';
    n = -n;
  }
  *out += std::to_string(n / 100);
  const int frac = static_cast<int>(n % 100);
  if (frac == 0) return;
  *out += '.';
  *out += static_cast<char>('0' + frac / 10);
  if (frac % 10) *out += static_cast<char>('0' + frac % 10);
}

}  // namespace

std::string formatPoints(double points) {
  std::string out;
  appendPoints(&out, points);
  return out;
}

namespace {

// Appends `micros` as seconds with six decimals, as formatSeconds writes them.
void appendSeconds(std::string* out, int64_t micros) {
  if (micros < 0) *out += '-';
  const uint64_t m = micros < 0 ? 0 - static_cast<uint64_t>(micros) : static_cast<uint64_t>(micros);
  *out += std::to_string(m / 1000000);
  char frac[7];
  uint64_t rest = m % 1000000;
  for (int i = 5; i >= 0; --i, rest /= 10) frac[i] = static_cast<char>('0' + rest % 10);
  out->push_back('.');
  out->append(frac, 6);
}

}  // namespace

// Every event line starts here: its head goes out in one write (a sound is
// written at almost every frame of a busy turn).
void TraceWriter::begin(int64_t t, const char* event) {
  piece_.assign("{\"t\":");
  appendSeconds(&piece_, t);
  piece_ += ",\"event\":\"";
  piece_ += event;
  piece_ += '"';
  out_.write(piece_.data(), static_cast<std::streamsize>(piece_.size()));
}

void TraceWriter::end() { out_.write("}\n", 2); }

void TraceWriter::sound(int64_t t, const std::string& file) {
  begin(t, "sound");
  piece_.assign(",\"file\":");
  piece_ += jsonString(file);
  piece_ += "}\n";
  out_.write(piece_.data(), static_cast<std::streamsize>(piece_.size()));
}

void TraceWriter::musicPlay(int64_t t, const std::string& file, bool loop) {
  begin(t, "music");
  out_ << ",\"file\":" << jsonString(file) << ",\"loop\":" << (loop ? "true" : "false");
  end();
}

void TraceWriter::musicStop(int64_t t) {
  begin(t, "music");
  out_ << ",\"file\":null";
  end();
}

void TraceWriter::host(int64_t t, const std::string& message) {
  begin(t, "host");
  out_ << ",\"message\":" << jsonString(message);
  end();
}

void TraceWriter::rule(int64_t t, const std::string& event, const std::vector<std::pair<std::string, int>>& fields) {
  begin(t, event.c_str());
  piece_.clear();
  for (const auto& f : fields) {
    piece_ += ',';
    piece_ += jsonString(f.first);
    piece_ += ':';
    piece_ += std::to_string(f.second);
  }
  piece_ += "}\n";
  out_.write(piece_.data(), static_cast<std::streamsize>(piece_.size()));
}

void TraceWriter::scene(int64_t t, const std::string& name) {
  begin(t, "scene");
  out_ << ",\"name\":" << jsonString(name);
  end();
}

void TraceWriter::background(int64_t t, const std::vector<std::pair<std::string, std::string>>& saved, bool written) {
  begin(t, "background");
  out_ << ",\"saved\":[";
  for (size_t i = 0; i < saved.size(); ++i)
    out_ << (i ? ",[" : "[") << jsonString(saved[i].first) << ',' << jsonString(saved[i].second) << ']';
  out_ << "],\"written\":" << (written ? "true" : "false");
  end();
}

void TraceWriter::foreground(int64_t t) {
  begin(t, "foreground");
  end();
}

void TraceWriter::restart(int64_t t) {
  begin(t, "restart");
  end();
}

void TraceWriter::boardEvent(int64_t t, const BoardEvent& e) {
  begin(t, e.name.c_str());
  for (const BoardField& f : e.fields) {
    out_ << ',' << jsonString(f.name) << ':';
    switch (f.kind) {
      case BoardField::Kind::Number: out_ << f.value; break;
      case BoardField::Kind::Text: out_ << jsonString(f.words); break;
      case BoardField::Kind::Cells:
        out_ << '[';
        for (size_t i = 0; i < f.cells.size(); ++i)
          out_ << (i ? ",[" : "[") << f.cells[i].first << ',' << f.cells[i].second << ']';
        out_ << ']';
        break;
    }
  }
  end();
}

void TraceWriter::ui(int64_t t, const UiState& ui) {
  // A busy screen makes a long line: built in one string, written at once.
  std::string line = ",\"scene\":" + jsonString(ui.scene) + ",\"layers\":[";
  for (size_t i = 0; i < ui.layers.size(); ++i) {
    line += i ? ",[" : "[";
    line += jsonString(ui.layers[i].name);
    line += ',';
    line += std::to_string(ui.layers[i].z);
    line += ']';
  }
  line += "],\"widgets\":[";
  for (size_t i = 0; i < ui.widgets.size(); ++i) {
    const UiWidget& w = ui.widgets[i];
    line += i ? ",[" : "[";
    line += jsonString(w.name);
    for (double v : {w.x, w.y, w.width, w.height}) {
      line += ',';
      appendPoints(&line, v);
    }
    line += w.enabled ? ",true" : ",false";
    line += w.touchable ? ",true]" : ",false]";
  }
  line += "],\"labels\":[";
  for (size_t i = 0; i < ui.labels.size(); ++i) {
    const UiLabel& l = ui.labels[i];
    line += i ? ",[" : "[";
    line += l.name.empty() ? std::string("null") : jsonString(l.name);
    line += ',';
    line += jsonString(l.text);
    line += ',';
    appendPoints(&line, l.x);
    line += ',';
    appendPoints(&line, l.y);
    line += ']';
  }
  line += ']';
  begin(t, "ui");
  out_ << line;
  end();
}

void TraceWriter::settingSaved(int64_t t, const std::string& key, const std::string& value) {
  begin(t, "save");
  out_ << ",\"key\":" << jsonString(key) << ",\"value\":" << jsonString(value);
  end();
}

void TraceWriter::settingsFlushed(int64_t t, bool written) {
  begin(t, "flush");
  out_ << ",\"written\":" << (written ? "true" : "false");
  end();
}

void TraceWriter::lock(int64_t t, bool locked) {
  begin(t, "lock");
  out_ << ",\"locked\":" << (locked ? "true" : "false");
  end();
}

void TraceWriter::dialog(int64_t t, const std::string& name, bool open) {
  begin(t, "dialog");
  out_ << ",\"name\":" << jsonString(name) << ",\"open\":" << (open ? "true" : "false");
  end();
}

void TraceWriter::error(int64_t t, int line, const std::string& message) {
  begin(t, "error");
  if (line > 0) out_ << ",\"line\":" << line;
  out_ << ",\"message\":" << jsonString(message);
  end();
}

void TraceWriter::board(int64_t t, const BoardState& b) {
  begin(t, "board");
  out_ << ",\"level\":" << b.level << ",\"rows\":" << b.rows << ",\"cols\":" << b.cols << ",\"cells\":[";
  for (int r = 0; r < b.rows; ++r) {
    out_ << (r ? ",[" : "[");
    for (int c = 0; c < b.cols; ++c) {
      size_t index = static_cast<size_t>(r * b.cols + c);
      const CellState cell = index < b.cells.size() ? b.cells[index] : CellState{};
      out_ << (c ? ",[" : "[");
      if (cell.hasPiece)
        out_ << cell.type << ',' << cell.grade;
      else
        out_ << "null,null";
      if (cell.hasObstacle)
        out_ << ',' << cell.obstacle << ']';
      else
        out_ << ",null]";
    }
    out_ << ']';
  }
  out_ << "],\"moves\":" << b.moves << ",\"score\":" << b.score << ",\"stars\":" << b.stars;
  if (b.collectLevel) {
    out_ << ",\"collect\":[";
    for (size_t i = 0; i < b.collect.size(); ++i)
      out_ << (i ? ",[" : "[") << b.collect[i].first << ',' << b.collect[i].second << ']';
    out_ << ']';
  } else {
    out_ << ",\"shapes\":[";
    for (size_t i = 0; i < b.shapes.size(); ++i) out_ << (i ? "," : "") << b.shapes[i];
    out_ << "],\"shapes_done\":" << b.shapesDone;
  }
  out_ << ",\"locked\":" << (b.locked ? "true" : "false") << ",\"running\":" << (b.running ? "true" : "false");
  end();
}

}  // namespace sim
