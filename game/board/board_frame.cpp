// The frame around the board's outline: edges against holes and the border,
// outer corners, and inner corners inside holes.
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"

using namespace engine;

namespace {

bool boardCell(int r, int c) {
  if (!KernelGame::inGrid(r, c)) return false;
  ObstacleBox* o = KernelGame::ObstacleBox_Arr[KernelGame::cellIndex(r, c)];
  return KernelGame::PepperBox_Arr[KernelGame::cellIndex(r, c)] || (o && o->code > 0);
}

// Outside the grid, or a hole: an edge is drawn against it.
bool edgeAgainst(int r, int c) {
  if (!KernelGame::inGrid(r, c)) return true;
  ObstacleBox* o = KernelGame::ObstacleBox_Arr[KernelGame::cellIndex(r, c)];
  return o && o->code < 1;
}

bool open(int r, int c) { return KernelGame::isEmptyBoxOrCrossBoder(r, c); }

struct Corner {
  float dx, dy, rotation;
  int n1r, n1c, n2r, n2c, n3r, n3c;  // the three neighbours that decide it
};

const Corner kCorners[4] = {
    {31.5f, 31.5f, 90.f, 0, 1, 1, 1, 1, 0},         // upper right
    {-31.5f, 31.5f, 0.f, 0, -1, 1, -1, 1, 0},       // upper left
    {31.5f, -31.5f, -180.f, 0, 1, -1, 1, -1, 0},    // lower right
    {-31.5f, -31.5f, -90.f, -1, -1, 0, -1, -1, 0},  // lower left
};

}  // namespace

void KernelGame::initMapFrame() {
  auto piece = [this](const char* pic, Vec2 at, float rotation, int z) {
    Sprite* s = boardSprite(pic);
    s->setPosition(at);
    s->setRotation(rotation);
    addChild(s, z);
  };
  for (int r = 0; r < Row_InMap; ++r)
    for (int c = 0; c < Col_InMap; ++c) {
      Vec2 p = getPoint(r, c);
      if (boardCell(r, c)) {
        if (edgeAgainst(r, c + 1)) piece("frame_shu.png", p + Vec2(39, 0), 0.f, 2);
        if (edgeAgainst(r, c - 1)) piece("frame_shu.png", p + Vec2(-39, 0), 0.f, 2);
        if (edgeAgainst(r + 1, c)) piece("frame_shu.png", p + Vec2(0, 39), 90.f, 2);
        if (edgeAgainst(r - 1, c)) piece("frame_shu.png", p + Vec2(0, -39), -90.f, 2);
        for (const Corner& k : kCorners)
          if (open(r + k.n1r, c + k.n1c) && open(r + k.n2r, c + k.n2c) && open(r + k.n3r, c + k.n3c))
            piece("frame_wang.png", p + Vec2(k.dx, k.dy), k.rotation, 3);
      } else {
        ObstacleBox* o = ObstacleBox_Arr[cellIndex(r, c)];
        if (!o || o->code >= 1) continue;
        for (const Corner& k : kCorners)
          if (!open(r + k.n1r, c + k.n1c) && !open(r + k.n2r, c + k.n2c) && !open(r + k.n3r, c + k.n3c))
            piece("frame_wang.png", p + Vec2(k.dx, k.dy), k.rotation, 3);
      }
    }
}
