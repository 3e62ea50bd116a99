#pragma once
// An obstacle in one board cell: holes (code 0 and below), stones (60-69),
// ice (70-79), the chain (86). Its picture is "obstacle%d.png" ("obstacle66_1.png"
// and "obstacle67_1.png" for the layered stones); codes outside 1..99 are invisible.
#include "engine/core/geometry.h"
#include "engine/core/sprite.h"

class ObstacleBox : public engine::Sprite {
 public:
  int code = 0;
  int row = 0;
  int col = 0;

  static ObstacleBox* create(int code, int row, int col);
  void ReSetObstacleWithType(int code);
  engine::Rect getBoxRect() const;
  void AddToolTipEff();

  using engine::Sprite::init;  // the plain sprite set-up stays callable beside the obstacle's own
  bool init(int code, int row, int col);

  // The picture file of an obstacle code.
  static std::string pictureFor(int code);
};
