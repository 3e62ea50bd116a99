// The trace of the headless driver: one JSON object a line, each starting
// with the virtual time "t" in seconds (six decimals) and the "event" name.
// Field order and number formatting are fixed, so the same run always gives
// the same bytes. docs/trace.md describes every event and field.
//
//   {"t":0.240000,"event":"sound","file":"Swap.mp3"}
#pragma once

#include "game/board/board_events.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace sim {

// One cell of the board as the trace shows it; a missing piece is null.
struct CellState {
  bool hasPiece = false;
  int type = 0;  // type code of the vegetable or tool piece
  int grade = 0;
  bool hasObstacle = false;
  int obstacle = 0;  // obstacle code
};

// What a `board` event shows: the used grid, bottom row first.
struct BoardState {
  int level = 0;
  int rows = 0;
  int cols = 0;
  std::vector<CellState> cells;  // rows * cols, index row * cols + col
  int moves = 0;
  int score = 0;
  int stars = 0;
  bool collectLevel = true;                  // collect slots, else shape targets
  std::vector<std::pair<int, int>> collect;  // (target code, count still to collect)
  std::vector<int> shapes;                   // shape codes in the order they must be formed
  int shapesDone = 0;                        // index of the shape now asked for
  bool locked = false;                       // the board refuses touches (input lock set)
  bool running = true;                       // the level has not begun to end
};

// What a `ui` event shows: the running scene, the layers and dialogs on it,
// and every visible named widget and every visible label, each list in
// drawing order. Points are design points, origin bottom-left.
struct UiLayer {
  std::string name;  // its node name, else its class
  int z = 0;         // its z order among its siblings
};
struct UiWidget {
  std::string name;
  double x = 0, y = 0, width = 0, height = 0;  // its box on screen: the lower-left corner and the size
  bool enabled = true;
  bool touchable = true;
};
struct UiLabel {
  std::string name;  // empty: the label has none
  std::string text;
  double x = 0, y = 0;  // the label's centre on screen
};
struct UiState {
  std::string scene;
  std::vector<UiLayer> layers;
  std::vector<UiWidget> widgets;
  std::vector<UiLabel> labels;
};

class TraceWriter {
 public:
  explicit TraceWriter(std::ostream& out) : out_(out) {}

  void sound(int64_t t, const std::string& file);
  void musicPlay(int64_t t, const std::string& file, bool loop);
  void musicStop(int64_t t);
  void host(int64_t t, const std::string& message);
  void scene(int64_t t, const std::string& name);
  // The application's life cycle: "background" (with the keys saved, in
  // order, and their values, and whether the store wrote them), "foreground",
  // "restart".
  void background(int64_t t, const std::vector<std::pair<std::string, std::string>>& saved, bool written);
  void foreground(int64_t t);
  void restart(int64_t t);
  void board(int64_t t, const BoardState& board);
  // What the level rules did (effects, bombs, obstacle hits, collecting,
  // shapes, score, stars, praise): the event is named by the rule, its
  // fields are whole numbers in the order the rule gives them.
  void rule(int64_t t, const std::string& event, const std::vector<std::pair<std::string, int>>& fields);
  // A moment of the board (a refused touch or swap; with detail the hint,
  // a match, a refill, a formed shape): its fields in the order given.
  void boardEvent(int64_t t, const BoardEvent& event);
  void ui(int64_t t, const UiState& ui);
  // The settings store: a key written (`save`, its value as text) and a
  // flush with whether it reached the disk (`flush`).
  void settingSaved(int64_t t, const std::string& key, const std::string& value);
  void settingsFlushed(int64_t t, bool written);
  // The board's input lock changed (`lock`).
  void lock(int64_t t, bool locked);
  // A dialog or banner entered (`open`) or left the running scene.
  void dialog(int64_t t, const std::string& name, bool open);
  // `line` 0 means the error belongs to no script line (a file, the level).
  void error(int64_t t, int line, const std::string& message);

  // Lines written between holdLines() and releaseLines() wait, and then go
  // out in one write; a `scene` line written meanwhile goes in front of
  // them, since a scene change happens first in a frame. dropHeldLines()
  // forgets them.
  void holdLines() { holding_ = true; }
  void releaseLines() {
    holding_ = false;
    writeOutIfAny();
  }
  void dropHeldLines();

  // Held lines stay held.
  void flush() {
    if (!holding_) writeOut();
    out_.flush();
  }
  // False once a write or a flush of the trace has failed (a full disk).
  bool written() {
    flush();
    return static_cast<bool>(out_);
  }

 private:
  // A whole line has been added: out it goes, unless lines are held.
  void lineDone() {
    if (!holding_) writeOut();
  }
  // Nothing to write is the usual end of a frame.
  void writeOutIfAny() {
    if (!lines_.empty()) writeOut();
  }
  void writeOut();
  std::ostream& out_;
  std::string lines_;  // the line being made, after the held ones
  bool holding_ = false;
};

// `text` as a JSON string literal, quotes included; control characters and
// bytes that are not valid UTF-8 come out as \u escapes, so every line is
// valid JSON whatever the game sends.
std::string jsonString(const std::string& text);
// The same, appended to `out`.
void appendJsonString(std::string* out, const std::string& text);

// A length or coordinate in design points, rounded to the hundredth and
// written without trailing zeros ("412.5", "40", "-3.25").
std::string formatPoints(double points);

}  // namespace sim
