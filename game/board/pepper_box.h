#pragma once
// A vegetable (or a tool piece) in one board cell.
//
// typeCode = kind x 10 + grade for a vegetable (kinds 0 to 5, grades 1 to 6);
// kind x 10 + 7 a bomb piece, kind x 10 + 8 a cross piece, 9 the catalyst.
// The kind of any piece is typeCode / 10; matching compares kinds only.
// The picture is always "pepper%d.png" with the type code.
//
//   PepperBox* p = PepperBox::create(21, 1, 0, 3);   // kind 2, grade 1, row 0, column 3
//   p->path.push_back({-1, 0});                       // one row down
//   float t = p->move(nullptr);                       // plays the path: 0.117 + 0.15 s
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/sprite.h"

class PepperBox : public engine::Sprite {
 public:
  int row = 0;
  int col = 0;
  int typeCode = 0;
  int grade = 0;
  bool crossToolFlag = false;
  bool bombToolFlag = false;
  bool catalystFlag = false;
  // Steps (row step, column step) still to animate after gravity moved the piece.
  std::vector<std::pair<float, float>> path;

  static PepperBox* create(int typeCode, int grade, int row, int col);
  static PepperBox* create(PepperBox* other);  // same code, grade and cell; no flags, no path
  // A grade-1 vegetable of a kind drawn by the level's spawn weights.
  static PepperBox* createRandomBox(int row, int col);
  // The kind the spawn weights draw now; -1 when every weight is 0 (refused levels only).
  static int drawKind();
  // The six weights as they stand now (ice, chains and the shape target switch some off).
  static void currentWeights(int out[6]);

  int kind() const { return typeCode / 10; }
  void SetPepperToToolsWithType(int code);
  bool isTools() const { return crossToolFlag || bombToolFlag || catalystFlag; }
  // Grade = g (limited to 1 .. 6) with the growth display; nothing on a tool piece.
  void ResetPeppType_WithLevel(int g);
  // Changes the kind of a vegetable in place, keeping its grade (dead-board repair).
  void changeKind(int kind);
  engine::Rect getBoxRect() const;
  void AddToolTipEff();
  // Plays the path and returns its length in seconds (0 and nothing when empty).
  float move(std::function<void()> callback);
  // A new vegetable starts above the board and drops in: until it is wholly
  // below `topEdge` (the y of its entry cell's upper edge, in the play field's
  // points) it is drawn only below that edge, so it appears from under the
  // frame instead of over the sky and the panels. Drawing only: the rules
  // never look at it.
  void dropInBelow(float topEdge) { dropEdge_ = topEdge; }
  void visit(engine::RenderQueue& queue, const engine::AffineTransform& parent,
             const engine::DrawState& parentState) override;

  using engine::Sprite::init;  // the plain sprite set-up stays callable beside the piece's own
  bool init(int typeCode, int grade, int row, int col);

 private:
  static constexpr float kNoEdge = 1e9f;
  float dropEdge_ = kNoEdge;
  void refreshPicture();
  void showTopGrade();
};
