// The observer of the board's moments.
#include "game/board/board_events.h"

#include <cmath>

#include "game/board/pepper_box.h"

namespace {
struct Listener {
  BoardObserver observer;
  bool detail = false;
};
// The one listener of the program, built on the first call, so it exists whichever function here
// runs first.
Listener& listener() {
  static Listener l;
  return l;
}
}  // namespace

BoardField BoardField::number(const char* name, int value) {
  BoardField f;
  f.name = name;
  f.value = value;
  return f;
}

BoardField BoardField::text(const char* name, std::string words) {
  BoardField f;
  f.kind = Kind::Text;
  f.name = name;
  f.words = std::move(words);
  return f;
}

BoardField BoardField::cellList(const char* name, const std::vector<std::pair<float, float>>& cells) {
  std::vector<std::pair<int, int>> whole;
  // Rounds to the nearest cell: 2.9999 becomes 3, where a plain cast would give 2.
  for (const auto& c : cells)
    whole.emplace_back(static_cast<int>(std::lround(c.first)), static_cast<int>(std::lround(c.second)));
  return cellList(name, std::move(whole));
}

BoardField BoardField::cellList(const char* name, std::vector<std::pair<int, int>> cells) {
  BoardField f;
  f.kind = Kind::Cells;
  f.name = name;
  f.cells = std::move(cells);
  return f;
}

BoardField BoardField::pieceCells(const char* name, std::initializer_list<const PepperBox*> pieces) {
  std::vector<std::pair<int, int>> cells;
  for (const PepperBox* p : pieces)
    if (p) cells.emplace_back(p->row, p->col);
  return cellList(name, std::move(cells));
}

void setBoardObserver(BoardObserver observer, bool detail) {
  // Worked out before the move below, which may leave the parameter empty. A null observer turns
  // detail off too, so boardDetailWanted is false when nobody listens.
  listener().detail = observer && detail;
  listener().observer = std::move(observer);
}

bool boardDetailWanted() { return listener().detail; }

void refuseSwap(const char* reason, int row, int col, int toRow, int toCol) {
  boardEvent("refused",
             {BoardField::text("reason", reason), BoardField::number("row", row), BoardField::number("col", col),
              BoardField::number("to_row", toRow), BoardField::number("to_col", toCol)});
}

// The first matching test decides: 0 and below give "hole", 65 "stone", 72 "ice", 86 "chain", and
// 85 falls through to "obstacle".
const char* obstacleRefusal(int code) {
  if (code <= 0) return "hole";
  if (code >= 60 && code <= 69) return "stone";
  if (code >= 70 && code <= 79) return "ice";
  if (code == 86) return "chain";
  return "obstacle";
}

void boardEvent(const char* name, std::vector<BoardField> fields) {
  // The stored observer is called in place, not as a copy, so it must not replace itself through
  // setBoardObserver during the call.
  const BoardObserver& o = listener().observer;
  if (!o) return;
  o(BoardEvent{name, std::move(fields)});
}
