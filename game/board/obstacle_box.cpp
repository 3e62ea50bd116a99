// Obstacles: their pictures and hit squares.
#include "game/board/obstacle_box.h"

#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/piece_codes.h"

using namespace engine;

// Codes 1 to kLastObstacleCode have a picture, the two layered stones with an added _1; all
// others, holes such as 0 or -4 included, get null.png.
std::string ObstacleBox::pictureFor(int c) {
  if (c < 1 || c > kLastObstacleCode) return "null.png";
  if (c == kStoneOneLayer || c == kStoneTwoLayers) return "obstacle" + std::to_string(c) + "_1.png";
  return nameWith("obstacle%d.png", c);
}

bool ObstacleBox::init(int c, int r, int cl) {
  if (!Sprite::init()) return false;
  code = c;
  row = r;
  col = cl;
  setBoardPicture(this, pictureFor(c));
  // Same range test as in pictureFor, so the obstacles given null.png start hidden.
  if (c < 1 || c > kLastObstacleCode) setVisible(false);
  return true;
}

ObstacleBox* ObstacleBox::create(int c, int r, int cl) {
  auto* o = new ObstacleBox();
  if (!o->init(c, r, cl)) {
    o->release();
    return nullptr;
  }
  o->autorelease();
  return o;
}

// Swaps code and picture only; row and col stay, and visibility is not decided again as in init.
void ObstacleBox::ReSetObstacleWithType(int c) {
  code = c;
  setBoardPicture(this, pictureFor(c));
}

Rect ObstacleBox::getBoxRect() const { return cellSquareAround(this); }

void ObstacleBox::AddToolTipEff() { addPropTargetMark(this); }
