#pragma once
// MapBackdrop: the journey's pictures behind the level buttons, kept to the
// part of the map on screen. The map is ten pictures of 800 x 1280 stacked
// from "imgs/map_1.png" at the bottom to "imgs/map_10.png" at the top; the
// pieces in view are loaded at once, a neighbour within a quarter of a piece
// of the view in the background, and the others are let go (the ones the
// loading screen preloaded too), so the map holds two to four.
//
// It lives inside the scroll view's inner container (at its origin) and
// follows the scroll position every frame.
//
//   scroll->addChild(MapBackdrop::create(scroll), -1);

#include <string>

#include "engine/core/node.h"

namespace engine {
class Sprite;
namespace ui {
class ScrollView;
}
}  // namespace engine

class MapBackdrop : public engine::Node {
 public:
  static constexpr int kPieces = 10;
  static constexpr float kPieceHeight = 1280.f;

  static MapBackdrop* create(engine::ui::ScrollView* scroll);
  bool init() override;
  void update(float dt) override;

  static std::string pictureOf(int piece);  // "imgs/map_%d.png", piece 1 at the bottom
  // The pieces held now (loaded and placed), for tests and benchmarks.
  int piecesShown() const;

 protected:
  MapBackdrop() = default;

 private:
  // Brings the pieces around the view in and lets the far ones go.
  void follow();
  void place(int piece);
  void drop(int piece);

  engine::ui::ScrollView* scroll_ = nullptr;  // the parent's owner; outlives this node
  engine::Sprite* pieces_[kPieces] = {};      // children, null when not held
  bool cached_[kPieces] = {};                 // its picture is in the texture cache (or on its way)
};
