#pragma once
// The demonstration board of one prop (ids 1 to 7: bomb, potions, mana
// cross, magic wand, hammer, fire torch, glass jar): a panel with a 4 x 4
// board from "PropMapTip<id>.tmx" on which the prop does its work once. The
// node's origin is the panel's centre; it grows in from scale 0.1 in 0.4 s.
// Its owner (the target banner, the buy-one dialog, the backpack) places it
// and removes it.
#include "engine/core/node.h"

class DemoBoard;

class ShopPropGifLayer : public engine::Node {
 public:
  static ShopPropGifLayer* create(int id);
  int id() const { return id_; }

 private:
  bool initWithId(int id);
  void play();
  void showTipGif_MapBomb();
  void showTipGif_Mapcatalyst();
  void showTipGif_MapCrossPower();
  void showTipGif_MagicWind();
  void showTipGif_Hammer();
  void showTipGif_Gamecatalyst();
  void showTipGif_Collect();
  // A prop's picture that flies in from above onto a cell, then calls `then`.
  void bringPropTo(const char* picture, int row, int col, engine::Node*& prop, float& at);
  void growCells(const std::vector<std::pair<int, int>>& cells, float at);
  std::vector<std::pair<int, int>> cellsOfKind(int kind) const;
  int id_ = 0;
  DemoBoard* board_ = nullptr;
};
