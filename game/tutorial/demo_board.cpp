/*
 * Reads a small tile map, draws its tiles and places vegetables and obstacles over them as child
 * nodes. The map is kept in memory, so a rebuild clears the pieces and decodes the same objects
 * again without reading the file. Vegetables are also recorded in a row-by-row table, which
 * lookups, grade changes and removals go through.
 */
#include "game/tutorial/demo_board.h"

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "game/board/board_effects.h"
#include "game/board/map_object.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"

using namespace engine;

namespace {
constexpr int kMaxSide = 8;  // a demonstration board is small; anything larger is cut
}

DemoBoard* DemoBoard::create(const std::string& file) {
  auto* board = new DemoBoard();
  if (!board->initWithFile(file)) {
    board->release();
    return nullptr;
  }
  board->autorelease();
  return board;
}

bool DemoBoard::initWithFile(const std::string& file) {
  if (!Node::init()) return false;
  auto map = readTmxFile(file);
  if (!map.ok()) log::warn("demonstration board %s cannot be read", file.c_str());
  map_ = map.value();
  cols_ = std::clamp(map_.width, 0, kMaxSide);
  rows_ = std::clamp(map_.height, 0, kMaxSide);
  setContentSize(Size(cols_ * kCell, rows_ * kCell));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  Node* tiles = makeBoardMapNode(map_);
  tiles->setAnchorPoint(Vec2(0, 0));
  tiles->setPosition(Vec2(0, 0));
  addChild(tiles, 0);
  rebuild();
  return true;
}

// Cell (1, 2) gives x = 78 * 2 + 39 = 195 and y = 78 + 39 = 117.
Vec2 DemoBoard::point(int row, int col) const { return Vec2(kCell * col + kCell / 2, kCell * row + kCell / 2); }

PepperBox* DemoBoard::at(int row, int col) const {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return nullptr;
  return cells_[row * cols_ + col];
}

void DemoBoard::rebuild() {
  // Only recorded pieces are removed here, so whoever calls take() must also remove the piece, or
  // it stays on top of the new layout.
  for (PepperBox* p : cells_)
    if (p) p->removeFromParent();
  for (Node* o : obstacles_) o->removeFromParent();
  obstacles_.clear();
  cells_.assign(rows_ * cols_, nullptr);
  const TmxObjectGroup* group = map_.objectGroup("obj");
  if (!group) return;  // no objects: an empty board, the panel still shows
  for (const Value& obj : group->objects) {
    const MapObject o = decodeMapObject(obj);
    if (!o.fault.empty() || o.row < 0 || o.col < 0 || o.row >= rows_ || o.col >= cols_) continue;
    if (o.code >= 1 && o.code < 60) {
      PepperBox*& slot = cells_[o.row * cols_ + o.col];
      // The first vegetable on a cell wins; a second would overwrite the record and leave the
      // earlier one on the board untracked.
      if (slot) continue;
      slot = PepperBox::create(o.code, o.code % 10, o.row, o.col);
      slot->setPosition(point(o.row, o.col));
      addChild(slot, 3);
    } else if (o.code < 100 && o.code != 0) {
      ObstacleBox* ob = ObstacleBox::create(o.code, o.row, o.col);
      ob->setPosition(point(o.row, o.col));
      addChild(ob, 4);
      obstacles_.push_back(ob);
    }
  }
}

void DemoBoard::setGrade(int row, int col, int grade) {
  PepperBox* p = at(row, col);
  if (!p) return;
  // A grade change is a new piece, so pointers to the old one must not be kept. Kind 3 with grade
  // 4 makes code 34; grade 7 is cut to 6.
  const int code = p->kind() * 10 + std::clamp(grade, 1, 6);
  PepperBox* grown = PepperBox::create(code, code % 10, row, col);
  grown->setPosition(point(row, col));
  addChild(grown, 3);
  p->removeFromParent();
  cells_[row * cols_ + col] = grown;
  grown->setScale(1.3f);
  grown->runAction(ScaleTo::create(0.2f, 1.f));
}

PepperBox* DemoBoard::take(int row, int col) {
  PepperBox* p = at(row, col);
  if (p) cells_[row * cols_ + col] = nullptr;
  return p;
}
