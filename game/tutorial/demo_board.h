#pragma once
// A small board that demonstrates a move or a prop: read from its tile map
// like a level file (object group "obj": codes 1 to 59 vegetables with grade
// code mod 10, other codes below 100 obstacles), drawn with its tiles, and
// built again from the file whenever a looping demonstration starts over.
// It has its own pieces: the play field's board tables are never touched.
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/res/tmx.h"

class PepperBox;
class ObstacleBox;

class DemoBoard : public engine::Node {
 public:
  static constexpr float kCell = 78.f;
  static DemoBoard* create(const std::string& file);

  // Removes every piece and lays the board out again from its file.
  void rebuild();
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  PepperBox* at(int row, int col) const;
  // The centre of a cell in the board's own points (row 0 at the bottom).
  engine::Vec2 point(int row, int col) const;
  // The vegetable in the cell takes `grade` (1 to 6) with a short pop.
  void setGrade(int row, int col, int grade);
  // Takes the vegetable off the board (it stays in place until removed).
  PepperBox* take(int row, int col);

 private:
  bool initWithFile(const std::string& file);
  engine::TmxMap map_;
  int rows_ = 0, cols_ = 0;
  std::vector<PepperBox*> cells_;  // rows_ * cols_, null where empty; children of the board
  std::vector<engine::Node*> obstacles_;
};
