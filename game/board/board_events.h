#pragma once
// Moments of the board told to whoever listens: the headless driver writes
// them as trace events (docs/trace.md); the game itself does not listen.
// A refused touch or swap is always told. The finer moments (the idle hint,
// each resolved match, the start of a refill, the cells of a formed shape)
// only when the listener asked for detail, and the board builds them only
// then, so they cost nothing in play.
//
//   boardEvent("refused", {BoardField::text("reason", "no_line"), BoardField::number("row", 2)});
//   if (boardDetailWanted()) boardEvent("refill", {});
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class PepperBox;

struct BoardField {
  enum class Kind { Number, Text, Cells };
  Kind kind = Kind::Number;
  std::string name;
  int value = 0;                           // Number
  std::string words;                       // Text
  std::vector<std::pair<int, int>> cells;  // Cells: (row, column) pairs

  static BoardField number(const char* name, int value);
  static BoardField text(const char* name, std::string words);
  // Cells given as the board's (row, column) pairs of floats.
  static BoardField cellList(const char* name, const std::vector<std::pair<float, float>>& cells);
  static BoardField cellList(const char* name, std::vector<std::pair<int, int>> cells);
  // The cells of the pieces given; null ones are left out.
  static BoardField pieceCells(const char* name, std::initializer_list<const PepperBox*> pieces);
};

struct BoardEvent {
  std::string name;
  std::vector<BoardField> fields;  // in the order given
};

using BoardObserver = std::function<void(const BoardEvent&)>;

// One observer at a time; null removes it. `detail`: it wants the finer moments too.
void setBoardObserver(BoardObserver observer, bool detail);
bool boardDetailWanted();
void boardEvent(const char* name, std::vector<BoardField> fields);

// A swap from (row, col) towards (toRow, toCol) that did nothing, and why:
// "no_line" (it moved back), "off_board", "hole", "stone" or "empty"
// (nothing to swap with there), "ice", "chain" or "obstacle" (one of the
// two is held by it), "guide" (a guide
// asks for another swap), "demo" (a demonstration board is up),
// "catalyst_partner" (a catalyst swapped with a cross piece).
void refuseSwap(const char* reason, int row, int col, int toRow, int toCol);
// The reason an obstacle gives for a refused swap: "hole", "stone", "ice", "chain" or "obstacle".
const char* obstacleRefusal(int obstacleCode);
